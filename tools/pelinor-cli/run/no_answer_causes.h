#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/firewall.h"
#include "platform/host_interfaces.h"
#include "tools/pelinor-cli/arguments/broadcast_targets.h"

namespace pelinor::cli {

// The cause that comes when the host shows nothing else.
inline constexpr const char* kNothingOnTheWire =
    "nothing on the wire: check the cable, the switch and the board's power, and that the board "
    "is plugged into a network this host is on";

// What this host tells of a search that no board answered.
struct NoAnswerFacts {
  std::vector<BroadcastTarget> targets;  // where the search went
  std::vector<HostInterface> interfaces;
  // The route a datagram to 255.255.255.255 takes; nullopt when not asked.
  std::optional<Result<Route>> broadcastRoute;
  std::optional<FirewallReading> firewall;  // nullopt when not read
  std::uint16_t localPort = 0;              // where the replies were to come
  std::uint16_t chosenPort = 0;             // --port; 0: the system chose
};

// Why the route is not known, with the call that failed ("GetBestRoute:
// Host unreachable").
std::string RouteFailureText(const Result<Route>& route);

// The likely causes on this host, most likely first, one line each: another
// interface (one up, able to broadcast, not loopback, with IPv4, neither
// named by the search nor the one a plain search leaves by; with the one to
// try), the firewall (what it is read to do,
// with the rule to add), nothing on the wire; then where to look further.
// A firewall read to drop the answers comes first, one read to let them
// through last.
std::vector<std::string> NoAnswerCauses(const NoAnswerFacts& facts);

}  // namespace pelinor::cli
