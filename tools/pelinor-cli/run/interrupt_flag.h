#pragma once

namespace pelinor::cli {

// SIGINT and SIGTERM only set a flag from now on, so that a long-running
// command ends at a point of its own choosing (never in the middle of a line).
void CatchInterrupts();
bool Interrupted();
// The status a shell gives a program that the caught signal ended: 130 for
// SIGINT, 143 for SIGTERM (130 when none was caught).
int InterruptedStatus();

}  // namespace pelinor::cli
