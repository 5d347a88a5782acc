#include "tools/pelinor-cli/run/tick_clock.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace pelinor::cli {

namespace {

timespec Left(std::chrono::steady_clock::duration left) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return {static_cast<time_t>(nanoseconds / 1'000'000'000),
          static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace

bool SteadyTickClock::WaitForDatagram(TimePoint moment) {
  const int fd = watched_ != nullptr ? watched_->ReadyDescriptor() : -1;
  const auto now = Now();
  if (now >= moment) return false;
  if (fd < 0) return TickClock::WaitForDatagram(moment);
  const timespec timeout = Left(moment - now);
  pollfd ready{fd, POLLIN, 0};
  const int result = ppoll(&ready, 1, &timeout, nullptr);
  if (result > 0 && (ready.revents & POLLIN) != 0) return true;
  // An error state on the socket: poll would report it at once for ever, so
  // the rest of the tick is waited out and the receive reports it.
  if (result > 0) std::this_thread::sleep_until(moment);
  return false;
}

void SteadyTickClock::SleepUntil(TimePoint moment) {
  const int fd = watched_ != nullptr ? watched_->ReadyDescriptor() : -1;
  if (fd < 0) {
    std::this_thread::sleep_until(moment);
    return;
  }
  // Drain first: what arrived while the tick worked is taken before waiting.
  watched_->Drain();
  for (auto now = Now(); now < moment; now = Now()) {
    const timespec timeout = Left(moment - now);
    pollfd ready{fd, POLLIN, 0};
    const int result = ppoll(&ready, 1, &timeout, nullptr);
    if (result > 0 && (ready.revents & POLLIN) != 0) {
      watched_->Drain();
      // Still readable at once: the endpoint's queue is full (the rest waits
      // in the socket), or more came meanwhile. Either way a short pause
      // keeps this from spinning until the tick takes datagrams out.
      pollfd again{fd, POLLIN, 0};
      if (poll(&again, 1, 0) > 0 && (again.revents & POLLIN) != 0) {
        std::this_thread::sleep_until(std::min(moment, Now() + std::chrono::milliseconds(1)));
      }
    } else if (result > 0) {
      // An error state on the socket: poll would report it at once for
      // ever, so wait out the tick plainly and let the receive report it.
      std::this_thread::sleep_until(moment);
      return;
    }
  }
}

}  // namespace pelinor::cli
