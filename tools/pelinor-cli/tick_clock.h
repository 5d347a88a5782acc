#pragma once

#include <chrono>

namespace pelinor::cli {

// The tick loop's time, behind an interface so that tests run a whole
// five-second search without waiting.
class TickClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~TickClock() = default;
  virtual TimePoint Now() = 0;
  // Returns at once when the moment has passed.
  virtual void SleepUntil(TimePoint moment) = 0;
};

class SteadyTickClock final : public TickClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void SleepUntil(TimePoint moment) override;
};

}  // namespace pelinor::cli
