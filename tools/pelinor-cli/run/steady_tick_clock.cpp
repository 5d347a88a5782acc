#include "tools/pelinor-cli/run/steady_tick_clock.h"

#include <algorithm>
#include <thread>

#include "platform/socket_wait.h"

namespace pelinor::cli {

namespace {

std::chrono::nanoseconds Left(std::chrono::steady_clock::duration left) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(left);
}

}  // namespace

bool SteadyTickClock::WaitForDatagram(TimePoint moment) {
  const int fd = watched_ != nullptr ? watched_->ReadyDescriptor() : -1;
  const auto now = Now();
  if (now >= moment) return false;
  if (fd < 0) return TickClock::WaitForDatagram(moment);
  const WaitOutcome outcome = WaitForSocket(fd, false, Left(moment - now));
  if (outcome.result == WaitResult::Ready) return true;
  // An error state on the socket: a wait would report it at once for ever,
  // so the rest of the tick is waited out and the receive reports it.
  if (outcome.result == WaitResult::Error || outcome.result == WaitResult::Failed) {
    std::this_thread::sleep_until(moment);
  }
  // Stopped: the caller ends at its next check, without waiting out the tick.
  return false;
}

void SteadyTickClock::SleepUntil(TimePoint moment) {
  const int fd = watched_ != nullptr ? watched_->ReadyDescriptor() : -1;
  if (fd < 0) {
    std::this_thread::sleep_until(moment);
    return;
  }
  // Drain first: what arrived while the tick worked is taken before waiting.
  bool room = watched_->Drain();
  for (auto now = Now(); now < moment; now = Now()) {
    // A full queue leaves the rest in the socket, which stays readable: until
    // the tick takes datagrams out, the wait is on the clock alone.
    const WaitOutcome outcome = WaitForSocket(room ? fd : -1, false, Left(moment - now));
    if (outcome.result == WaitResult::Ready) {
      room = watched_->Drain();
    } else if (outcome.result == WaitResult::Stopped) {
      return;  // the caller ends at its next check, without waiting out the tick
    } else if (outcome.result != WaitResult::TimedOut) {
      // An error state on the socket: a wait would report it at once for
      // ever, so wait out the tick plainly and let the receive report it.
      std::this_thread::sleep_until(moment);
      return;
    }
  }
}

}  // namespace pelinor::cli
