#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/firewall.h"

// Plain readings of firewall rules for the boards' answers (see
// firewall.h): what a walk through the rules gives a UDP datagram from
// port 9999 to one of the answer ports, that no connection tracking
// expects, arriving on an interface other than loopback. A rule this
// reading cannot judge (a sender's address, a rate limit, a set) makes the
// verdict unknown where it could change it, never a guess.
namespace pelinor {

// The ports the answers may be sent to, both ends included.
struct PortRange {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
};

// Where Linux and Windows pick a port for a socket that asked for none.
inline constexpr PortRange kLinuxEphemeralPorts{32768, 60999};
inline constexpr PortRange kWindowsDynamicPorts{49152, 65535};

// `iptables -S`: the filter table's INPUT chain and the chains it reaches.
RulesVerdict JudgeIptablesRules(std::string_view listing, PortRange answerPorts);

// `nft list ruleset`: every base chain of the input hook in an ip or inet
// table, each of which must let the answers through.
RulesVerdict JudgeNftRuleset(std::string_view ruleset, PortRange answerPorts);

// Windows Defender Firewall over its current profiles, from the rules read
// for this program.
RulesVerdict JudgeWindowsFirewall(const WindowsFirewall& firewall, PortRange answerPorts);

// The worst of several: dropped, then unknown, then let through.
RulesVerdict WorstVerdict(const std::vector<RulesVerdict>& verdicts);

}  // namespace pelinor
