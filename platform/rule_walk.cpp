#include "platform/rule_walk.h"

#include <charconv>

#include "protocol/datagram.h"

namespace pelinor::rules {

namespace {

// Deeper than any firewall nests its chains, and a bound for a loop of jumps.
constexpr int kDeepestChain = 32;
// Rules looked at in one walk: a jump that may or may not be taken is
// followed as well as passed, so chains that jump to each other could
// otherwise take time without end.
constexpr int kMostSteps = 100000;

struct Outcome {
  enum Kind { kAccept, kDrop, kFallThrough, kUnknown } kind = kFallThrough;
  std::string reason;
};

// A rule passed on the way that might have decided otherwise.
struct Doubt {
  Outcome::Kind kind;
  std::string text;
};

class Walker {
 public:
  explicit Walker(const Chains& chains) : chains_(chains) {}

  Outcome Run(std::string_view name, int depth) {
    const auto chain = chains_.find(name);
    if (chain == chains_.end())
      return {Outcome::kUnknown, "no chain \"" + std::string(name) + "\""};
    if (depth > kDeepestChain) return {Outcome::kUnknown, "chains nested too deep"};
    for (const Rule& rule : chain->second.rules) {
      if (++steps_ > kMostSteps) return {Outcome::kUnknown, "too many rules to follow"};
      if (rule.match == Match::kNo) continue;
      const bool sure = rule.match == Match::kYes;
      Outcome outcome;
      switch (rule.action) {
        case Action::kContinue:
          continue;
        case Action::kAccept:
          outcome = {Outcome::kAccept, rule.text};
          break;
        case Action::kDrop:
          outcome = {Outcome::kDrop, rule.text};
          break;
        case Action::kReturn:
          outcome = {Outcome::kFallThrough, rule.text};
          // Leaving the chain early may skip what decides below.
          if (!sure) Note(Outcome::kUnknown, rule.text);
          break;
        case Action::kJump:
        case Action::kGoto:
          outcome = Run(rule.target, depth + 1);
          // A goto's chain ends this one too; a jump's comes back.
          if (outcome.kind == Outcome::kFallThrough && rule.action == Action::kJump) continue;
          break;
        case Action::kUnknown:
          outcome = {Outcome::kUnknown, rule.text};
          break;
      }
      if (sure) return outcome;
      if (outcome.kind != Outcome::kFallThrough) Note(outcome.kind, rule.text);
    }
    return {Outcome::kFallThrough, ""};
  }

  const std::vector<Doubt>& Doubts() const { return doubts_; }

 private:
  // The first of each kind is all a verdict names.
  void Note(Outcome::Kind kind, const std::string& text) {
    for (const auto& doubt : doubts_) {
      if (doubt.kind == kind) return;
    }
    doubts_.push_back({kind, text});
  }

  const Chains& chains_;
  std::vector<Doubt> doubts_;
  int steps_ = 0;
};

bool ReadNumber(std::string_view text, unsigned& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The item as a range of ports; false when it is not numbers.
bool ItemRange(std::string_view item, char range, unsigned& low, unsigned& high) {
  const std::size_t mark = item.find(range);
  if (mark == std::string_view::npos) {
    if (!ReadNumber(item, low)) return false;
    high = low;
    return true;
  }
  const std::string_view first = item.substr(0, mark);
  const std::string_view last = item.substr(mark + 1);
  low = 0;
  high = 65535;
  if (!first.empty() && !ReadNumber(first, low)) return false;
  if (!last.empty() && !ReadNumber(last, high)) return false;
  return low <= high;
}

}  // namespace

Match Both(Match a, Match b) {
  if (a == Match::kNo || b == Match::kNo) return Match::kNo;
  if (a == Match::kMaybe || b == Match::kMaybe) return Match::kMaybe;
  return Match::kYes;
}

Match Negated(Match match) {
  if (match == Match::kYes) return Match::kNo;
  if (match == Match::kNo) return Match::kYes;
  return Match::kMaybe;
}

RulesVerdict Walk(const Chains& chains, const std::string& start) {
  Walker walker(chains);
  Outcome outcome = walker.Run(start, 0);
  if (outcome.kind == Outcome::kFallThrough) {
    const Chain& chain = chains.find(start)->second;
    const Action policy = chain.policy.value_or(Action::kAccept);
    // A listing that names the chain but gives it no policy (a cut or
    // hand-made one) leaves the kernel's own for built-in chains: accept.
    outcome = {policy == Action::kDrop ? Outcome::kDrop : Outcome::kAccept,
               chain.policyText.empty()
                   ? "the end of chain \"" + start + "\", which names no policy"
                   : chain.policyText};
  }
  if (outcome.kind == Outcome::kUnknown) {
    return {ReplyVerdict::kUnknown, "beyond this reading: " + outcome.reason};
  }
  for (const Doubt& doubt : walker.Doubts()) {
    if (doubt.kind == outcome.kind) continue;
    const char* effect = outcome.kind == Outcome::kDrop ? "dropped" : "let through";
    return {ReplyVerdict::kUnknown,
            std::string(effect) + " by \"" + outcome.reason + "\", unless \"" + doubt.text +
                "\" takes them first (it depends on what this reading cannot know)"};
  }
  return {outcome.kind == Outcome::kDrop ? ReplyVerdict::kDropped : ReplyVerdict::kLetThrough,
          outcome.reason};
}

Match PortsTake(std::string_view ports, PortRange answer, char range) {
  bool all = false;
  bool some = false;
  while (!ports.empty()) {
    const std::size_t comma = ports.find(',');
    const std::string_view item = ports.substr(0, comma);
    unsigned low = 0;
    unsigned high = 0;
    if (!ItemRange(item, range, low, high)) return Match::kMaybe;
    if (low <= answer.low && high >= answer.high) all = true;
    if (low <= answer.high && high >= answer.low) some = true;
    if (comma == std::string_view::npos) break;
    ports.remove_prefix(comma + 1);
  }
  if (all) return Match::kYes;
  return some ? Match::kMaybe : Match::kNo;
}

Match PortsHoldBoardPort(std::string_view ports, char range) {
  return PortsTake(ports, {kBoardPort, kBoardPort}, range);
}

bool NeverAnAnswersDestination(std::string_view address) {
  const std::string_view host = address.substr(0, address.find('/'));
  if (host == "255.255.255.255") return true;
  unsigned first = 0;
  return ReadNumber(host.substr(0, host.find('.')), first) && first >= 224 && first <= 239;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any || !word.empty()) words.push_back(std::move(word));
      word.clear();
      any = false;
    } else {
      word += c;
    }
  }
  if (any || !word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace pelinor::rules
