#pragma once

#include <signal.h>

namespace pelinor {

// The signal mask a wait runs with, so that held stop requests reach it;
// null when they are not held.
const sigset_t* StopWaitMask();

}  // namespace pelinor
