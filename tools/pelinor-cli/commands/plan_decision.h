#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/arguments/plan_reader.h"
#include "tools/pelinor-cli/commands/plan_state.h"
#include "tools/pelinor-cli/output/results.h"

namespace pelinor::cli {

// What apply makes of a plan against the table of its search, before
// anything is sent.
struct PlanDecision {
  std::vector<ApplyResult> results;      // one per row, in plan order
  std::vector<PlannedRequest> requests;  // the rows that go (results "not sent" until they are)
  std::vector<std::size_t> rowOf;        // the row of each request
};

// Each row: not found, refused (an ambiguous MAC; unless `force`, what the
// checks before sending stop, decided for the plan as a whole), unchanged,
// or a request that goes.
PlanDecision DecidePlan(const Plan& plan, const std::vector<BoardRecord>& table, bool force);

// A request asks for the address or the MAC that another request's board
// gives up: it goes after that one, and only once that board acknowledged.
// For a MAC the order is a must: a request sent while two boards have the
// MAC it names reaches both. Addresses may go round (two boards swap
// them), and a ring of them is sent in plan order.
struct Prerequisite {
  std::size_t request;
  std::string what;  // "IP address 198.18.0.2", "new MAC 02:00:00:00:00:02"
  bool ofMac = false;
};
std::vector<std::vector<Prerequisite>> Prerequisites(const std::vector<BoardRecord>& table,
                                                     const std::vector<PlannedRequest>& requests);

// The requests in the groups they go in, one group sent and awaited before
// the next: each after its prerequisites (in plan order where nothing else
// decides; a ring of addresses broken in plan order, a ring of MACs, which
// only --force sends, too), never together with one it waits for, nor with
// one that names one of its MACs, so that an answer is that of one request
// alone. Without `together` every group holds one request.
std::vector<std::vector<std::size_t>> SendGroups(
    const std::vector<PlannedRequest>& requests,
    const std::vector<std::vector<Prerequisite>>& prerequisites, bool together);

}  // namespace pelinor::cli
