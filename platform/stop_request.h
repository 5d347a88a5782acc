#pragma once

namespace pelinor {

// From now on Ctrl+C and termination (SIGINT and SIGTERM on POSIX; Ctrl+C,
// Ctrl+Break and closing the console window on Windows, through a console
// control handler) only set a flag, so that a long-running command ends at
// a point of its own choosing, never in the middle of a line.
void CatchStopRequests();

// Also holds the requests back outside WaitForSocket, so that one that comes
// between a check of StopRequested and the next wait still ends that wait
// (POSIX: the signals are blocked except inside the wait). On Windows the
// waits look at the flag often enough on their own.
void HoldStopRequestsForWaits();

bool StopRequested();

enum class StopKind {
  None,
  Interrupt,  // Ctrl+C (SIGINT; on Windows also Ctrl+Break)
  Terminate,  // SIGTERM; on Windows the console closing, logoff or shutdown
};
// The first request that came.
StopKind StopRequestKind();

}  // namespace pelinor
