#include "tools/pelinor-board/network_check.h"

#include "protocol/board_record.h"

namespace pelinor {

namespace {

constexpr const char* kRefusalReason =
    "Every search on them would see these stand-in boards, and anyone there could\n"
    "reconfigure them. Give --on-network if that is meant; else run the boards\n"
    "where only loopback is up (on Linux: inside tests/netns/run-isolated).";

// "eth0 192.168.1.20, wlan0 10.0.0.5": the networks every search on which
// would reach the boards.
std::string Reached(const std::vector<Ipv4Interface>& interfaces) {
  std::string list;
  for (const auto& link : interfaces) {
    if (!link.up || link.loopback) continue;
    if (!list.empty()) list += ", ";
    list += link.name + " " + DottedText(link.address);
  }
  return list;
}

}  // namespace

NetworkCheck CheckNetworks(const std::vector<Ipv4Interface>& interfaces, bool onNetwork) {
  const std::string reached = Reached(interfaces);
  if (reached.empty()) return {};
  if (onNetwork) {
    return {false,
            "pelinor-board: --on-network: every search on " + reached + " will see these boards"};
  }
  return {true, "pelinor-board: not started: this host is on networks besides loopback:\n  " +
                    reached + "\n" + kRefusalReason};
}

}  // namespace pelinor
