#pragma once

namespace pelinor::cli {

// SIGINT and SIGTERM only set a flag from now on, so that a long-running
// command ends at a point of its own choosing (never in the middle of a line).
void CatchInterrupts();
bool Interrupted();

}  // namespace pelinor::cli
