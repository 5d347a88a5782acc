// What a log refresh costs in the real main window, by how many boards the log
// already holds: the refresh after one new reply (decode, three log lines and
// RefreshLog) with the events it leaves handled before the next one, as they
// are between two real ticks; the same with a repaint forced; the refresh
// after text was typed into the log, which puts the whole log in again; and
// for comparison the whole-text replace of the control (setPlainText) that
// each refresh once was.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <memory>
#include <string>

#include "bench/ui/numbered_reply.h"
#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "ui/app/app_icon.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

constexpr int kNoTicks = 1 << 30;  // the benchmark drives the exchange itself
constexpr int kIterations = 200;   // the log grows by 2 % at most at 10,000 boards

// A shown main window whose log holds `boards` boards, and replies queued for
// the timed iterations.
class LoggedWindow {
 public:
  // The log is filled before the window exists, so that setting up costs no
  // refreshes; the window's first load pass then shows it whole.
  explicit LoggedWindow(int boards) {
    app_.m_pMainWnd = &window_;
    window_.Exchange().Search();
    for (int i = 0; i < boards; ++i) {
      state_.incoming.push_back(bench::NumberedReply(i));
      window_.Exchange().TakeDatagram();
    }
    window_.Create();
    for (int i = 0; i < kIterations; ++i)
      state_.incoming.push_back(bench::NumberedReply(boards + i));
    QApplication::processEvents();
  }
  ~LoggedWindow() { window_.DestroyWindow(); }

  CLocatorDlg& Window() { return window_; }

 private:
  CWinApp app_;
  testing::FakeEndpoint::State state_;
  testing::FakeSystem system_;
  CLocatorDlg window_{
      LocatorParts{std::make_unique<testing::FakeEndpoint>(state_), &system_, kNoTicks}};
};

void BM_RefreshAfterOneReply(benchmark::State& state) {
  LoggedWindow logged(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    logged.Window().Exchange().TakeDatagram();
    QApplication::processEvents();
  }
  state.counters["log_bytes"] = static_cast<double>(logged.Window().Exchange().LogText().size());
}

void BM_RefreshAfterOneReplyAndPaint(benchmark::State& state) {
  LoggedWindow logged(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    logged.Window().Exchange().TakeDatagram();
    QtWindow(logged.Window())->repaint();
    QApplication::processEvents();
  }
}

// The control filled with the whole log again, as a refresh without the
// appending of new lines does it.
void BM_WholeTextReplace(benchmark::State& state) {
  LoggedWindow logged(static_cast<int>(state.range(0)));
  auto* edit = QtControlAs<QPlainTextEdit>(logged.Window(), main_window_ids::kLog);
  const std::string& log = logged.Window().Exchange().LogText();
  for (auto _ : state) {
    edit->setPlainText(QString::fromLatin1(log.data(), static_cast<qsizetype>(log.size())));
    edit->verticalScrollBar()->setValue(0);
  }
}

// The floor beside BM_RefreshAfterOneReply: the window's own log control
// given three lines of a reply straight at its end (no decode, no log
// writer, no refresh) with its text area kept from repainting, the events
// handled as between two ticks: what laying out the new lines and the
// scroll bar costs the control itself.
void BM_FloorAppendThreeLines(benchmark::State& state) {
  LoggedWindow logged(static_cast<int>(state.range(0)));
  auto* edit = QtControlAs<QPlainTextEdit>(logged.Window(), main_window_ids::kLog);
  const std::string& log = logged.Window().Exchange().LogText();
  // The last three lines of the log: the lines one reply writes.
  std::size_t start = log.size() - 1;
  for (int lines = 0; lines < 3 && start > 0;) {
    if (log[--start] == '\n') ++lines;
  }
  const QString three =
      QString::fromLatin1(log.data() + start + 1, static_cast<qsizetype>(log.size() - start - 1));
  edit->viewport()->setUpdatesEnabled(false);
  for (auto _ : state) {
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(three);
    QApplication::processEvents();
  }
  edit->viewport()->setUpdatesEnabled(true);
}

// The refresh after something was typed into the log control: the whole log
// goes in again, as the refresh finds the control no longer holding what it
// left there.
void BM_WholeTextRefreshAfterTyping(benchmark::State& state) {
  LoggedWindow logged(static_cast<int>(state.range(0)));
  auto* edit = QtControlAs<QPlainTextEdit>(logged.Window(), main_window_ids::kLog);
  for (auto _ : state) {
    state.PauseTiming();
    QTextCursor typing(edit->document());
    typing.movePosition(QTextCursor::Start);
    typing.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 2);
    typing.insertText(QStringLiteral("x"));
    QApplication::processEvents();
    state.ResumeTiming();
    logged.Window().Exchange().TakeDatagram();
    QApplication::processEvents();
  }
}

BENCHMARK(BM_RefreshAfterOneReply)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAfterOneReplyAndPaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorAppendThreeLines)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeTextRefreshAfterTyping)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeTextReplace)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelinor

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pelinor::RegisterAppResources();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
