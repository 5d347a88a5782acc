#include "tools/pelinor-cli/commands/plan_state.h"

#include <algorithm>

namespace pelinor::cli {

namespace {

const std::vector<std::size_t> kNone;

template <typename Map, typename Key>
const std::vector<std::size_t>& Lookup(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? kNone : found->second;
}

void Erase(std::vector<std::size_t>& entries, std::size_t entry) {
  entries.erase(std::find(entries.begin(), entries.end(), entry));
}

}  // namespace

PlanState::PlanState(const std::vector<BoardRecord>& table,
                     const std::vector<PlannedRequest>& requests)
    : table_(table),
      requests_(requests),
      refused_(requests.size(), false),
      requestAt_(table.size()),
      reached_(requests.size()) {
  for (std::size_t e = 0; e < table.size(); ++e) {
    byMacNow_[table[e].Mac()].push_back(e);
    if (table[e].IpAddress() != 0) byAddressNow_[table[e].IpAddress()].push_back(e);
  }
  for (std::size_t r = 0; r < requests.size(); ++r) {
    const PlannedRequest& request = requests[r];
    const auto sender =
        request.sender ? std::optional<std::string>(DottedText(*request.sender)) : std::nullopt;
    for (const std::size_t e : HavingMac(BoardOf(r).Mac())) {
      if (requestAt_[e] || (sender && table[e].SenderAddress() != *sender)) continue;
      requestAt_[e] = r;
      reached_[r].push_back(e);
    }
    if (AsksForAddress(r)) askingAddress_[request.requested.IpAddress()].push_back(r);
    if (ChangesMac(r)) askingMac_[request.requested.NewMac()].push_back(r);
  }
  for (std::size_t e = 0; e < table.size(); ++e) {
    const BoardRecord& after = requestAt_[e] ? requests[*requestAt_[e]].requested : table[e];
    Hold(e, after.IpAddress(), requestAt_[e] ? after.NewMac() : after.Mac());
  }
}

std::optional<std::size_t> PlanState::RequestAt(std::size_t entry) const {
  return requestAt_[entry];
}

bool PlanState::MovesAddress(std::size_t r) const {
  return requests_[r].requested.IpAddress() != BoardOf(r).IpAddress();
}

bool PlanState::AsksForAddress(std::size_t r) const {
  return MovesAddress(r) && !requests_[r].requested.UsesDhcp();
}

bool PlanState::ChangesMac(std::size_t r) const {
  return requests_[r].requested.NewMac() != BoardOf(r).Mac();
}

const std::vector<std::size_t>& PlanState::HoldingAddress(std::uint32_t address) const {
  return Lookup(byAddress_, address);
}

const std::vector<std::size_t>& PlanState::HoldingMac(const MacAddress& mac) const {
  return Lookup(byMac_, mac);
}

const std::vector<std::size_t>& PlanState::HavingAddress(std::uint32_t address) const {
  return Lookup(byAddressNow_, address);
}

const std::vector<std::size_t>& PlanState::HavingMac(const MacAddress& mac) const {
  return Lookup(byMacNow_, mac);
}

void PlanState::Hold(std::size_t entry, std::uint32_t address, const MacAddress& mac) {
  if (address != 0) byAddress_[address].push_back(entry);  // 0.0.0.0: DHCP
  byMac_[mac].push_back(entry);
}

void PlanState::Release(std::size_t entry, std::uint32_t address, const MacAddress& mac) {
  if (address != 0) Erase(byAddress_[address], entry);
  Erase(byMac_[mac], entry);
}

std::vector<std::size_t> PlanState::Refuse(std::size_t r) {
  std::vector<std::size_t> affected;
  if (refused_[r]) return affected;
  refused_[r] = true;
  const BoardRecord& requested = requests_[r].requested;
  for (const std::size_t e : reached_[r]) {
    Release(e, requested.IpAddress(), requested.NewMac());
    Hold(e, table_[e].IpAddress(), table_[e].Mac());
    if (table_[e].IpAddress() != 0) {
      const auto& asking = Lookup(askingAddress_, table_[e].IpAddress());
      affected.insert(affected.end(), asking.begin(), asking.end());
    }
    const auto& asking = Lookup(askingMac_, table_[e].Mac());
    affected.insert(affected.end(), asking.begin(), asking.end());
  }
  return affected;
}

}  // namespace pelinor::cli
