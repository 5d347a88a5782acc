#include "platform/socket_wait.h"

#include <algorithm>

#include "platform/stop_request.h"
#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

// A console control handler sets its flag from another thread and cannot
// wake a wait, so a wait looks at the flag at least this often.
constexpr auto kStopLatency = std::chrono::milliseconds(50);

}  // namespace

WaitOutcome WaitForSocket(int descriptor, bool writable,
                          std::optional<std::chrono::nanoseconds> timeout) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    if (StopRequested()) return {WaitResult::Stopped};
    auto slice = std::chrono::duration_cast<std::chrono::nanoseconds>(kStopLatency);
    if (timeout) {
      const auto left = *timeout - (Clock::now() - start);
      if (left <= std::chrono::nanoseconds::zero()) return {WaitResult::TimedOut};
      slice = std::min(slice, std::chrono::duration_cast<std::chrono::nanoseconds>(left));
    }
    // Rounded up, so that a wait for less than a millisecond does not spin.
    const int milliseconds = static_cast<int>((slice.count() + 999'999) / 1'000'000);
    if (descriptor < 0) {
      Sleep(static_cast<DWORD>(milliseconds));
      continue;
    }
    WSAPOLLFD watch{win32::AsSocket(descriptor),
                    static_cast<SHORT>(POLLRDNORM | (writable ? POLLWRNORM : 0)), 0};
    const int ready = WSAPoll(&watch, 1, milliseconds);
    if (ready == SOCKET_ERROR) return {WaitResult::Failed};
    if (ready == 0) continue;
    WaitOutcome outcome{WaitResult::Ready, (watch.revents & POLLRDNORM) != 0,
                        (watch.revents & POLLWRNORM) != 0};
    if (!outcome.readable && !outcome.writable) outcome.result = WaitResult::Error;
    return outcome;
  }
}

}  // namespace pelinor
