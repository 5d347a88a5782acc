#include "tools/pelinor-cli/commands/plan_decision.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/send_checks.h"

namespace pelinor::cli {

namespace {

// The row against the table alone; a request when one is to be sent.
std::optional<PlannedRequest> DecideRow(const std::vector<BoardRecord>& table, ApplyResult& result) {
  const PlanRow& row = *result.row;
  result.asked = DescribeChange(row.change);
  const EntryChoice choice = ChooseEntry(table, row.mac, row.sender, SenderUse::WhenAmbiguous);
  if (!choice.index) {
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
  return PlannedRequest{row.where, *choice.index, choice.ambiguous ? row.sender : std::nullopt,
                        requested, {row.change.mask.has_value(), row.change.newMac.has_value()}};
}

// Requests that name a MAC in common cannot be told apart by their answers.
bool ShareAMac(const PlannedRequest& a, const PlannedRequest& b) {
  for (const MacAddress& mac : {b.requested.Mac(), b.requested.NewMac()}) {
    if (mac == a.requested.Mac() || mac == a.requested.NewMac()) return true;
  }
  return false;
}

// The requests in an order where each comes after its prerequisites, the
// earliest in the plan first among those free to go; a ring goes in plan order.
std::vector<std::size_t> SendOrder(const std::vector<std::vector<Prerequisite>>& prerequisites) {
  const std::size_t n = prerequisites.size();
  std::vector<std::size_t> waitingFor(n, 0);
  std::vector<std::vector<std::size_t>> after(n);
  for (std::size_t r = 0; r < n; ++r) {
    for (const Prerequisite& p : prerequisites[r]) {
      ++waitingFor[r];
      after[p.request].push_back(r);
    }
  }
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
  for (std::size_t r = 0; r < n; ++r) {
    if (waitingFor[r] == 0) ready.push(r);
  }
  std::vector<bool> placed(n, false);
  std::vector<std::size_t> order;
  std::size_t nextInPlan = 0;  // for breaking a ring
  while (order.size() < n) {
    if (ready.empty()) {
      while (placed[nextInPlan]) ++nextInPlan;
      ready.push(nextInPlan);
    }
    const std::size_t r = ready.top();
    ready.pop();
    if (placed[r]) continue;
    placed[r] = true;
    order.push_back(r);
    for (const std::size_t next : after[r]) {
      if (--waitingFor[next] == 0 && !placed[next]) ready.push(next);
    }
  }
  return order;
}

}  // namespace

PlanDecision DecidePlan(const Plan& plan, const std::vector<BoardRecord>& table, bool force) {
  PlanDecision decision;
  decision.results.resize(plan.rows.size());
  for (std::size_t i = 0; i < plan.rows.size(); ++i) {
    ApplyResult& result = decision.results[i];
    result.row = &plan.rows[i];
    if (auto request = DecideRow(table, result)) {
      decision.requests.push_back(std::move(*request));
      decision.rowOf.push_back(i);
    }
  }
  if (force) return decision;
  const std::vector<Status> verdicts = CheckRequests(table, decision.requests);
  PlanDecision checked{std::move(decision.results), {}, {}};
  for (std::size_t r = 0; r < verdicts.size(); ++r) {
    ApplyResult& result = checked.results[decision.rowOf[r]];
    if (!verdicts[r]) {
      result.outcome = ApplyOutcome::Refused;
      result.detail = verdicts[r].error + "; " + kForceHint;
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
    for (const std::size_t e : holders) {
      const auto holder = state.RequestAt(e);
      const bool listed = std::any_of(prerequisites[r].begin(), prerequisites[r].end(),
                                      [&](const Prerequisite& p) { return p.request == holder; });
      if (holder && *holder != r && (state.*givesUp)(*holder) && !listed) {
        prerequisites[r].push_back({*holder, what});
      }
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
  for (const std::size_t r : SendOrder(prerequisites)) {
    const auto apart = [&](std::size_t other) {
      const bool waits = std::any_of(prerequisites[r].begin(), prerequisites[r].end(),
                                     [&](const Prerequisite& p) { return p.request == other; });
      return waits || ShareAMac(requests[r], requests[other]);
    };
    if (groups.empty() || !together ||
        std::any_of(groups.back().begin(), groups.back().end(), apart)) {
      groups.emplace_back();
    }
    groups.back().push_back(r);
  }
  return groups;
}

}  // namespace pelinor::cli
