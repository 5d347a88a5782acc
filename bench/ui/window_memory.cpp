// Resident memory of the real main window as boards are logged.
//
//   window_memory [BOARDS [CYCLES [BOARDS-PER-CYCLE]]]
//
// Logs BOARDS boards (default 10,000) one reply and one refresh at a time into
// a shown window and reports the peak resident memory; then runs CYCLES
// searches (default 30) of BOARDS-PER-CYCLE replies each (default BOARDS, so
// that every search reaches the peak again and a leak of a search's worth
// shows) and reports the resident memory after each, which must not keep
// growing: a search empties the log and nothing else piles up.
#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ui/numbered_reply.h"
#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "ui/app/app_icon.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

using namespace pelinor;

namespace {

// VmRSS or VmHWM of this process, in KiB.
long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

void LogBoards(CLocatorDlg& window, testing::FakeEndpoint::State& state, int boards) {
  for (int i = 0; i < boards; ++i) {
    state.incoming.push_back(bench::NumberedReply(i));
    window.Exchange().TakeDatagram();
    if (i % 100 == 0) QApplication::processEvents();
  }
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  RegisterAppResources();
  const int boards = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 30;
  const int perCycle = argc > 3 ? std::atoi(argv[3]) : boards;

  CWinApp app;
  testing::FakeEndpoint::State state;
  testing::FakeSystem system;
  CLocatorDlg window(
      LocatorParts{std::make_unique<testing::FakeEndpoint>(state), &system, 1 << 30});
  app.m_pMainWnd = &window;
  window.Create();
  window.Exchange().Search();
  QApplication::processEvents();
  const long before = StatusKib("VmRSS");

  LogBoards(window, state, boards);
  const std::size_t logBytes = window.Exchange().LogText().size();
  std::printf("window open, empty log:       RSS %6ld KiB\n", before);
  std::printf("after %6d boards logged:    RSS %6ld KiB, peak %6ld KiB (log text %zu bytes)\n",
              boards, StatusKib("VmRSS"), StatusKib("VmHWM"), logBytes);
  std::printf("growth per board logged:      %.0f bytes (log text %.0f bytes a board)\n",
              1024.0 * static_cast<double>(StatusKib("VmRSS") - before) / boards,
              static_cast<double>(logBytes) / boards);

  for (int cycle = 1; cycle <= cycles; ++cycle) {
    window.OnSearch();
    LogBoards(window, state, perCycle);
    if (cycle == 1 || cycle % 5 == 0) {
      std::printf("search %3d with %d boards:  RSS %6ld KiB\n", cycle, perCycle,
                  StatusKib("VmRSS"));
    }
  }
  window.DestroyWindow();
  return 0;
}
