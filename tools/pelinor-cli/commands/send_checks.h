#pragma once

#include <cstddef>
#include <vector>

#include "platform/result.h"
#include "protocol/board_record.h"
#include "tools/pelinor-cli/commands/plan_state.h"

namespace pelinor::cli {

// What stops a request before it is sent, judged against the table of the
// search just made as the requests would leave it. A board takes whatever
// it is sent, so these stop what a technician would want stopped. Each
// rule gives Done() when request `r` may go, else why not.

// A new address (not DHCP) that another board (another MAC) would hold: it
// keeps it, its own request is refused, or another request gives it that.
Status AddressIsFree(const PlanState& state, std::size_t r);
// A mask given on purpose whose one bits do not run unbroken from the left.
Status MaskIsContiguous(const PlanState& state, std::size_t r);
// A new MAC given on purpose that is not a unicast address (the board
// answers it with a bad-MAC reply).
Status NewMacIsUnicast(const PlanState& state, std::size_t r);
// A new MAC that another board would have, as for an address.
Status NewMacIsFree(const PlanState& state, std::size_t r);
// New MACs that go round back to this board's own: whichever request of
// the ring went second would name a MAC two boards then have, and both
// would take it.
Status NoMacRing(const PlanState& state, std::size_t r);

// The rules above in turn; the first refusal.
Status CheckRequest(const PlanState& state, std::size_t r);

// Every request checked against the state the others leave: a refused
// request's board keeps what it has, so the requests that counted on it
// moving away are checked again, until nothing changes. Those then
// refused name the request they counted on.
std::vector<Status> CheckRequests(const std::vector<BoardRecord>& table,
                                  const std::vector<PlannedRequest>& requests);

// What the caller adds to a refusal.
inline constexpr const char* kForceHint = "nothing was sent (--force sends it anyway)";

}  // namespace pelinor::cli
