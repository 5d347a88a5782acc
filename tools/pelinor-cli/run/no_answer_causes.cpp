#include "tools/pelinor-cli/run/no_answer_causes.h"

#include <algorithm>

#include "protocol/datagram.h"
#include "tools/pelinor-cli/output/remedies.h"

namespace pelinor::cli {

namespace {

// Interfaces named at most; --all-interfaces takes in the rest.
constexpr std::size_t kMostNamed = 3;

bool Targeted(const NoAnswerFacts& facts, const std::string& name) {
  return std::any_of(facts.targets.begin(), facts.targets.end(),
                     [&](const BroadcastTarget& t) { return t.interfaceName == name; });
}

bool PlainSearch(const NoAnswerFacts& facts) {
  return std::none_of(facts.targets.begin(), facts.targets.end(),
                      [](const BroadcastTarget& t) { return !t.interfaceName.empty(); });
}

// "pel0 (198.18.1.0/24)"
std::string WithNetwork(const HostInterface& link) {
  const InterfaceAddress& first = link.ipv4.front();
  return link.name + " (" + NetworkWithPrefix(first.address, first.netMask) + ")";
}

std::string InterfaceCause(const NoAnswerFacts& facts,
                           const std::vector<const HostInterface*>& others) {
  std::string names;
  for (std::size_t i = 0; i < others.size() && i < kMostNamed; ++i) {
    names += (i == 0 ? "" : ", ") + WithNetwork(*others[i]);
  }
  if (others.size() > kMostNamed)
    names += " and " + std::to_string(others.size() - kMostNamed) + " more";
  const std::string option = "--interface " + ShellWord(others.front()->name);
  const bool several = others.size() > 1;
  if (!PlainSearch(facts)) {
    return "another interface: the search went to " + DescribeTargets(facts.targets) +
           "; boards on " + names + " did not hear it: add " + option +
           (several ? ", or give --all-interfaces" : "");
  }
  const std::string tryThis =
      "try " + option + (several ? ", or --all-interfaces for all of them" : "");
  if (facts.broadcastRoute && *facts.broadcastRoute) {
    return "another interface: the search left by " + (*facts.broadcastRoute)->interfaceName +
           ", so boards on " + names + " did not hear it: " + tryThis;
  }
  const std::string route =
      facts.broadcastRoute
          ? " (its route could not be read: " + RouteFailureText(*facts.broadcastRoute) + ")"
          : std::string();
  return "another interface: a search to 255.255.255.255 leaves by one interface only" + route +
         ", so boards on " + names + " may not have heard it: " + tryThis;
}

// The interfaces the search did not reach that a board may sit behind: up,
// able to broadcast, not loopback, with IPv4, and neither named by the
// search nor (for a plain search) the one its broadcast leaves by.
std::vector<const HostInterface*> UnsearchedInterfaces(const NoAnswerFacts& facts) {
  const bool plain = PlainSearch(facts);
  const std::string routed =
      facts.broadcastRoute && *facts.broadcastRoute ? (*facts.broadcastRoute)->interfaceName : "";
  std::vector<const HostInterface*> others;
  for (const HostInterface& link : facts.interfaces) {
    if (!link.up || link.loopback || !link.broadcastCapable || link.ipv4.empty()) continue;
    if (plain ? link.name == routed : Targeted(facts, link.name)) continue;
    others.push_back(&link);
  }
  return others;
}

}  // namespace

std::string RouteFailureText(const Result<Route>& route) {
  const std::string call = route.Call();
  return call.empty() ? route.Error() : call + ": " + route.Error();
}

std::vector<std::string> NoAnswerCauses(const NoAnswerFacts& facts) {
  const std::string port = "boards answer from UDP port " + std::to_string(kBoardPort) +
                           " to local port " + std::to_string(facts.localPort);
  ReplyVerdict verdict = ReplyVerdict::kUnknown;
  std::string firewall;
  if (!facts.firewall) {
    firewall = "the firewall: " + port + "; a firewall on this host may be blocking those replies";
  } else {
    const RulesVerdict read = FirewallVerdict(*facts.firewall);
    verdict = read.verdict;
    const std::string reason = read.reason.empty() ? std::string() : " (" + read.reason + ")";
    switch (verdict) {
      case ReplyVerdict::kDropped:
        firewall = "the firewall: " + port + ", and this host's firewall drops them" + reason;
        break;
      case ReplyVerdict::kUnknown:
        firewall = "the firewall: " + port +
                   "; a firewall on this host may be blocking those replies" + reason;
        break;
      case ReplyVerdict::kLetThrough:
        firewall = "the firewall: " + port + "; nothing this host shows drops them" + reason;
        break;
    }
    if (verdict != ReplyVerdict::kLetThrough) {
      if (const std::string rule = LetTheAnswersIn(*facts.firewall, facts.chosenPort).Line();
          !rule.empty()) {
        firewall += "; to let them in, " + rule;
      }
    }
  }

  std::vector<std::string> causes;
  if (verdict == ReplyVerdict::kDropped) causes.push_back(firewall);
  if (const auto others = UnsearchedInterfaces(facts); !others.empty()) {
    causes.push_back(InterfaceCause(facts, others));
  }
  if (verdict == ReplyVerdict::kUnknown) causes.push_back(firewall);
  causes.push_back(kNothingOnTheWire);
  if (verdict == ReplyVerdict::kLetThrough) causes.push_back(firewall);

  std::vector<std::string> lines{"likely causes, most likely first:"};
  for (std::size_t i = 0; i < causes.size(); ++i) {
    lines.push_back(std::to_string(i + 1) + ". " + causes[i]);
  }
  lines.push_back(
      "pelinor-cli doctor searches on every interface and reads the firewall: it tells which");
  return lines;
}

}  // namespace pelinor::cli
