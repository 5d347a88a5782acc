#include "tools/pelinor-cli/run/steady_tick_clock.h"

#include <thread>

#include "platform/socket_wait.h"

namespace pelinor::cli {

void SteadyTickClock::SleepUntil(TimePoint moment) {
  const int fd = watched_ != nullptr ? watched_->ReadyDescriptor() : -1;
  if (fd < 0) {
    std::this_thread::sleep_until(moment);
    return;
  }
  // Drain first: what arrived while the tick worked is taken before waiting.
  watched_->Drain();
  for (auto now = Now(); now < moment; now = Now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - now);
    const WaitOutcome outcome = WaitForSocket(fd, false, left);
    if (outcome.result == WaitResult::Ready) {
      watched_->Drain();
    } else if (outcome.result == WaitResult::Stopped) {
      return;  // the caller ends at its next check, without waiting out the tick
    } else if (outcome.result != WaitResult::TimedOut) {
      // An error state on the socket: poll would report it at once for
      // ever, so wait out the tick plainly and let the receive report it.
      std::this_thread::sleep_until(moment);
      return;
    }
  }
}

}  // namespace pelinor::cli
