/*
 * Turns a finished DoctorReport into text, section by section. DoctorText makes one Lines object
 * and hands it to each section function in turn; they append to it and return nothing, so the
 * order of the calls is the order of the text. Prose goes through Lines::Wrap, while table rows
 * and commands go through Lines::Add and keep their length. The report is only read. Conversion
 * for a terminal comes last, in Lines::Text, so the sections work on the text as the report holds
 * it.
 */
#include "tools/pelinor-cli/output/doctor_text.h"

#include <algorithm>
#include <cstdio>

#include "protocol/datagram.h"

namespace pelinor::cli {

namespace {

// Counted in bytes with the indent included: a line may be exactly 80 long, and a word that would
// make it 81 starts the next one.
constexpr std::size_t kWidth = 80;
// Boards listed under one search at most; the rest are counted.
constexpr std::size_t kMostListed = 10;

// The words of a text, an option kept with its value ("--interface pel2")
// so that no line ends between them.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  bool joinNext = false;
  // Splits at every single space, so two in a row give an empty piece between them. The bound is
  // <= so that an empty text still yields one empty word; after the last word start is size + 1
  // and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    const bool option = word.rfind("--", 0) == 0;
    if (joinNext && !option) {
      words.back() += " " + word;
    } else {
      words.push_back(std::move(word));
    }
    joinNext = option && !joinNext;
    start = end + 1;
  }
  return words;
}

// Lines built up, prose wrapped at the width with a hanging indent.
class Lines {
 public:
  // One line as it is: a command is copied whole.
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Prose from `indent` columns on, continued `more` columns further in.
  void Wrap(const std::string& text, std::size_t indent, std::size_t more = 2) {
    // Moves from indent to indent + more at the first break. Comparing the line's size with it
    // tells whether the line holds any text yet.
    std::size_t lineStart = indent;  // where this line's words begin
    std::string line(lineStart, ' ');
    for (const std::string& word : Words(text)) {
      // A line without text is never broken, so a word wider than the width runs over on a line of
      // its own instead of leaving a line of spaces before it. With 70 bytes on the line a word of
      // 9 still fits (70 + 1 + 9 = 80); one of 10 goes to the next line.
      if (line.size() > lineStart && line.size() + 1 + word.size() > kWidth) {
        lines_.push_back(line);
        lineStart = indent + more;
        line.assign(lineStart, ' ');
      }
      if (line.size() > lineStart) line += ' ';
      line += word;
    }
    // The last line is still open when the words run out. An empty text ends here too, as a line
    // of indent spaces alone.
    lines_.push_back(line);
  }
  void Blank() { lines_.emplace_back(); }
  std::string Text(std::optional<TerminalEncoding> terminal) const {
    std::string text;
    for (const std::string& line : lines_) {
      // Each line is converted by itself and the newline added afterwards, so the line ends are
      // this class's own. Wrap measured the line before this conversion.
      text += (terminal ? TerminalSafeUtf8(line, *terminal) : line) + "\n";
    }
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

// The max keeps a text longer than the width whole, where a bare resize would drop its end. "up"
// at width 4 becomes "up" and two spaces.
std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// "0.4 ms", "12.7 ms", "1.234 s": a board on the bench answers within a
// millisecond, one across a busy network within tens.
std::string Delay(double seconds) {
  // The unit is chosen on the unrounded value: 0.0127 is printed as 12.7 ms, and 1 itself already
  // as 1.000 s.
  char text[32];
  if (seconds < 1) {
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  } else {
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  }
  return text;
}

// The detail follows in brackets only when it differs from the kind's name, so that nothing is
// said twice.
std::string KindText(const HostInterface& link) {
  std::string kind = InterfaceKindName(link.kind);
  if (!link.kindDetail.empty() && link.kindDetail != kind) kind += " (" + link.kindDetail + ")";
  return kind;
}

void InterfacesPart(const DoctorReport& report, Lines& lines) {
  lines.Add("Interfaces:");
  if (report.interfaces.empty()) {
    lines.Wrap(
        "none could be listed" +
            (report.interfacesFailure.empty() ? std::string() : ": " + report.interfacesFailure),
        2);
  }
  // A first pass finds the widest text of each column, the second pads to it: with the names "lo"
  // and "eth0" the width is 4 and "lo" gets two more spaces. Both passes must build their texts
  // alike, or the columns would no longer line up. Without interfaces both loops do nothing.
  std::size_t nameWidth = 0, stateWidth = 0, kindWidth = 0;
  for (const DoctorInterface& i : report.interfaces) {
    nameWidth = std::max(nameWidth, i.link.name.size());
    stateWidth = std::max(stateWidth, std::string(LinkStateName(i.link.state)).size());
    kindWidth = std::max(kindWidth, KindText(i.link).size());
  }
  for (const DoctorInterface& i : report.interfaces) {
    std::vector<std::string> addresses;
    for (const InterfaceAddress& a : i.link.ipv4) {
      addresses.push_back(AddressWithPrefix(a.address, a.netMask));
    }
    std::string line = "  " + Padded(i.link.name, nameWidth) + "  " +
                       Padded(LinkStateName(i.link.state), stateWidth) + "  " +
                       Padded(KindText(i.link), kindWidth) + "  " +
                       (addresses.empty() ? std::string("no IPv4") : Joined(addresses));
    if (!i.link.description.empty()) line += "  (" + i.link.description + ")";
    // Not wrapped, however many addresses the row lists: a break would spoil the columns.
    lines.Add(line);
  }
  if (report.broadcastRoute) {
    const Route& route = *report.broadcastRoute;
    // The index takes the place of a missing interface name. A source of 0 leaves out the whole
    // bracket, and the gateway with it, because the gateway is written inside.
    lines.Wrap(
        "The plain search's broadcast to 255.255.255.255 leaves by " +
            (route.interfaceName.empty() ? "interface " + std::to_string(route.interfaceIndex)
                                         : route.interfaceName) +
            (route.source != 0 ? " (from " + DottedText(route.source) +
                                     (route.gateway != 0 ? ", through " + DottedText(route.gateway)
                                                         : std::string()) +
                                     ")"
                               : std::string()) +
            ".",
        0);
  } else {
    lines.Wrap("Which interface a broadcast to 255.255.255.255 leaves by is not known: " +
                   report.routeFailure + ".",
               0);
  }
}

std::string SearchName(const DoctorSearch& search) {
  // Tested first: a plain search has no interface name either and would otherwise be labelled
  // --to.
  if (search.plain) return search.name + " (plain)";
  std::vector<std::string> addresses;
  for (const std::uint32_t a : search.addresses) addresses.push_back(DottedText(a));
  if (search.interfaceName.empty()) return search.name + " (--to)";
  return search.name + " (" + Joined(addresses) + ")";
}

void SearchesPart(const DoctorReport& report, Lines& lines) {
  lines.Wrap("Searches, one after another, " + std::to_string(report.searchSeconds) +
                 " s each, the answers to local port " + std::to_string(report.localPort) + ":",
             0);
  for (const DoctorSearch& search : report.searches) {
    // A board that answers from two senders gets two entries here but counts once in BoardsHeard,
    // which compares MACs alone. The list can therefore be longer than the number of boards given
    // above it.
    std::vector<std::string> seen;  // "MAC from SENDER", once each
    for (const DoctorAnswer& answer : search.answers) {
      const std::string board =
          MacText(answer.record.Mac()) + " from " + answer.record.SenderAddress();
      if (std::find(seen.begin(), seen.end(), board) == seen.end()) seen.push_back(board);
    }
    std::string said = "no answer";
    if (!search.answers.empty()) {
      // These are the earliest and the latest answer only because answers keeps the order of
      // arrival. Both calls need a list that is not empty, hence the check around them.
      const double first = search.answers.front().delaySeconds;
      const double last = search.answers.back().delaySeconds;
      said = Count(BoardsHeard(search), "board", "boards") + ", " +
             Count(search.answers.size(), "answer", "answers") +
             (search.answers.size() > 1
                  ? ", the first after " + Delay(first) + ", the last after " + Delay(last)
                  : " after " + Delay(first));
    }
    lines.Wrap(SearchName(search) + ": " + said, 2);
    for (std::size_t b = 0; b < seen.size() && b < kMostListed; ++b) lines.Add("    " + seen[b]);
    // Of 12 entries 10 are listed and this line says "(and 2 more)"; with exactly 10 it is left
    // out.
    if (seen.size() > kMostListed) {
      lines.Add("    (and " + std::to_string(seen.size() - kMostListed) + " more)");
    }
  }
  // These interfaces have no search of their own above, so they are named here with the reason.
  std::vector<std::string> skipped;
  for (const DoctorInterface& i : report.interfaces) {
    if (!i.notSearched.empty()) skipped.push_back(i.link.name + " (" + i.notSearched + ")");
  }
  if (!skipped.empty()) lines.Wrap("Not searched: " + Joined(skipped), 2);
}

void MissedPart(const DoctorReport& report, Lines& lines) {
  // The pointers lead into report.boards, which nothing changes while the text is built.
  std::vector<const DoctorBoard*> missed;
  for (const DoctorBoard& board : report.boards) {
    if (!board.reachedByPlain) missed.push_back(&board);
  }
  // Returning before the blank line and the heading leaves no trace of an empty section;
  // OutsidePart does the same.
  if (missed.empty()) return;
  lines.Blank();
  lines.Add("Boards the plain search does not reach:");
  for (const DoctorBoard* board : missed) {
    // A board whose answeredOn is empty is placed by the first search that heard it. heardBy must
    // then hold at least one name, since front() on an empty vector is undefined.
    lines.Wrap(MacText(board->record.Mac()) + " (from " + Joined(board->senders) +
                   ") answered on " +
                   (board->answeredOn.empty() ? board->heardBy.front() : board->answeredOn) +
                   ": give " + board->reach,
               2);
  }
}

void OutsidePart(const DoctorReport& report, Lines& lines) {
  std::vector<const DoctorBoard*> outside;
  for (const DoctorBoard& board : report.boards) {
    if (board.outside) outside.push_back(&board);
  }
  if (outside.empty()) return;
  lines.Blank();
  lines.Add("Boards outside this host's networks:");
  // Stand-in boards sit outside on purpose: one line for all of them.
  std::vector<std::string> standIns;
  for (const DoctorBoard* board : outside) {
    const BoardRecord& r = board->record;
    if (board->standIn) {
      standIns.push_back(MacText(r.Mac()) + " (" + AddressWithPrefix(r.IpAddress(), r.NetMask()) +
                         ")");
    }
  }
  if (!standIns.empty()) {
    std::string listed;
    for (std::size_t i = 0; i < standIns.size() && i < kMostListed; ++i) {
      listed += (i == 0 ? "" : ", ") + standIns[i];
    }
    if (standIns.size() > kMostListed) {
      listed += " and " + std::to_string(standIns.size() - kMostListed) + " more";
    }
    lines.Wrap(listed + ": " + (standIns.size() == 1 ? "a stand-in board" : "stand-in boards") +
                   " on this host, outside on purpose",
               2);
  }
  for (const DoctorBoard* board : outside) {
    if (board->standIn) continue;
    const BoardRecord& r = board->record;
    const std::string holds =
        MacText(r.Mac()) + " holds " + AddressWithPrefix(r.IpAddress(), r.NetMask());
    // With neither command there is nothing to introduce, so the reason follows the address
    // directly. Past this point at least one command is shown.
    if (board->configure.empty() && board->hostCommand.empty()) {
      lines.Wrap(holds + ": " + board->why, 2);
      continue;
    }
    lines.Wrap(holds + " and answered on " + board->answeredOn + ".", 2);
    if (!board->configure.empty()) {
      // A `more` of 0 keeps the continued prose at column 4, so that the command at column 6
      // stands out from it.
      lines.Wrap("To move it into " + board->answeredOn + "'s network, at " +
                     DottedText(board->configureAddress) +
                     " (held by no board that answered; no other device was asked):",
                 4, 0);
      lines.Add("      " + board->configure);
    }
    if (!board->hostCommand.empty()) {
      // "Or, to" offers this as the alternative to the configure command above; without one the
      // sentence opens with "To".
      lines.Wrap(std::string(board->configure.empty() ? "To" : "Or, to") +
                     " give this host an address in the board's network until it restarts, " +
                     AdministratorOf(report.system) + ":",
                 4, 0);
      lines.Add("      " + board->hostCommand);
    }
    // One command at least was shown, so the reason comes last, as a remark in brackets.
    if (!board->why.empty()) lines.Wrap("(" + board->why + ")", 4, 0);
  }
}

// An unset value gives an empty string, which WindowsFirewallPart drops: what is not known is left
// unsaid rather than shown as off.
std::string Flag(const std::optional<bool>& value, const char* yes, const char* no) {
  return value ? std::string(*value ? yes : no) : std::string();
}

void LinuxFirewall(const LinuxPacketFilter& filter, Lines& lines) {
  lines.Wrap("packet filter modules: " +
                 (filter.modules.empty() ? std::string("none loaded") : Joined(filter.modules)),
             2);
  // No value and an empty list are different findings: tables that could not be read, and no
  // tables. The test for a value must come first, because the other two cases dereference it.
  lines.Wrap("iptables tables: " +
                 (!filter.iptablesTables ? std::string("cannot be read without privileges")
                  : filter.iptablesTables->empty() ? std::string("none")
                                                   : Joined(*filter.iptablesTables)),
             2);
  for (const RulesetReading& reading : filter.rulesets) {
    std::string said = RulesAccessName(reading.access);
    if (!reading.message.empty()) said += ": " + reading.message;
    lines.Wrap(reading.command + ": " + said, 2);
  }
}

std::string ProfilesText(std::uint32_t bits) {
  const std::vector<std::string> names = ProfileNames(bits);
  // Reached with no bit set, or only bits that ProfileNames does not list. The words fill what
  // would otherwise be a gap between two commas in a rule's line.
  return names.empty() ? std::string("no profile") : Joined(names);
}

void WindowsFirewallPart(const WindowsFirewall& firewall, Lines& lines) {
  lines.Wrap("program: " + firewall.program, 2);
  if (!firewall.failure.empty()) lines.Wrap("not read: " + firewall.failure, 2);
  for (const FirewallProfileState& state : firewall.currentProfiles) {
    std::vector<std::string> said;
    // The four texts form a temporary list that lives as long as the loop. blockAllInbound has an
    // empty text for false, so it is mentioned only when it is true.
    for (const std::string& part :
         {Flag(state.enabled, "on", "off"),
          Flag(state.blockAllInbound, "every inbound datagram blocked", ""),
          Flag(state.inboundAllowedByDefault, "inbound allowed by default",
               "inbound blocked unless a rule allows it"),
          Flag(state.answersToBroadcastsAllowed, "answers to a broadcast let in for 3 s",
               "answers to a broadcast blocked")}) {
      if (!part.empty()) said.push_back(part);
    }
    lines.Wrap("current profile: " + std::string(FirewallProfileName(state.profile)) +
                   (said.empty() ? std::string() : ": " + Joined(said)),
               2);
  }
  // Without this check "none" would also be said when the rules were not read.
  if (firewall.rulesRead) {
    lines.Wrap(
        "inbound rules for this program: " + (firewall.rules.empty() ? std::string("none") : ""),
        2);
    for (const FirewallRule& rule : firewall.rules) {
      // 17 is the IP protocol number of UDP. An empty localPorts is shown as "*", and an empty
      // application as a rule for every program.
      lines.Wrap("\"" + rule.name + "\": " + (rule.allow ? "allow" : "block") + ", " +
                     (rule.enabled ? "enabled" : "disabled") + ", " +
                     (rule.protocol == 17 ? "UDP" : "any protocol") + ", local ports " +
                     (rule.localPorts.empty() ? std::string("*") : rule.localPorts) + ", " +
                     ProfilesText(rule.profiles) +
                     (rule.application.empty() ? ", every program" : std::string()),
                 4);
    }
  }
  if (!firewall.limitation.empty()) lines.Wrap("what cannot be shown: " + firewall.limitation, 2);
}

void FirewallPart(const DoctorReport& report, Lines& lines) {
  lines.Blank();
  lines.Wrap("Firewall (the answers come from UDP port " + std::to_string(kBoardPort) +
                 " to local port " + std::to_string(report.localPort) + "):",
             0);
  if (report.firewall.packetFilter) LinuxFirewall(*report.firewall.packetFilter, lines);
  if (report.firewall.windowsFirewall) WindowsFirewallPart(*report.firewall.windowsFirewall, lines);
  // Drawn from the same reading that was just printed; the report's own verdict lines are separate
  // and come at the end of the text.
  const RulesVerdict verdict = FirewallVerdict(report.firewall);
  // Under Wine the reason is the limitation just said.
  const bool said = report.firewall.windowsFirewall &&
                    report.firewall.windowsFirewall->limitation == verdict.reason;
  lines.Wrap("verdict: " + std::string(ReplyVerdictName(verdict.verdict)) +
                 (verdict.reason.empty() || said ? std::string() : " (" + verdict.reason + ")"),
             2);
}

}  // namespace

std::vector<std::string> ProfileNames(std::uint32_t bits) {
  std::vector<std::string> names;
  // This list fixes the order of the names, and a bit outside it is ignored. The domain and public
  // bits together give two names, 0 gives none.
  for (const auto profile :
       {FirewallProfile::kDomain, FirewallProfile::kPrivate, FirewallProfile::kPublic}) {
    if ((bits & static_cast<std::uint32_t>(profile)) != 0) {
      names.emplace_back(FirewallProfileName(profile));
    }
  }
  return names;
}

// MissedPart, OutsidePart and FirewallPart begin with their own blank line, the first two only
// when they have something to show. A blank line added here before one of them would be doubled,
// or left over when the section is empty.
std::string DoctorText(const DoctorReport& report, std::optional<TerminalEncoding> terminal) {
  Lines lines;
  InterfacesPart(report, lines);
  lines.Blank();
  SearchesPart(report, lines);
  MissedPart(report, lines);
  OutsidePart(report, lines);
  FirewallPart(report, lines);
  lines.Blank();
  lines.Add("Verdict:");
  for (const VerdictLine& line : report.verdict) {
    // A command gets the same six columns as those in OutsidePart, prose the usual two.
    if (line.command) {
      lines.Add("      " + line.text);
    } else {
      lines.Wrap(line.text, 2);
    }
  }
  return lines.Text(terminal);
}

}  // namespace pelinor::cli
