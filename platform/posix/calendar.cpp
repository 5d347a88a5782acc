/*
 * Breaks a moment down into UTC calendar fields with the reentrant gmtime_r.
 */
#include "platform/calendar.h"

namespace pelinor {

std::tm UtcCalendarTime(std::time_t moment) {
  std::tm utc{};
  gmtime_r(&moment, &utc);
  return utc;
}

}  // namespace pelinor
