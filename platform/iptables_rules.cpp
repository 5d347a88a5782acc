// `iptables -S` read for the boards' answers (see firewall_rules.h).
#include <algorithm>
#include <array>

#include "platform/firewall_rules.h"
#include "platform/rule_walk.h"

namespace pelinor {

namespace {

using rules::Action;
using rules::Match;

// Targets that log, mark or count and let the packet go on.
constexpr std::array<std::string_view, 16> kPassingTargets = {
    "LOG",     "NFLOG", "ULOG",     "MARK", "CONNMARK", "CT",  "TRACE",    "AUDIT",
    "NOTRACK", "SET",   "CLASSIFY", "DSCP", "TOS",      "TTL", "CHECKSUM", "TEE"};

// Compares whole items between commas: "RELATED,NEW" holds "NEW", but "RENEW" does not. The last
// item has no comma after it, which ends the loop.
bool Contains(std::string_view list, std::string_view item) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == item) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// iptables takes names or numbers here, and "all" or 0 stands for every protocol.
Match Protocol(std::string_view value) {
  return value == "udp" || value == "17" || value == "all" || value == "0" ? Match::kYes
                                                                           : Match::kNo;
}

// The answers are new to connection tracking: a reply to a broadcast is
// no reply it expects.
Match State(std::string_view states) {
  // "RELATED,ESTABLISHED" gives kNo, so the usual rule that accepts replies does not let the
  // answers in.
  return Contains(states, "NEW") || Contains(states, "UNTRACKED") ? Match::kYes : Match::kNo;
}

// Their destination is this host's own address.
Match DestinationType(std::string_view types) {
  return Contains(types, "LOCAL") ? Match::kYes : Match::kNo;
}

// An answer is sent to this host alone, so a rule for broadcast or multicast packets does not
// match it.
Match PacketType(std::string_view type) {
  return type == "unicast" || type == "host" ? Match::kYes : Match::kNo;
}

// Needs every user chain to be in chains already, or a jump to one would come out as kUnknown. A
// goto differs from a jump in that a return does not resume the chain it left.
Action TargetAction(const std::string& target, const rules::Chains& chains, bool jumpIsGoto) {
  if (target == "ACCEPT") return Action::kAccept;
  if (target == "DROP" || target == "REJECT") return Action::kDrop;
  if (target == "RETURN") return Action::kReturn;
  if (chains.count(target) != 0) return jumpIsGoto ? Action::kGoto : Action::kJump;
  if (std::find(kPassingTargets.begin(), kPassingTargets.end(), target) != kPassingTargets.end()) {
    return Action::kContinue;
  }
  return Action::kUnknown;
}

// One "-A CHAIN ..." line, its words after the chain's name.
rules::Rule ReadRule(const std::vector<std::string>& words, const rules::Chains& chains,
                     std::string text, PortRange answerPorts) {
  rules::Rule rule;
  rule.text = std::move(text);
  bool negate = false;
  // Starts at 2, past "-A" and the chain's name.
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool hasValue = i + 1 < words.size();
    const std::string value = hasValue ? words[i + 1] : std::string();
    Match match = Match::kYes;
    bool takesValue = true;
    // Holds for the next option only; it is applied and cleared at the foot of the loop.
    if (word == "!") {
      negate = true;
      continue;
    }
    if (word == "-j" || word == "-g") {
      rule.target = value;
      rule.action = TargetAction(value, chains, word == "-g");
      break;  // what follows are the target's options
    }
    if (word == "-p" || word == "--protocol") {
      match = Protocol(value);
    } else if (word == "-i" || word == "--in-interface") {
      // The answers never arrive on loopback; whether they come by another named interface is not
      // known here.
      match = value == "lo" ? Match::kNo : Match::kMaybe;
    } else if (word == "-d" || word == "--destination") {
      match = rules::NeverAnAnswersDestination(value) ? Match::kNo : Match::kMaybe;
    } else if (word == "--dport" || word == "--dports" || word == "--destination-port" ||
               word == "--destination-ports") {
      // iptables writes a port range with a colon, as in 5000:5100.
      match = rules::PortsTake(value, answerPorts, ':');
    } else if (word == "--sport" || word == "--sports" || word == "--source-port" ||
               word == "--source-ports") {
      match = rules::PortsHoldBoardPort(value, ':');
    } else if (word == "--state" || word == "--ctstate") {
      match = State(value);
    } else if (word == "--dst-type") {
      match = DestinationType(value);
    } else if (word == "--pkt-type") {
      match = PacketType(value);
    } else if (word == "-m" || word == "--match" || word == "--comment" || word == "-o" ||
               word == "--out-interface") {
      // The module's own options follow and are read as they come.
    } else if (word == "--icmp-type" || word == "--tcp-flags" || word == "--syn" ||
               word == "--tcp-option") {
      match = Match::kNo;  // only TCP or ICMP has them
      // "--syn" stands alone; taking a value would swallow the option after it.
      takesValue = word != "--syn";
    } else if (word == "-c" || word == "--set-counters") {
      // This steps onto the first number and the end of the loop onto the second, so "-c 10 20" is
      // passed over whole.
      ++i;  // two numbers
    } else {
      // A sender, a rate, a set, an owner...: what this reading cannot know.
      match = Match::kMaybe;
      // The next word counts as a value unless it looks like an option or a "!". In "--limit 5/min
      // -j ACCEPT" the 5/min is skipped and -j is still read; an option without a value leaves -j
      // in place too.
      takesValue = hasValue && value.rfind('-', 0) != 0 && value != "!";
    }
    if (negate) match = rules::Negated(match);
    negate = false;
    // A rule applies only when all its conditions hold, so each one narrows the match so far.
    rule.match = rules::Both(rule.match, match);
    if (takesValue) ++i;
  }
  return rule;
}

}  // namespace

// Works in two passes: the chains are gathered first and the rules read afterwards, so that a jump
// finds its chain wherever the listing declares it. Rules keep the order of the listing, which
// decides which one acts first.
RulesVerdict JudgeIptablesRules(std::string_view listing, PortRange answerPorts) {
  rules::Chains chains;
  std::vector<std::pair<std::vector<std::string>, std::string>> appended;
  while (!listing.empty()) {
    const std::size_t end = listing.find('\n');
    const std::string line(listing.substr(0, end));
    // The last line may lack a newline; the rest is then taken whole, and the loop ends.
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
    const auto words = rules::Words(line);
    if (words.size() < 2) continue;
    if (words[0] == "-P" && words.size() >= 3) {
      rules::Chain& chain = chains[words[1]];
      // Anything but ACCEPT counts as a drop.
      chain.policy = words[2] == "ACCEPT" ? Action::kAccept : Action::kDrop;
      chain.policyText = line;
    } else if (words[0] == "-N") {
      // Indexing is enough to create the chain, so a chain without rules is still known as a jump
      // target.
      chains[words[1]];
    } else if (words[0] == "-A") {
      appended.emplace_back(words, line);
    }
  }
  // Without INPUT there is nowhere to start the walk, and an incomplete listing must not read as
  // an open firewall.
  if (chains.count("INPUT") == 0) {
    return {ReplyVerdict::kUnknown, "the listing has no INPUT chain"};
  }
  for (auto& [words, line] : appended) {
    chains[words[1]].rules.push_back(ReadRule(words, chains, line, answerPorts));
  }
  return rules::Walk(chains, "INPUT");
}

}  // namespace pelinor
