#include "platform/calendar.h"

namespace pelinor {

std::tm UtcCalendarTime(std::time_t moment) {
  std::tm utc{};
  gmtime_s(&utc, &moment);
  return utc;
}

}  // namespace pelinor
