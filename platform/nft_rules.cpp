// `nft list ruleset` read for the boards' answers (see firewall_rules.h).
#include <algorithm>

#include "platform/firewall_rules.h"
#include "platform/rule_walk.h"

namespace pelinor {

namespace {

using rules::Action;
using rules::Match;

// The words of one rule, walked statement by statement.
class RuleReader {
 public:
  // Expects the words as RuleWords splits them, with every brace outside quotes standing alone;
  // Value finds the bounds of a set only that way.
  RuleReader(std::vector<std::string> words, PortRange answerPorts)
      : words_(std::move(words)), answerPorts_(answerPorts) {}

  // Runs Statement until the words run out or a verdict sets ended_. One reader serves one rule,
  // since its position, match and verdict are not reset between calls.
  rules::Rule Read(std::string text) {
    rule_.text = std::move(text);
    while (!Done() && !ended_) Statement();
    return rule_;
  }

 private:
  // Compared with >= because stepping over a counter's figures adds four at once and can pass the
  // end of a short rule.
  bool Done() const { return at_ >= words_.size(); }
  // Past the end this gives an empty word and stays put, so callers look for keywords without
  // checking bounds first.
  std::string Next() { return Done() ? std::string() : words_[at_++]; }
  std::string Peek() const { return Done() ? std::string() : words_[at_]; }
  // A rule's conditions must hold together, so each new match is combined with what the earlier
  // statements gave instead of replacing it.
  void Take(Match match) { rule_.match = rules::Both(rule_.match, match); }
  // Setting ended_ stops Read, so words after the verdict, such as a trailing comment, are left
  // unread.
  void Decide(Action action, std::string target = {}) {
    rule_.action = action;
    rule_.target = std::move(target);
    ended_ = true;
  }

  // A value after its key: an optional "==" or "!=", then one word or a
  // { set }. Returns the items; `negated` tells "!=".
  std::vector<std::string> Value(bool& negated) {
    // For "!= 53" the operator is consumed, negated becomes true and the items are just "53".
    // Callers that don't need the sign still pass a variable, since the operator has to be stepped
    // over either way.
    negated = false;
    if (Peek() == "!=" || Peek() == "==") negated = Next() == "!=";
    std::vector<std::string> items;
    if (Peek() == "{") {
      Next();
      while (!Done() && Peek() != "}") Split(Next(), items);
      // Steps over the closing brace; if the words ended before one came, this does nothing.
      Next();
    } else {
      // With no word left, Split gets an empty string and adds nothing, so the list comes back
      // empty, which Compare takes as kMaybe.
      Split(Next(), items);
    }
    return items;
  }
  // Cuts a word at its commas and drops empty pieces: "established,related" gives two items, and
  // "53," from inside a spaced set gives only "53".
  static void Split(const std::string& word, std::vector<std::string>& items) {
    std::size_t from = 0;
    // The <= allows for a trailing comma, after which from equals the size; substr then returns an
    // empty piece instead of throwing.
    while (from <= word.size()) {
      const std::size_t comma = word.find(',', from);
      // Without a comma the length is still larger than the rest of the word, so substr takes
      // everything that is left.
      const std::string item = word.substr(from, comma - from);
      if (!item.empty()) items.push_back(item);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  static bool Has(const std::vector<std::string>& items, std::string_view item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  // Puts a set back into one list for the port tests, which take text: the items 53 and 67 become
  // "53,67".
  static std::string Joined(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) {
      if (!list.empty()) list += ',';
      list += item;
    }
    return list;
  }

  // One key's values, matched by `test`, with "!=" turning it round; a set
  // by name (@allowed) is beyond this reading.
  template <typename Test>
  void Compare(Test test) {
    bool negated = false;
    const auto items = Value(negated);
    Match match = Match::kMaybe;
    // An empty list or a named set never reaches the test and stays kMaybe, so the tests may rely
    // on at least one item.
    if (!items.empty() && items[0].rfind('@', 0) != 0) match = test(items);
    // The sign is applied after the test: "meta l4proto != tcp" first gives kNo for the item tcp,
    // and Negated then turns that.
    Take(negated ? rules::Negated(match) : match);
  }
  void Protocol() {
    // Serves both "ip protocol" and "meta l4proto". A set matches as soon as UDP is in it, by name
    // or by its protocol number 17.
    Compare([](const auto& items) {
      return Has(items, "udp") || Has(items, "17") ? Match::kYes : Match::kNo;
    });
  }
  void DestinationPorts() {
    // The last argument is the sign nft puts between the ends of a port range, as in 1000-2000.
    Compare([&](const auto& items) { return rules::PortsTake(Joined(items), answerPorts_, '-'); });
  }
  void SourcePorts() {
    Compare([](const auto& items) { return rules::PortsHoldBoardPort(Joined(items), '-'); });
  }
  void InputInterface() {
    // Only loopback alone rules the answers out. A set such as { lo, eth0 } or another interface's
    // name stays open, as the interface they arrive on isn't known here.
    Compare([](const auto& items) {
      return items.size() == 1 && items[0] == "lo" ? Match::kNo : Match::kMaybe;
    });
  }
  // The answers are new to connection tracking (see iptables_rules.cpp).
  void TrackingState() {
    if (Peek() == "vmap") {
      Next();
      bool negated = false;
      const auto items = Value(negated);
      // { invalid : drop, established : accept }: what the answers' state maps to.
      for (std::size_t i = 0; i + 2 < items.size(); ++i) {
        // Moves one item at a time because entries differ in length: "established : accept" is
        // three items, "new : jump web" four. For { established : accept, new : drop } the match
        // comes at i = 3 and the verdict is item 5.
        if ((items[i] == "new" || items[i] == "untracked") && items[i + 1] == ":") {
          // The item after the verdict is handed over even when it belongs to the next entry;
          // Verdict uses it only for jump and goto.
          Verdict(items[i + 2], i + 3 < items.size() ? items[i + 3] : std::string());
          return;
        }
      }
      Take(Match::kNo);
      return;
    }
    Compare([](const auto& items) {
      return Has(items, "new") || Has(items, "untracked") ? Match::kYes : Match::kNo;
    });
  }
  // Reject counts as a drop, since the packet is lost to its receiver either way. Words outside
  // the list, such as queue, end the rule as kUnknown because the outcome is decided elsewhere.
  void Verdict(const std::string& word, const std::string& target) {
    if (word == "accept") {
      Decide(Action::kAccept);
    } else if (word == "drop" || word == "reject") {
      Decide(Action::kDrop);
    } else if (word == "return") {
      Decide(Action::kReturn);
    } else if (word == "jump" || word == "goto") {
      Decide(word == "jump" ? Action::kJump : Action::kGoto, target);
    } else {
      Decide(Action::kUnknown);
    }
  }
  // "vmap { ... }" after any other key: it may decide anything.
  bool MapOfVerdicts() {
    // Returning false consumes nothing, so the caller can go on to read an ordinary value. After
    // true the map is used up and the rule decided, and the caller must read no more.
    if (Peek() != "vmap") return false;
    Next();
    bool negated = false;
    Value(negated);
    Take(Match::kMaybe);
    Decide(Action::kUnknown);
    return true;
  }

  // Takes at least one word on every call, which is what brings Read's loop to its end. Each
  // branch must also consume its own arguments, or they would be read as statements of their own.
  void Statement() {
    const std::string word = Next();
    if (word.rfind('#', 0) == 0) {
      at_ = words_.size();  // a comment to the end
    } else if (word == "accept" || word == "drop" || word == "reject" || word == "return" ||
               word == "jump" || word == "goto" || word == "queue") {
      const bool jumps = word == "jump" || word == "goto";
      // Only jump and goto are followed by a chain name; taking a word after the others would
      // swallow the next statement.
      Verdict(word, jumps ? Next() : std::string());
    } else if (word == "continue" || word == "notrack") {
    } else if (word == "counter") {
      if (Peek() == "packets") at_ += 4;  // packets N bytes M
    } else if (word == "comment") {
      Next();
    } else if (word == "log") {
      // Each of these options carries one value, so they are skipped in pairs; logging changes
      // neither match nor verdict.
      while (Peek() == "prefix" || Peek() == "level" || Peek() == "flags" || Peek() == "group" ||
             Peek() == "snaplen" || Peek() == "queue-threshold") {
        Next();
        Next();
      }
    } else if (word == "ct") {
      Tracking();
    } else if (word == "meta") {
      Meta(Next());
    } else if (word == "iif" || word == "iifname") {
      // The map is tried first, as InputInterface would otherwise take the word "vmap" for an
      // interface name.
      if (!MapOfVerdicts()) InputInterface();
    } else if (word == "ip") {
      Ip(Next());
    } else if (word == "ip6" || word == "icmpv6") {
      Next();
      if (!MapOfVerdicts()) {
        bool negated = false;
        // The sign is read but not applied: "ip6 saddr != ..." needs an IPv6 header just as much
        // as the plain form.
        Value(negated);
        Take(Match::kNo);  // an IPv6 header: never on these answers
      }
    } else if (word == "udp" || word == "th") {
      // "udp" states the protocol as well as the field, while "th" reads the ports of whichever
      // transport the packet has and so proves nothing by itself.
      Transport(word == "udp");
    } else if (word == "tcp" || word == "icmp" || word == "sctp" || word == "dccp" ||
               word == "igmp" || word == "esp" || word == "ah" || word == "udplite" ||
               word == "gre") {
      Other();
    } else if (word == "fib") {
      Fib();
    } else {
      // Anything else (a rate, a quota, a socket, a set being updated)
      // is beyond this reading: it may or may not take them.
      Take(Match::kMaybe);
    }
  }

  void Tracking() {
    // The key is taken before looking for "set", which follows it in "ct mark set 1"; such a
    // statement leaves the match as it was.
    const std::string key = Next();
    if (Peek() == "set") {  // ct mark set ...: a statement, no match
      Next();
      Next();
    } else if (key == "state") {
      TrackingState();
    } else if (key == "status") {
      // The answers come to this host's own address untranslated.
      Compare([](const auto& items) {
        return Has(items, "dnat") || Has(items, "snat") ? Match::kNo : Match::kMaybe;
      });
    } else if (!MapOfVerdicts()) {
      bool negated = false;
      Value(negated);
      Take(Match::kMaybe);
    }
  }

  // The caller has already taken the key, so the next word is "set", "vmap", an operator or a
  // value. Setting a field is checked first because it is no condition.
  void Meta(const std::string& key) {
    if (Peek() == "set") {
      Next();
      Next();
      return;
    }
    if (MapOfVerdicts()) return;
    if (key == "l4proto") {
      Protocol();
    } else if (key == "nfproto") {
      // An inet table sees both IP families, and this is how its rules tell them apart.
      Compare([](const auto& items) { return Has(items, "ipv4") ? Match::kYes : Match::kNo; });
    } else if (key == "protocol") {
      Compare([](const auto& items) { return Has(items, "ip") ? Match::kYes : Match::kNo; });
    } else if (key == "pkttype") {
      Compare([](const auto& items) { return Has(items, "host") ? Match::kYes : Match::kNo; });
    } else if (key == "iif" || key == "iifname") {
      InputInterface();
    } else {
      bool negated = false;
      Value(negated);
      Take(Match::kMaybe);
    }
  }

  void Ip(const std::string& key) {
    if (MapOfVerdicts()) return;
    if (key == "protocol") {
      Protocol();
    } else if (key == "daddr") {
      Compare([](const auto& items) {
        // One address that could be the destination is enough for kMaybe; kNo needs every item
        // ruled out. It never gives kYes, as the exact address isn't known here.
        return std::all_of(items.begin(), items.end(), rules::NeverAnAnswersDestination)
                   ? Match::kNo
                   : Match::kMaybe;
      });
    } else if (key == "version") {
      Compare([](const auto& items) { return Has(items, "4") ? Match::kYes : Match::kNo; });
    } else {
      bool negated = false;
      Value(negated);
      Take(Match::kMaybe);  // the sender, a length, a mark
    }
  }

  void Transport(bool udpOnly) {
    // Counts even when no port follows, because naming a udp field is already a condition on the
    // protocol.
    if (udpOnly) Take(Match::kYes);
    // Only peeked at, so that a word which is no field handled here is left for the next
    // Statement.
    const std::string key = Peek();
    if (key != "dport" && key != "sport") {
      if (key == "length" || key == "checksum") {
        Next();
        bool negated = false;
        Value(negated);
        Take(Match::kMaybe);
      }
      return;
    }
    Next();
    if (MapOfVerdicts()) return;
    if (key == "dport") {
      DestinationPorts();
    } else {
      SourcePorts();
    }
  }

  // A header the answers do not have (TCP, ICMP...), with its field and value.
  void Other() {
    // Steps over the field's name, as dport in "tcp dport 22", so that Value starts at the
    // operator or value.
    if (!Done()) Next();
    if (MapOfVerdicts()) return;
    bool negated = false;
    if (!Done()) Value(negated);
    // Holds with "!=" too: "tcp dport != 22" still asks for a TCP packet.
    Take(Match::kNo);
  }

  // "fib daddr type local": where the destination lies; other lookups
  // (reverse path checks) are beyond this reading.
  void Fib() {
    std::vector<std::string> selectors;
    // Gathers everything before the result word. "fib saddr . iif oif missing" leaves three
    // selectors, the dot among them, with oif as the result.
    while (!Done() && Peek() != "type" && Peek() != "oif" && Peek() != "oifname") {
      selectors.push_back(Next());
    }
    const std::string result = Next();
    if (MapOfVerdicts()) return;
    // Requires daddr to be the only selector, since "daddr . iif" asks about one interface and not
    // the whole host.
    const bool destinationType =
        result == "type" && selectors.size() == 1 && selectors[0] == "daddr";
    if (destinationType) {
      Compare([](const auto& items) { return Has(items, "local") ? Match::kYes : Match::kNo; });
      return;
    }
    if (Peek() != "missing" && Peek() != "exists") {
      bool negated = false;
      Value(negated);
    } else {
      Next();
    }
    Take(Match::kMaybe);
  }

  std::vector<std::string> words_;
  PortRange answerPorts_;
  std::size_t at_ = 0;
  // Set by Decide alone; Read stops on it even when words remain.
  bool ended_ = false;
  rules::Rule rule_;
};

std::string Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // A line of blanks has to return here, as substr would throw on a start of npos.
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  return std::string(line.substr(first, last - first + 1));
}

// The words of a rule line, with braces on their own so that "{ 53, 67 }"
// and "{established,related}" read alike.
std::vector<std::string> RuleWords(const std::string& line) {
  std::string spaced;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    // Braces inside quotes are text, for instance in a log prefix, and stay attached to their
    // word; elsewhere "{established,related}" becomes "{", "established,related" and "}".
    const bool apart = !quoted && (c == '{' || c == '}');
    if (apart) spaced += ' ';
    spaced += c;
    if (apart) spaced += ' ';
  }
  return rules::Words(spaced);
}

// Positive when a line leaves a block or set open, 0 for a closed "{ 53, 67 }" and -1 for a lone
// "}". Quoted braces don't count.
int BraceBalance(const std::string& line) {
  int balance = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '{') ++balance;
    if (!quoted && c == '}') --balance;
  }
  return balance;
}

struct BaseChain {
  std::string table;  // "inet filter"
  std::string chain;
};

struct Ruleset {
  // Chains by "table chain", so that a jump stays in its table.
  rules::Chains chains;
  // Only the chains the kernel itself enters for incoming packets; the others matter only when one
  // of these jumps to them.
  std::vector<BaseChain> inputs;
};

// Handles a line such as "type filter hook input priority filter; policy drop;". Chains of another
// type or hook return early and are kept only as possible jump targets.
void ChainHeader(const std::string& line, const std::string& key, Ruleset& ruleset,
                 const std::string& table, const std::string& chain) {
  const auto words = rules::Words(line);
  const auto hook = std::find(words.begin(), words.end(), "hook");
  const auto type = std::find(words.begin(), words.end(), "type");
  const bool filter = type != words.end() && type + 1 != words.end() && *(type + 1) == "filter";
  if (!filter || hook == words.end() || hook + 1 == words.end() || *(hook + 1) != "input") return;
  rules::Chain& base = ruleset.chains[key];
  // A base chain that names no policy accepts, so this stands unless the line says otherwise.
  base.policy = Action::kAccept;
  base.policyText = "policy accept of chain " + chain + " (table " + table + ")";
  const auto policy = std::find(words.begin(), words.end(), "policy");
  if (policy != words.end() && policy + 1 != words.end()) {
    // The word still carries its semicolon, so "drop;" is cut to "drop" before it is compared.
    const std::string value = (policy + 1)->substr(0, (policy + 1)->find(';'));
    if (value == "drop") base.policy = Action::kDrop;
    base.policyText = "policy " + value + " of chain " + chain + " (table " + table + ")";
  }
  ruleset.inputs.push_back({table, chain});
}

// Goes line by line, with table and chain telling where it stands; an empty chain name means
// between chains. Unfinished sets and skipped blocks are dealt with first, because their lines
// could look like headers or rules.
Ruleset ReadRuleset(std::string_view text, PortRange answerPorts) {
  Ruleset ruleset;
  std::string table;
  std::string chain;
  bool ipv4Table = false;
  int skip = 0;         // depth of a block skipped whole (a named set, a flowtable)
  std::string pending;  // a rule whose set goes on over the next lines
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (skip > 0) {
      skip += BraceBalance(line);
      continue;
    }
    // "udp dport { 53," has a balance of 1 and waits; once "67 } accept" is added the balance is 0
    // and the joined line is read as one rule.
    if (!pending.empty() || (!chain.empty() && BraceBalance(line) > 0)) {
      if (!pending.empty()) pending += ' ';
      pending += line;
      if (BraceBalance(pending) > 0) continue;
      line = std::move(pending);
      pending.clear();
    }
    const auto words = rules::Words(line);
    if (words[0] == "table" && words.size() >= 3) {
      table = words[1] + " " + words[2];
      // Chains of other families are still recorded, but ChainHeader isn't called for them, so
      // they never become inputs.
      ipv4Table = words[1] == "ip" || words[1] == "inet";
    } else if (words[0] == "chain" && words.size() >= 2 && !table.empty()) {
      chain = words[1];
      // The lookup creates the entry, so a chain without rules exists as well when a jump leads to
      // it.
      ruleset.chains[table + " " + chain];
    } else if (words[0] == "}") {
      // A lone brace closes the innermost block: the chain if one is open, otherwise the table.
      if (!chain.empty()) {
        chain.clear();
      } else {
        table.clear();
      }
    } else if (chain.empty()) {
      // An opening line gives 1 and starts the skipping; an object closed on its own line gives 0,
      // and nothing further is skipped.
      skip = BraceBalance(line);  // a set, a map, a flowtable, an object
    } else if (words[0] == "type") {
      if (ipv4Table) ChainHeader(line, table + " " + chain, ruleset, table, chain);
    } else if (words[0] != "policy" && words[0] != "devices") {
      rules::Rule rule = RuleReader(RuleWords(line), answerPorts).Read(line);
      // Turns a target such as "web" into "inet filter web", the form of the keys in chains.
      if (!rule.target.empty()) rule.target = table + " " + rule.target;
      ruleset.chains[table + " " + chain].rules.push_back(std::move(rule));
    }
  }
  return ruleset;
}

}  // namespace

RulesVerdict JudgeNftRuleset(std::string_view text, PortRange answerPorts) {
  const Ruleset ruleset = ReadRuleset(text, answerPorts);
  if (ruleset.inputs.empty()) {
    return {ReplyVerdict::kLetThrough, "no chain filters incoming IPv4 packets"};
  }
  std::vector<RulesVerdict> verdicts;
  // Accepting in one base chain doesn't spare a packet the later ones on the same hook, while a
  // drop is final. So every input chain is walked and the worst verdict counts.
  for (const BaseChain& input : ruleset.inputs) {
    verdicts.push_back(rules::Walk(ruleset.chains, input.table + " " + input.chain));
  }
  return WorstVerdict(verdicts);
}

}  // namespace pelinor
