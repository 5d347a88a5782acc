#include "tools/pelinor-cli/commands/send_checks.h"

#include <algorithm>

#include "tools/pelinor-cli/commands/board_conflicts.h"

namespace pelinor::cli {

namespace {

bool Unicast(const MacAddress& mac) {
  return (mac[0] & 1) == 0 && std::any_of(mac.begin(), mac.end(), [](auto b) { return b != 0; });
}

// What a rule on one value (an address, a MAC) needs to say why it is not
// free: the value's words, e.g. "IP address 198.18.0.2", whether a request
// gives up its board's own, and what it would do then.
struct Value {
  std::string words;
  bool (PlanState::*givesUp)(std::size_t) const;
  const char* givingUp;  // "move it"
};

// Why entry `holder` ends with the value request `r` asks for: another
// request gives it the value, or it keeps it, perhaps because its own
// request, which would give it up, is refused.
Status HeldBy(const PlanState& state, std::size_t r, std::size_t holder, const Value& value) {
  const BoardRecord& board = state.Table()[holder];
  const auto request = state.RequestAt(holder);
  const bool givesUp = request && (state.*value.givesUp)(*request);
  if (givesUp && *request != r && !state.Refused(*request)) {
    return Status::Fail(value.words + " is also asked for board " + MacText(board.Mac()) + " (" +
                        state.Request(*request).where + "); two boards would share it");
  }
  std::string why = value.words + " is held by board " + MacText(board.Mac()) + " (answered from " +
                    board.SenderAddress() + ")";
  if (givesUp && state.Refused(*request)) {
    why += "; its own row (" + state.Request(*request).where + "), which would " + value.givingUp +
           ", is refused";
  }
  return Status::Fail(why);
}

}  // namespace

Status AddressIsFree(const PlanState& state, std::size_t r) {
  // An address the board keeps is not new, whoever else reports it.
  if (!state.AsksForAddress(r)) return Done();
  const BoardRecord& board = state.BoardOf(r);
  const std::uint32_t address = state.Request(r).requested.IpAddress();
  for (const std::size_t holder : state.HoldingAddress(address)) {
    // The board itself, or a twin of its MAC, which the conflicts report.
    if (state.Table()[holder].Mac() == board.Mac()) continue;
    return HeldBy(state, r, holder,
                  {"IP address " + DottedText(address), &PlanState::MovesAddress, "move it"});
  }
  return Done();
}

Status MaskIsContiguous(const PlanState& state, std::size_t r) {
  const BoardRecord& requested = state.Request(r).requested;
  if (!state.Request(r).asked.mask || ContiguousMask(requested.NetMask())) return Done();
  return Status::Fail("net mask " + DottedText(requested.NetMask()) +
                      " is not contiguous: its one bits must run unbroken from the left, as in "
                      "255.255.255.0");
}

Status NewMacIsUnicast(const PlanState& state, std::size_t r) {
  const MacAddress& newMac = state.Request(r).requested.NewMac();
  if (!state.Request(r).asked.newMac || Unicast(newMac)) return Done();
  const bool zero = (newMac[0] & 1) == 0;
  return Status::Fail("new MAC " + MacText(newMac) + " is not a unicast address (" +
                      (zero ? "all zero" : "a group address: its first byte is odd") +
                      "); the board would refuse it");
}

Status NewMacIsFree(const PlanState& state, std::size_t r) {
  if (!state.ChangesMac(r)) return Done();
  const MacAddress& newMac = state.Request(r).requested.NewMac();
  for (const std::size_t holder : state.HoldingMac(newMac)) {
    if (state.RequestAt(holder) == r) continue;
    return HeldBy(state, r, holder,
                  {"new MAC " + MacText(newMac), &PlanState::ChangesMac, "give it another"});
  }
  return Done();
}

Status NoMacRing(const PlanState& state, std::size_t r) {
  if (!state.ChangesMac(r)) return Done();
  const MacAddress own = state.BoardOf(r).Mac();
  MacAddress next = state.Request(r).requested.NewMac();
  // Each step follows the board that has `next` now to the MAC its own
  // request gives it; no ring is longer than there are requests.
  for (std::size_t step = 0; step < state.Requests(); ++step) {
    std::optional<std::size_t> onward;
    for (const std::size_t e : state.HavingMac(next)) {
      const auto request = state.RequestAt(e);
      if (request && !state.Refused(*request) && state.ChangesMac(*request)) onward = request;
    }
    if (!onward) return Done();
    next = state.Request(*onward).requested.NewMac();
    if (next != own) continue;
    const std::string asked = MacText(state.Request(r).requested.NewMac());
    return Status::Fail("new MAC " + asked + " is held by board " + asked +
                        ", and the plan's new MACs go round from it back to this board's own (" +
                        MacText(own) + ", asked for on " + state.Request(*onward).where +
                        "): whichever of those requests went second would reach two boards; go "
                        "through a MAC that no board has");
  }
  return Done();
}

Status CheckRequest(const PlanState& state, std::size_t r) {
  for (const auto rule :
       {&AddressIsFree, &MaskIsContiguous, &NewMacIsUnicast, &NewMacIsFree, &NoMacRing}) {
    Status verdict = rule(state, r);
    if (!verdict) return verdict;
  }
  return Done();
}

std::vector<Status> CheckRequests(const std::vector<BoardRecord>& table,
                                  const std::vector<PlannedRequest>& requests) {
  std::vector<Status> verdicts(requests.size(), Done());
  PlanState state(table, requests);
  std::vector<std::size_t> toCheck(requests.size());
  for (std::size_t r = 0; r < requests.size(); ++r) toCheck[r] = r;
  // Every check of a round sees the same state; what it refused changes the next.
  while (!toCheck.empty()) {
    std::vector<std::size_t> refused;
    for (const std::size_t r : toCheck) {
      if (!verdicts[r]) continue;
      Status verdict = CheckRequest(state, r);
      if (verdict) continue;
      verdicts[r] = std::move(verdict);
      refused.push_back(r);
    }
    toCheck.clear();
    for (const std::size_t r : refused) {
      const auto affected = state.Refuse(r);
      toCheck.insert(toCheck.end(), affected.begin(), affected.end());
    }
    std::sort(toCheck.begin(), toCheck.end());
    toCheck.erase(std::unique(toCheck.begin(), toCheck.end()), toCheck.end());
  }
  return verdicts;
}

}  // namespace pelinor::cli
