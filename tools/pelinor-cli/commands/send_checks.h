#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/board_record.h"

namespace pelinor::cli {

// What a request asks for beyond what the board had, as far as the checks
// need to know: a mask or a new MAC that the board was given on purpose.
struct AskedFor {
  bool mask = false;
  bool newMac = false;
};

// Why `requested` for table entry `index` should not be sent, judged against
// the table of the search just made; nothing when it may go. A board takes
// whatever it is sent, so these stop what a technician would want stopped:
// a new address that another board holds (a board that `movingAway` names is given
// another address by the same run, so its address is free), a mask whose
// one bits do not run unbroken from the left, a new MAC that is not a
// unicast address (the board answers it with a bad-MAC reply).
std::optional<std::string> RefuseRequest(const std::vector<BoardRecord>& table, std::size_t index,
                                         const BoardRecord& requested, AskedFor asked,
                                         const std::set<MacAddress>& movingAway = {});

// What the caller adds to a refusal.
inline constexpr const char* kForceHint = "nothing was sent (--force sends it anyway)";

}  // namespace pelinor::cli
