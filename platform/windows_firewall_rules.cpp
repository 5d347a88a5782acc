// Windows Defender Firewall read for the boards' answers (see firewall_rules.h).
#include <cctype>

#include "platform/firewall_rules.h"
#include "platform/rule_walk.h"

namespace pelinor {

namespace {

using rules::Match;

constexpr int kUdp = 17;
constexpr int kAnyProtocol = 256;

// "*", "9999", "5000-5100,7000"; a keyword (RPC, mDNS, Teredo) names ports
// of a service, never the answers'.
Match PortsTake(std::string_view ports, PortRange answer) {
  if (ports.empty() || ports == "*" || ports == "Any") return Match::kYes;
  std::string numeric;
  while (!ports.empty()) {
    const std::size_t comma = ports.find(',');
    const std::string_view item = ports.substr(0, comma);
    if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0]))) {
      if (!numeric.empty()) numeric += ',';
      numeric.append(item.data(), item.size());
    }
    if (comma == std::string_view::npos) break;
    ports.remove_prefix(comma + 1);
  }
  return numeric.empty() ? Match::kNo : rules::PortsTake(numeric, answer, '-');
}

// Whether the rule takes the answers on this profile.
Match Takes(const FirewallRule& rule, FirewallProfile profile, PortRange answer) {
  if (!rule.enabled || (rule.profiles & static_cast<std::uint32_t>(profile)) == 0)
    return Match::kNo;
  if (rule.protocol != kUdp && rule.protocol != kAnyProtocol) return Match::kNo;
  // A rule for some senders only depends on where the boards are.
  const Match senders =
      rule.remoteAddresses.empty() || rule.remoteAddresses == "*" ? Match::kYes : Match::kMaybe;
  return rules::Both(PortsTake(rule.localPorts, answer), senders);
}

RulesVerdict OnProfile(const WindowsFirewall& firewall, const FirewallProfileState& state,
                       PortRange answer) {
  const std::string profile = FirewallProfileName(state.profile);
  if (!state.enabled) {
    return {ReplyVerdict::kUnknown,
            "the firewall did not say whether it is on for the " + profile + " profile"};
  }
  if (!*state.enabled)
    return {ReplyVerdict::kLetThrough, "the firewall is off for the " + profile + " profile"};
  if (state.blockAllInbound.value_or(false)) {
    return {ReplyVerdict::kDropped,
            "the " + profile + " profile blocks all incoming connections, whatever the rules"};
  }
  const FirewallRule* allows = nullptr;
  const FirewallRule* mayAllow = nullptr;
  const FirewallRule* mayBlock = nullptr;
  for (const FirewallRule& rule : firewall.rules) {
    const Match match = Takes(rule, state.profile, answer);
    if (match == Match::kNo) continue;
    // A block rule wins over every allow rule.
    if (!rule.allow && match == Match::kYes) {
      return {ReplyVerdict::kDropped, "the block rule \"" + rule.name + "\""};
    }
    if (!rule.allow) mayBlock = mayBlock != nullptr ? mayBlock : &rule;
    if (rule.allow && match == Match::kYes) allows = allows != nullptr ? allows : &rule;
    if (rule.allow && match == Match::kMaybe) mayAllow = mayAllow != nullptr ? mayAllow : &rule;
  }
  if (mayBlock != nullptr) {
    return {ReplyVerdict::kUnknown, "the block rule \"" + mayBlock->name +
                                        "\" may drop them, for some senders (" +
                                        mayBlock->remoteAddresses + ")"};
  }
  if (allows != nullptr) return {ReplyVerdict::kLetThrough, "the rule \"" + allows->name + "\""};
  if (!firewall.rulesRead)
    return {ReplyVerdict::kUnknown, "the firewall's rules could not be read"};
  if (state.inboundAllowedByDefault.value_or(false)) {
    return {ReplyVerdict::kLetThrough,
            "the " + profile + " profile lets incoming connections in by default"};
  }
  if (mayAllow != nullptr) {
    return {ReplyVerdict::kUnknown, "the rule \"" + mayAllow->name + "\" lets them in from " +
                                        mayAllow->remoteAddresses + " only"};
  }
  return {ReplyVerdict::kDropped,
          "no inbound rule lets this program's UDP in on the " + profile + " profile" +
              (state.answersToBroadcastsAllowed.value_or(true)
                   ? std::string("; Windows lets answers to a broadcast in for about three "
                                 "seconds after it, no longer")
                   : std::string("; answers to a broadcast are refused on it"))};
}

}  // namespace

RulesVerdict JudgeWindowsFirewall(const WindowsFirewall& firewall, PortRange answerPorts) {
  if (!firewall.failure.empty()) return {ReplyVerdict::kUnknown, firewall.failure};
  if (firewall.currentProfiles.empty()) {
    return {ReplyVerdict::kUnknown, "the firewall named no current profile"};
  }
  std::vector<RulesVerdict> verdicts;
  for (const FirewallProfileState& state : firewall.currentProfiles) {
    verdicts.push_back(OnProfile(firewall, state, answerPorts));
  }
  return WorstVerdict(verdicts);
}

}  // namespace pelinor
