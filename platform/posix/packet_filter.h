#pragma once

#include <string>
#include <vector>

#include "platform/firewall.h"
#include "platform/firewall_rules.h"
#include "platform/posix/fixed_command.h"

// Linux's packet filter as this host shows it (see firewall.h).
namespace pelinor::posix {

// Where it is read from: the system's own places, or a test's.
struct PacketFilterSources {
  std::string proc = "/proc";
  std::string sys = "/sys";
  std::vector<std::string> nft = {"/usr/sbin/nft", "/sbin/nft"};
  std::vector<std::string> iptables = {"/usr/sbin/iptables", "/sbin/iptables"};
};

// Reads, and never changes: a listing tool is run only where it cannot
// load a kernel module by asking (as root it would load nf_tables or
// iptable_filter to list them), that is where the kernel has its part
// loaded already, or has no loadable modules at all.
LinuxPacketFilter ReadPacketFilter(const PacketFilterSources& sources, PortRange answerPorts);

// The ports Linux picks from (/proc/sys/net/ipv4/ip_local_port_range),
// else its default.
PortRange LocalPortRange(const std::string& proc);

// What a listing tool's run says of the access to the rules.
RulesAccess AccessOf(const CommandOutput& output);

}  // namespace pelinor::posix
