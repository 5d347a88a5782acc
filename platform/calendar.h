#pragma once

#include <ctime>

namespace pelinor {

// The UTC calendar time of a moment, without the shared buffer of gmtime.
std::tm UtcCalendarTime(std::time_t moment);

}  // namespace pelinor
