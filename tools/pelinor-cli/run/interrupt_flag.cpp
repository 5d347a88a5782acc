#include "tools/pelinor-cli/run/interrupt_flag.h"

#include <csignal>

#include "platform/stop_request.h"

namespace pelinor::cli {

void CatchInterrupts() {
  CatchStopRequests();
}

bool Interrupted() {
  return StopRequested();
}

// Windows has no such statuses of its own; the same ones tell scripts alike.
int InterruptedStatus() {
  constexpr int kSignalStatus = 128;
  return kSignalStatus + (StopRequestKind() == StopKind::Terminate ? SIGTERM : SIGINT);
}

}  // namespace pelinor::cli
