/*
 * Decides what becomes of each row of a plan before anything is sent: a request, or an outcome
 * with its reason. DecidePlan comes first; its requests go to Prerequisites, which finds the ones
 * that must wait for another, and both results go to SendGroups, which orders and splits them.
 * Rows and requests are numbered apart, since not each row leads to a request, and rowOf leads
 * from a request back to its row.
 */
#include "tools/pelinor-cli/commands/plan_decision.h"

#include <algorithm>
#include <optional>
#include <set>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/send_checks.h"

namespace pelinor::cli {

namespace {

// The row against the table alone; a request when one is to be sent.
std::optional<PlannedRequest> DecideRow(const std::vector<BoardRecord>& table,
                                        ApplyResult& result) {
  const PlanRow& row = *result.row;
  // Set from the row alone, so that a row refused below still says what it asked for; replaced
  // once the board is known.
  result.asked = DescribeChange(row.change);
  const EntryChoice choice = ChooseEntry(table, row.mac, row.sender, SenderUse::WhenAmbiguous);
  if (!choice.index) {
    // No entry and no error means that no board matched; an error means the choice itself was
    // refused.
    result.outcome = choice.error.empty() ? ApplyOutcome::NotFound : ApplyOutcome::Refused;
    result.detail =
        choice.error.empty() ? "no board with this MAC answered the search" : choice.error;
    return std::nullopt;
  }
  const BoardRecord& board = table[*choice.index];
  const BoardRecord requested = RequestedRecord(board, row.change);
  result.asked = DescribeRequest(requested);
  if (AlreadyApplied(board, requested)) {
    result.outcome = ApplyOutcome::Unchanged;
    result.detail = "the board already has these settings; nothing was sent";
    return std::nullopt;
  }
  // Not sent until it is: an interrupt may come first. A sender named in
  // the plan counts only where it settles which answer is meant; the
  // request then goes to that sender alone.
  result.outcome = ApplyOutcome::NotSent;
  return PlannedRequest{row.where,
                        *choice.index,
                        choice.ambiguous ? row.sender : std::nullopt,
                        requested,
                        {row.change.mask.has_value(), row.change.newMac.has_value()}};
}

// Requests that name a MAC in common cannot be told apart by their answers.
bool ShareAMac(const PlannedRequest& a, const PlannedRequest& b) {
  // Compares both MACs of one with both of the other: a request from A to B shares B with one
  // whose board has B now.
  for (const MacAddress& mac : {b.requested.Mac(), b.requested.NewMac()}) {
    if (mac == a.requested.Mac() || mac == a.requested.NewMac()) return true;
  }
  return false;
}

// The requests in an order where each comes after its prerequisites, the
// earliest in the plan first among those free to go. A ring of addresses is
// broken at its earliest row whose MACs may go; a ring of MACs at its
// earliest row.
class SendOrder {
 public:
  explicit SendOrder(const std::vector<std::vector<Prerequisite>>& prerequisites)
      : waiting_(prerequisites.size()), after_(prerequisites.size()) {
    for (std::size_t r = 0; r < prerequisites.size(); ++r) {
      for (const Prerequisite& p : prerequisites[r]) {
        ++(p.ofMac ? waiting_[r].macs : waiting_[r].addresses);
        // Turns the list round: after_ leads from a request to those waiting for it, with the kind
        // of wait.
        after_[p.request].push_back({r, p.ofMac});
      }
      Sort(r);
    }
  }

  // Placing a request lowers the counts of those behind it, which may move them to a freer set. If
  // 0 and 1 wait for each other's address, both start in macsFree_; 0 goes first, 1 then waits for
  // nothing, and the order is 0, 1. The sets are used up on the way, so call it once per object.
  std::vector<std::size_t> Order() {
    std::vector<std::size_t> order;
    while (order.size() < waiting_.size()) {
      // An unplaced request is in exactly one of the three sets, so the chosen one is not empty
      // while the loop runs. The sets are sorted, which makes begin() the earliest request.
      std::set<std::size_t>& from = !free_.empty() ? free_ : !macsFree_.empty() ? macsFree_ : rest_;
      const std::size_t r = *from.begin();
      from.erase(from.begin());
      placed_.insert(r);
      order.push_back(r);
      for (const auto& [next, ofMac] : after_[r]) {
        // Where a ring was broken, a request may go before its prerequisite. Sorting it again here
        // would place it twice.
        if (placed_.count(next) != 0) continue;
        // Must come before the count changes, because SetOf finds the set from the counts.
        Unsort(next);
        --(ofMac ? waiting_[next].macs : waiting_[next].addresses);
        Sort(next);
      }
    }
    return order;
  }

 private:
  struct Waiting {
    std::size_t macs = 0, addresses = 0;
  };
  // A wait for a MAC outweighs waits for addresses, so a request with both is in rest_.
  std::set<std::size_t>& SetOf(std::size_t r) {
    if (waiting_[r].macs != 0) return rest_;
    return waiting_[r].addresses == 0 ? free_ : macsFree_;
  }
  void Sort(std::size_t r) { SetOf(r).insert(r); }
  void Unsort(std::size_t r) { SetOf(r).erase(r); }

  std::vector<Waiting> waiting_;
  std::vector<std::vector<std::pair<std::size_t, bool>>> after_;
  // Not yet placed: waiting for nothing, for addresses only, for a MAC.
  std::set<std::size_t> free_, macsFree_, rest_;
  std::set<std::size_t> placed_;
};

}  // namespace

PlanDecision DecidePlan(const Plan& plan, const std::vector<BoardRecord>& table, bool force) {
  PlanDecision decision;
  decision.results.resize(plan.rows.size());
  for (std::size_t i = 0; i < plan.rows.size(); ++i) {
    ApplyResult& result = decision.results[i];
    // Points into the plan, which must therefore outlive the decision.
    result.row = &plan.rows[i];
    if (auto request = DecideRow(table, result)) {
      decision.requests.push_back(std::move(*request));
      // Grows in step with requests: if the second of three rows is unchanged, rowOf is {0, 2}.
      decision.rowOf.push_back(i);
    }
  }
  if (force) return decision;
  const std::vector<Status> verdicts = CheckRequests(table, decision.requests);
  // Only the results move over; the requests and rowOf of the first decision are still read in the
  // loop below.
  PlanDecision checked{std::move(decision.results), {}, {}};
  for (std::size_t r = 0; r < verdicts.size(); ++r) {
    ApplyResult& result = checked.results[decision.rowOf[r]];
    if (!verdicts[r]) {
      result.outcome = ApplyOutcome::Refused;
      result.detail = verdicts[r].Error() + "; " + kForceHint;
      continue;
    }
    checked.requests.push_back(std::move(decision.requests[r]));
    checked.rowOf.push_back(decision.rowOf[r]);
  }
  return checked;
}

std::vector<std::vector<Prerequisite>> Prerequisites(const std::vector<BoardRecord>& table,
                                                     const std::vector<PlannedRequest>& requests) {
  const PlanState state(table, requests);
  std::vector<std::vector<Prerequisite>> prerequisites(requests.size());
  const auto add = [&](std::size_t r, const std::vector<std::size_t>& holders,
                       bool (PlanState::*givesUp)(std::size_t) const, const std::string& what) {
    // The member function passed in also tells the kind of wait, address or MAC.
    const bool ofMac = givesUp == &PlanState::ChangesMac;
    for (const std::size_t e : holders) {
      const auto holder = state.RequestAt(e);
      // No wait arises when the holder has no request, is the request itself, or keeps what is
      // asked for.
      if (!holder || *holder == r || !(state.*givesUp)(*holder)) continue;
      // One entry per request and kind: the same holder may stand once for its address and once
      // for its MAC, which SendOrder counts separately.
      const bool listed = std::any_of(
          prerequisites[r].begin(), prerequisites[r].end(),
          [&](const Prerequisite& p) { return p.request == *holder && p.ofMac == ofMac; });
      if (!listed) prerequisites[r].push_back({*holder, what, ofMac});
    }
  };
  for (std::size_t r = 0; r < requests.size(); ++r) {
    const BoardRecord& requested = requests[r].requested;
    if (state.AsksForAddress(r)) {
      add(r, state.HavingAddress(requested.IpAddress()), &PlanState::MovesAddress,
          "IP address " + DottedText(requested.IpAddress()));
    }
    if (state.ChangesMac(r)) {
      add(r, state.HavingMac(requested.NewMac()), &PlanState::ChangesMac,
          "new MAC " + MacText(requested.NewMac()));
    }
  }
  return prerequisites;
}

std::vector<std::vector<std::size_t>> SendGroups(
    const std::vector<PlannedRequest>& requests,
    const std::vector<std::vector<Prerequisite>>& prerequisites, bool together) {
  std::vector<std::vector<std::size_t>> groups;
  // Looks only at the last group, so the order is kept. With three requests that share no MAC,
  // where 1 waits for 0, the order is 0, 1, 2 and the groups are {0} and {1, 2}.
  for (const std::size_t r : SendOrder(prerequisites).Order()) {
    const auto apart = [&](std::size_t other) {
      const bool waits = std::any_of(prerequisites[r].begin(), prerequisites[r].end(),
                                     [&](const Prerequisite& p) { return p.request == other; });
      return waits || ShareAMac(requests[r], requests[other]);
    };
    // Without together, each request gets a group of its own.
    if (groups.empty() || !together ||
        std::any_of(groups.back().begin(), groups.back().end(), apart)) {
      groups.emplace_back();
    }
    groups.back().push_back(r);
  }
  return groups;
}

}  // namespace pelinor::cli
