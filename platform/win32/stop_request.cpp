#include "platform/stop_request.h"

#include <atomic>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

std::atomic<bool> stopRequested{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI NoteStopRequest(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stopRequested = true;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchStopRequests() {
  SetConsoleCtrlHandler(NoteStopRequest, TRUE);
}

void HoldStopRequestsForWaits() {}

bool StopRequested() {
  return stopRequested;
}

}  // namespace pelinor
