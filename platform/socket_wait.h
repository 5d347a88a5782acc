#pragma once

#include <chrono>
#include <optional>

namespace pelinor {

enum class WaitResult {
  Ready,     // the descriptor is readable (or writable, when that was asked)
  Error,     // the descriptor is in an error state and would wake every wait
  TimedOut,  // the time passed (or another signal cut the wait short: look at the clock)
  Stopped,   // a stop request came (see stop_request.h)
  Failed,    // the wait itself failed
};

struct WaitOutcome {
  WaitResult result = WaitResult::TimedOut;
  bool readable = false;
  bool writable = false;
};

// Waits for a socket's descriptor (UdpSocket::Fd, DatagramEndpoint::
// ReadyDescriptor) to become readable, or writable too when asked, for at
// most `timeout` (none: no limit). A descriptor below 0 just waits.
WaitOutcome WaitForSocket(int descriptor, bool writable,
                          std::optional<std::chrono::nanoseconds> timeout);

}  // namespace pelinor
