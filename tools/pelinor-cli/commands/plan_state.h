#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/board_record.h"

namespace pelinor::cli {

// What a request asks for beyond what the board had, as far as the checks
// need to know: a mask or a new MAC that the board was given on purpose.
struct AskedFor {
  bool mask = false;
  bool newMac = false;
};

// One configure request that a command would send.
struct PlannedRequest {
  std::string where;                    // its plan row ("line 3"); "" for configure's one board
  std::size_t entry = 0;                // the table entry its form was filled from
  std::optional<std::uint32_t> sender;  // sent to that address alone
  BoardRecord requested;
  AskedFor asked;
};

// The board table as it would be once the requests not refused are taken:
// every entry a request reaches has that request's address and MAC, every
// other entry (a board outside the plan, one whose request is refused) keeps
// its own. A request reaches the entries of its board's MAC, only those from
// its sender when it goes to one alone.
class PlanState {
 public:
  PlanState(const std::vector<BoardRecord>& table, const std::vector<PlannedRequest>& requests);

  const std::vector<BoardRecord>& Table() const { return table_; }
  const PlannedRequest& Request(std::size_t r) const { return requests_[r]; }
  std::size_t Requests() const { return requests_.size(); }
  const BoardRecord& BoardOf(std::size_t r) const { return table_[requests_[r].entry]; }
  bool Refused(std::size_t r) const { return refused_[r]; }
  // The request that reaches the entry, if one does.
  std::optional<std::size_t> RequestAt(std::size_t entry) const;
  // Whether the request, if it is taken, leaves the board's address (for
  // another, or for DHCP); asks for an address the board does not have;
  // gives it another MAC.
  bool MovesAddress(std::size_t r) const;
  bool AsksForAddress(std::size_t r) const;
  bool ChangesMac(std::size_t r) const;

  // The entries that would end with this address (never 0.0.0.0, DHCP) or MAC.
  const std::vector<std::size_t>& HoldingAddress(std::uint32_t address) const;
  const std::vector<std::size_t>& HoldingMac(const MacAddress& mac) const;
  // The entries that have this address (not 0.0.0.0) or MAC now.
  const std::vector<std::size_t>& HavingAddress(std::uint32_t address) const;
  const std::vector<std::size_t>& HavingMac(const MacAddress& mac) const;

  // The request's entries keep what they have. Gives the requests that ask
  // for what they keep, whose checks may then come out otherwise.
  std::vector<std::size_t> Refuse(std::size_t r);

 private:
  void Hold(std::size_t entry, std::uint32_t address, const MacAddress& mac);
  void Release(std::size_t entry, std::uint32_t address, const MacAddress& mac);

  const std::vector<BoardRecord>& table_;
  const std::vector<PlannedRequest>& requests_;
  std::vector<bool> refused_;
  std::vector<std::optional<std::size_t>> requestAt_;  // per entry
  std::vector<std::vector<std::size_t>> reached_;      // per request
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> byAddress_, byAddressNow_;
  std::map<MacAddress, std::vector<std::size_t>> byMac_, byMacNow_;
  // The requests that ask for an address or a new MAC, by what they ask for.
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> askingAddress_;
  std::map<MacAddress, std::vector<std::size_t>> askingMac_;
};

}  // namespace pelinor::cli
