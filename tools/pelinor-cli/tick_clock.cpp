#include "tools/pelinor-cli/tick_clock.h"

#include <thread>

namespace pelinor::cli {

void SteadyTickClock::SleepUntil(TimePoint moment) {
  std::this_thread::sleep_until(moment);
}

}  // namespace pelinor::cli
