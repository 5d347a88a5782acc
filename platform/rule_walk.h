#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/firewall_rules.h"

// The chains of a packet filter as the two Linux readings parse them, and
// the walk of the boards' answers through them.
namespace pelinor::rules {

// Whether a rule's matches take the answers: kMaybe where it depends on
// what this reading cannot know (the sender, a rate, a set).
enum class Match { kNo, kYes, kMaybe };

Match Both(Match a, Match b);
Match Negated(Match match);

enum class Action { kContinue, kAccept, kDrop, kReturn, kJump, kGoto, kUnknown };

struct Rule {
  Match match = Match::kYes;
  Action action = Action::kContinue;
  std::string target;  // the chain of a jump or goto
  std::string text;    // as the tool printed it
};

struct Chain {
  std::vector<Rule> rules;
  // A base chain's default; what it is written as ("-P INPUT DROP").
  std::optional<Action> policy;
  std::string policyText;
};

using Chains = std::map<std::string, Chain, std::less<>>;

// The walk from chain `start` to its verdict, its policy deciding what
// falls through.
RulesVerdict Walk(const Chains& chains, const std::string& start);

// A port list as the tools print one: items split by `list` (',' for both),
// ranges by `range` (':' for iptables, '-' for nft), an open end allowed
// ("1024:"). kMaybe for a name or anything else it cannot read.
Match PortsTake(std::string_view ports, PortRange answer, char range);
// Whether the list holds the boards' port, 9999.
Match PortsHoldBoardPort(std::string_view ports, char range);

// Whether an IPv4 address or network ("224.0.0.251", "224.0.0.0/4") is one
// the answers are never sent to: multicast, or 255.255.255.255.
bool NeverAnAnswersDestination(std::string_view address);

// Splits a line into words; a double-quoted word keeps its spaces.
std::vector<std::string> Words(std::string_view line);

}  // namespace pelinor::rules
