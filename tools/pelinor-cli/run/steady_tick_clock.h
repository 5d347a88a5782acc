#pragma once

#include <chrono>

#include "platform/tick_clock.h"

namespace pelinor::cli {

// The tick loop's time: the platform's clock interface.
using TickClock = pelinor::TickClock;

// Sleeps in a wait on the watched endpoint's descriptor, draining it each
// time a datagram arrives, so that a burst larger than the system's receive
// buffer is kept whole between two ticks.
class SteadyTickClock final : public TickClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void SleepUntil(TimePoint moment) override;
  bool WaitForDatagram(TimePoint moment) override;
};

}  // namespace pelinor::cli
