#include "tools/pelinor-cli/arguments/broadcast_targets.h"

#include <algorithm>

#include "platform/datagram_endpoint.h"
#include "protocol/board_record.h"

namespace pelinor::cli {

namespace {

void AddOnce(std::vector<BroadcastTarget>& targets, BroadcastTarget target) {
  const bool known = std::any_of(targets.begin(), targets.end(), [&](const BroadcastTarget& t) {
    return t.address == target.address;
  });
  if (!known) targets.push_back(std::move(target));
}

std::string InterfaceList(const InterfaceInventory& inventory) {
  std::string list;
  for (const std::string& name : inventory.names) {
    if (!list.empty()) list += ", ";
    list += name;
    const auto ipv4 = std::find_if(inventory.ipv4.begin(), inventory.ipv4.end(),
                                   [&](const Ipv4Interface& i) { return i.name == name; });
    list += ipv4 == inventory.ipv4.end() ? " (no IPv4)" : " (" + DottedText(ipv4->address) + ")";
  }
  if (!list.empty()) return list;
  return inventory.failure.empty() ? std::string("none") : "none (" + inventory.failure + ")";
}

}  // namespace

InterfaceInventory ReadInterfaceInventory() {
  auto listing = ListHostInterfaces();
  if (!listing) return {{}, {}, listing.Error()};
  InterfaceInventory inventory{Ipv4InterfacesOf(*listing), InterfaceNamesOf(*listing)};
  inventory.interfaces = std::move(*listing);
  return inventory;
}

Checked<std::vector<BroadcastTarget>> ChooseTargets(const std::vector<std::string>& names, bool all,
                                                    const InterfaceInventory& inventory) {
  using Result = Checked<std::vector<BroadcastTarget>>;
  std::vector<BroadcastTarget> targets;
  if (names.empty() && !all) {
    targets.push_back({"", kLimitedBroadcast});
    return Result::Ok(std::move(targets));
  }
  if (all) {
    for (const Ipv4Interface& interface : inventory.ipv4) {
      if (interface.up && (interface.broadcastCapable || interface.loopback)) {
        AddOnce(targets, {interface.name, DirectedBroadcast(interface)});
      }
    }
    if (targets.empty()) {
      return Result::Fail("--all-interfaces: no IPv4 interface is up; interfaces: " +
                          InterfaceList(inventory));
    }
  }
  for (const std::string& name : names) {
    bool found = false;
    for (const Ipv4Interface& interface : inventory.ipv4) {
      if (interface.name != name) continue;
      AddOnce(targets, {interface.name, DirectedBroadcast(interface)});
      found = true;
    }
    if (!found) {
      const bool exists =
          std::find(inventory.names.begin(), inventory.names.end(), name) != inventory.names.end();
      return Result::Fail(
          "--interface \"" + name + "\": " +
          (exists ? "this interface has no IPv4 address" : "there is no interface of that name") +
          "; interfaces: " + InterfaceList(inventory));
    }
  }
  return Result::Ok(std::move(targets));
}

std::string DescribeTargets(const std::vector<BroadcastTarget>& targets) {
  std::string text;
  for (const BroadcastTarget& target : targets) {
    if (!text.empty()) text += ", ";
    text += target.interfaceName.empty()
                ? DottedText(target.address)
                : target.interfaceName + " (" + DottedText(target.address) + ")";
  }
  return text;
}

std::vector<std::uint32_t> TargetAddresses(const std::vector<BroadcastTarget>& targets) {
  std::vector<std::uint32_t> addresses;
  for (const BroadcastTarget& target : targets) addresses.push_back(target.address);
  if (addresses.empty()) addresses.push_back(kLimitedBroadcast);
  return addresses;
}

}  // namespace pelinor::cli
