#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_interfaces.h"
#include "platform/interfaces.h"
#include "tools/pelinor-cli/arguments/option_values.h"

namespace pelinor::cli {

// One address every request goes to, with the name a person knows it by.
struct BroadcastTarget {
  std::string interfaceName;  // empty for the plain 255.255.255.255
  std::uint32_t address = 0;

  friend bool operator==(const BroadcastTarget&, const BroadcastTarget&) = default;
};

// What the system has, passed in so that tests choose from a list of their own.
struct InterfaceInventory {
  std::vector<Ipv4Interface> ipv4;
  std::vector<std::string> names;
  std::string failure = {};  // why the system listed none, when it could not list them
  // The listing the two lists above were made from: kinds, states, down
  // interfaces and those without IPv4 too.
  std::vector<HostInterface> interfaces = {};
};

// One reading of the system.
InterfaceInventory ReadInterfaceInventory();

// The directed broadcast address of every named interface (each of its IPv4
// addresses), or with `all` of every IPv4 interface that is up and either
// broadcast-capable or the loopback one. Nothing asked for: the one
// 255.255.255.255 target. A name the system does not have, or one without
// IPv4, fails with a message that lists the interfaces there are.
Checked<std::vector<BroadcastTarget>> ChooseTargets(const std::vector<std::string>& names, bool all,
                                                    const InterfaceInventory& inventory);

// The addresses alone, in order; 255.255.255.255 alone when none is chosen.
std::vector<std::uint32_t> TargetAddresses(const std::vector<BroadcastTarget>& targets);

// "lo (127.255.255.255), veth0 (198.18.0.255)" or "255.255.255.255".
std::string DescribeTargets(const std::vector<BroadcastTarget>& targets);

}  // namespace pelinor::cli
