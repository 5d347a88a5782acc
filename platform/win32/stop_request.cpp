/*
 * Records the first console stop event in one atomic, which the handler's thread writes and the
 * program polls through StopRequested.
 */
#include "platform/stop_request.h"

#include <atomic>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

std::atomic<StopKind> stopRequested{StopKind::None};

void Note(StopKind kind) {
  StopKind none = StopKind::None;
  // Swaps only while the value is still None, so a later event cannot change the first kind.
  stopRequested.compare_exchange_strong(none, kind);
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI NoteStopRequest(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      Note(StopKind::Interrupt);
      // TRUE keeps the default handler from ending the process.
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      Note(StopKind::Terminate);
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
  return stopRequested != StopKind::None;
}

StopKind StopRequestKind() {
  return stopRequested;
}

}  // namespace pelinor
