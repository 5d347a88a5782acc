// The real main window, with the real UDP endpoint, under a flood of random
// datagrams; driven by bench/flood-window.sh inside a private network
// namespace.
//
//   window_flood_probe DIR TICK-MS
//
// Writes DIR/port once the window's endpoint is bound. Clicks Help every
// quarter second and times how long the click waits before its box shows.
// When DIR/flood-done appears it waits for the socket to drain (five empty
// receives in a row), writes DIR/drained and waits for the identity reply
// "Flood marker" from 127.0.0.9, which must be the last thing logged, whole and
// correct. Prints what it saw; exit 0 when all of it held.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/forwarding_endpoint.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "ui/app/app_icon.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

using namespace pelinor;

namespace {

const std::string kMarker =
    "Response from 127.0.0.9: Flood marker\r\n    Mac addr: 02:f1:00:d0:00:01\r\n    Mask = "
    "255:255:255: 0\r\n";

// The real endpoint, counting what the window takes from it.
class CountingEndpoint final : public ForwardingEndpoint {
 public:
  using ForwardingEndpoint::ForwardingEndpoint;
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override {
    const bool received = Inner().ReceiveFrom(maxSize, handler);
    if (received) {
      ++taken;
      emptyInARow = 0;
    } else if (Inner().LastError() == SocketError::WouldBlock) {
      ++emptyInARow;
    } else {
      ++refused;  // longer than the window reads: dropped whole
      emptyInARow = 0;
    }
    return received;
  }

  long taken = 0;
  long refused = 0;
  int emptyInARow = 0;  // receives that found nothing waiting
};

void Touch(const QString& path, const QByteArray& content = {}) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
}

void PostClick(QWidget* button) {
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(at);
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR TICK-MS\n", argv[0]);
    return 2;
  }
  RegisterAppResources();
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const int tickMs = std::max(1, std::atoi(argv[2]));

  auto counting = std::make_unique<CountingEndpoint>(MakeUdpEndpoint());
  CountingEndpoint& endpoint = *counting;
  CWinApp app;
  OsSystemServices system;
  CLocatorDlg window(LocatorParts{std::move(counting), &system, tickMs});
  app.m_pMainWnd = &window;

  enum class Phase { Starting, Flooding, Draining, AwaitingMarker, Done } phase = Phase::Starting;
  QElapsedTimer clock;
  clock.start();
  qint64 clickPostedAt = -1;
  qint64 worstClickMs = 0;
  qint64 totalClickMs = 0;
  int clicks = 0;
  bool markerOk = false;
  qint64 drainedAtMs = 0;

  // Presses OK on each help box as soon as it shows and notes how long the
  // click waited.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (clickPostedAt >= 0) {
      const qint64 waited = clock.elapsed() - clickPostedAt;
      worstClickMs = std::max(worstClickMs, waited);
      totalClickMs += waited;
      ++clicks;
      clickPostedAt = -1;
    }
    box->accept();
  });
  closer.start(2);

  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (clickPostedAt >= 0 || phase == Phase::Done ||
        QApplication::activeModalWidget() != QtWindow(window))
      return;
    clickPostedAt = clock.elapsed();
    PostClick(QtControl(window, main_window_ids::kHelp));
  });
  clicker.start(250);

  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    switch (phase) {
      case Phase::Starting: {
        std::string address;
        int port = 0;
        if (window.Exchange().AutoSearchDone() &&
            window.Exchange().Endpoint().GetSockName(address, port)) {
          Touch(dir + QStringLiteral("/port"), QByteArray::number(port));
          std::fprintf(stderr, "window_flood_probe: window on port %d, receive buffer %d bytes\n",
                       port, endpoint.ReceiveBufferSize());
          phase = Phase::Flooding;
        }
        break;
      }
      case Phase::Flooding:
        if (QFile::exists(dir + QStringLiteral("/flood-done"))) phase = Phase::Draining;
        break;
      case Phase::Draining:
        if (endpoint.emptyInARow >= 5) {
          drainedAtMs = clock.elapsed();
          Touch(dir + QStringLiteral("/drained"));
          phase = Phase::AwaitingMarker;
        }
        break;
      case Phase::AwaitingMarker: {
        const std::string& log = window.Exchange().LogText();
        if (log.find(kMarker) == std::string::npos && clock.elapsed() - drainedAtMs < 10000) break;
        const auto* edit = QtControlAs<QPlainTextEdit>(window, main_window_ids::kLog);
        // The control must hold what a fresh one given the whole log holds.
        QPlainTextEdit reference;
        reference.setPlainText(QString::fromLatin1(log.data(), static_cast<qsizetype>(log.size())));
        const QString shown = reference.toPlainText();
        const BoardRecord& last = window.Exchange().BoardTable().back();
        markerOk = log.ends_with(kMarker) && last.Description() == "Flood marker" &&
                   last.SenderAddress() == "127.0.0.9" && edit->toPlainText() == shown;
        std::printf("datagrams taken by the window: %ld, and %ld over 1,500 bytes dropped whole\n",
                    endpoint.taken, endpoint.refused);
        std::printf("board table: %zu records; log: %zu bytes\n",
                    window.Exchange().BoardTable().size(), log.size());
        std::printf("clicks answered: %d, waited %lld ms at most, %lld ms on average\n", clicks,
                    static_cast<long long>(worstClickMs),
                    static_cast<long long>(clicks > 0 ? totalClickMs / clicks : 0));
        std::printf("drained after %.1f s; marker reply logged last and correctly: %s\n",
                    static_cast<double>(drainedAtMs) / 1000.0, markerOk ? "yes" : "NO");
        if (!markerOk) {
          const std::size_t tail = std::min<std::size_t>(log.size(), 400);
          std::printf("end of the log:\n%s\nlast record: \"%s\" from %s; control matches: %d\n",
                      log.substr(log.size() - tail).c_str(), last.Description().c_str(),
                      last.SenderAddress().c_str(), edit->toPlainText() == shown);
        }
        phase = Phase::Done;
        QtWindow(window)->close();
        break;
      }
      case Phase::Done:
        break;
    }
  });
  watcher.start(20);

  window.DoModal();
  return markerOk && clicks > 0 ? 0 : 1;
}
