/*
 * Waits in ppoll until a socket is ready, the time runs out or a stop request arrives, with the
 * mask from StopWaitMask in force during the wait.
 */
#include "platform/socket_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/stop_signals.h"
#include "platform/stop_request.h"

namespace pelinor {

WaitOutcome WaitForSocket(int descriptor, bool writable,
                          std::optional<std::chrono::nanoseconds> timeout) {
  if (StopRequested()) return {WaitResult::Stopped};
  timespec wait{};
  if (timeout) {
    // A negative timeout becomes zero, an immediate poll; 1,500,000,000 ns splits into 1 s and
    // 500,000,000 ns.
    const auto left = std::max(*timeout, std::chrono::nanoseconds::zero());
    wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
  }
  pollfd watch{descriptor, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0};
  const int ready =
      ppoll(&watch, descriptor >= 0 ? 1 : 0, timeout ? &wait : nullptr, StopWaitMask());
  if (ready < 0) {
    // Another caught signal also ends the wait, so TimedOut can come before the timeout is up.
    if (errno == EINTR) return {StopRequested() ? WaitResult::Stopped : WaitResult::TimedOut};
    return {WaitResult::Failed};
  }
  if (ready == 0) return {WaitResult::TimedOut};
  WaitOutcome outcome{WaitResult::Ready, (watch.revents & POLLIN) != 0,
                      (watch.revents & POLLOUT) != 0};
  // Woken with neither bit set, as when POLLERR comes alone.
  if (!outcome.readable && !outcome.writable) outcome.result = WaitResult::Error;
  return outcome;
}

}  // namespace pelinor
