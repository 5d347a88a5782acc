/*
 * Turns the answers the searches collected into a list of boards, and that list into the lines of
 * the verdict. FindBoards merges the answers by MAC and then, for a board outside this host's
 * networks, looks for the commands that bring the two together. The addresses it suggests go into
 * one shared set as it walks the boards, so that two suggestions do not collide. DoctorVerdict
 * reads report.boards and report.answered, so the caller fills both before calling it. Nothing
 * here sends: the functions read the report and return text and values.
 */
#include "tools/pelinor-cli/commands/doctor_findings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/pelinor-cli/arguments/option_values.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/output/remedies.h"
#include "tools/pelinor-cli/run/no_answer_causes.h"

namespace pelinor::cli {

namespace {

// The longest prefix of a board's network that leaves room for this host
// beside the board. The free address is looked for from the network's
// first on, past those taken, so the walk is short whatever its size.
constexpr int kMostPrefix = 30;

// The linear look keeps the order of arrival, which a set would lose: heardBy.front() has to stay
// the first search that heard the board.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// A text that does not read as an address gives nothing and its error is dropped; the callers then
// pass over that sender.
std::optional<std::uint32_t> AddressOf(const std::string& dotted) {
  const auto address = ReadAddressOption("sender", dotted);
  if (!address) return std::nullopt;
  return *address;
}

// Hands on the searched and the skipped interfaces alike, since an address on a link that was not
// searched is still this host's.
std::vector<Ipv4Interface> HostAddresses(const DoctorReport& report) {
  std::vector<HostInterface> links;
  for (const DoctorInterface& i : report.interfaces) links.push_back(i.link);
  return Ipv4InterfacesOf(links);
}

// Every address a suggestion must leave alone: this host's, and every
// address, gateway and sender of a board that answered.
std::set<std::uint32_t> TakenAddresses(const DoctorReport& report,
                                       const std::vector<Ipv4Interface>& host,
                                       const std::vector<DoctorBoard>& boards) {
  std::set<std::uint32_t> taken;
  for (const Ipv4Interface& a : host) taken.insert(a.address);
  for (const DoctorSearch& search : report.searches) {
    for (const DoctorAnswer& answer : search.answers) {
      taken.insert(answer.record.IpAddress());
      taken.insert(answer.record.Gateway());
      if (const auto sender = AddressOf(answer.record.SenderAddress())) taken.insert(*sender);
    }
  }
  for (const DoctorBoard& board : boards) {
    if (board.configureAddress != 0) taken.insert(board.configureAddress);
    if (board.hostAddress != 0) taken.insert(board.hostAddress);
  }
  taken.erase(0);
  return taken;
}

// The pointer leads into report.interfaces, so it holds only while that vector is left alone. Null
// when no interface has the name, as for a board whose answeredOn stayed empty.
const DoctorInterface* InterfaceNamed(const DoctorReport& report, const std::string& name) {
  for (const DoctorInterface& i : report.interfaces) {
    if (i.link.name == name) return &i;
  }
  return nullptr;
}

// The address of `link` whose network a sender of the board is in, else its first.
const InterfaceAddress& NetworkAnsweredOn(const HostInterface& link, const DoctorBoard& board) {
  for (const InterfaceAddress& a : link.ipv4) {
    for (const std::string& sender : board.senders) {
      const auto at = AddressOf(sender);
      if (at && (*at & a.netMask) == (a.address & a.netMask)) return a;
    }
  }
  // The link must have an address, or front() is undefined; Remedies returns before the call when
  // it has none.
  return link.ipv4.front();
}

// The two commands for a board outside, or why there are none.
void Remedies(const DoctorReport& report, DoctorBoard& board, std::set<std::uint32_t>& taken) {
  // Two independent ways to bring them together: give the board an address in this host's network,
  // or give this host one in the board's. When the first fails the second is still tried, so a
  // board can end with a reason in why and a host command as well.
  const DoctorInterface* on = InterfaceNamed(report, board.answeredOn);
  if (on == nullptr || on->link.ipv4.empty()) {
    board.why =
        "the interface it answered on is not known (it answered only beyond this host's "
        "networks)";
    return;
  }
  if (on->link.loopback) {
    board.why = "it answered on the loopback interface, whose network no board can join";
    return;
  }
  const InterfaceAddress& network = NetworkAnsweredOn(on->link, board);
  if (const auto free = FreeAddress(network.address, network.netMask, taken)) {
    board.configureAddress = *free;
    board.configure = ConfigureCommand(board.record.Mac(), *free, network.netMask, board.reach,
                                       report.chosenPort);
    // Reserved at once, so that neither the host address below nor the next board is given the
    // same one.
    taken.insert(*free);
  } else {
    board.why = "no address of " + on->link.name + "'s network " +
                NetworkWithPrefix(network.address, network.netMask) + " is free";
  }
  // From here on it is the board's own network that counts. The prefix must be 1 to 30: a /30 has
  // two usable addresses, one for the board and one for this host, while a /31 leaves none between
  // its ends.
  const std::uint32_t mask = board.record.NetMask();
  if (!ContiguousMask(mask) || PrefixLength(mask) == 0 || PrefixLength(mask) > kMostPrefix) {
    // The reason is joined with "; " when no free address was found above either, so that neither
    // hides the other.
    board.why += (board.why.empty() ? "" : "; ") + std::string("its net mask ") + DottedText(mask) +
                 " gives no network this host could join";
    return;
  }
  // A copy, because the host address is worth reserving for later boards only once there is a
  // command that uses it.
  std::set<std::uint32_t> theirs = taken;
  theirs.insert(board.record.IpAddress());
  const auto host = FreeAddress(board.record.IpAddress(), mask, theirs);
  if (!host) return;
  board.hostCommand = HostAddressCommand(report.system, on->link.name, *host, mask);
  // Without a command for this system, hostAddress stays unset and the address stays free for
  // another board.
  if (!board.hostCommand.empty()) {
    board.hostAddress = *host;
    taken.insert(*host);
  }
}

// The MACs a search heard.
std::set<MacAddress> HeardBy(const DoctorSearch& search) {
  std::set<MacAddress> macs;
  for (const DoctorAnswer& answer : search.answers) macs.insert(answer.record.Mac());
  return macs;
}

// True for an empty list of boards; CoveringOption is called only when a board was missed, so its
// list has at least one.
bool Covers(const std::set<MacAddress>& heard, const std::vector<DoctorBoard>& boards) {
  return std::all_of(boards.begin(), boards.end(),
                     [&](const DoctorBoard& b) { return heard.count(b.record.Mac()) != 0; });
}

// The options that make one search find every board: one interface when it
// heard them all, else every interface, with a --to for each board that
// only such an address reached.
std::string CoveringOption(const DoctorReport& report) {
  std::set<MacAddress> anyInterface;
  for (const DoctorSearch& search : report.searches) {
    // The plain search and the --to searches have no interface name, so they cannot be offered as
    // --interface.
    if (search.interfaceName.empty()) continue;
    const std::set<MacAddress> heard = HeardBy(search);
    if (Covers(heard, report.boards)) return "--interface " + ShellWord(search.interfaceName);
    anyInterface.insert(heard.begin(), heard.end());
  }
  std::string option = "--all-interfaces";
  std::vector<std::string> to;
  for (const DoctorBoard& board : report.boards) {
    if (anyInterface.count(board.record.Mac()) != 0) continue;
    // Neither an interface search nor, in the second case, the plain one heard this board, so
    // heardBy holds only --to searches, whose names are their dotted addresses. AddOnce keeps two
    // boards behind one address from repeating the option.
    AddOnce(to, board.reachedByPlain ? "255.255.255.255" : board.heardBy.front());
  }
  for (const std::string& address : to) option += " --to " + address;
  return option;
}

// Three fixed decimals, so 0.8 becomes "0.800".
std::string Seconds(double seconds) {
  std::ostringstream text;
  text.precision(3);
  text << std::fixed << seconds;
  return text.str();
}

// The causes this host shows, most likely first: a firewall read to drop
// the answers, an interface without a link, a firewall that could not be
// read, the wire; a firewall read to let them through last.
void NothingAnswered(const DoctorReport& report, std::vector<VerdictLine>& lines) {
  std::vector<std::string> names;
  for (const DoctorSearch& search : report.searches) names.push_back(search.name);
  lines.push_back({"no board answered any of the " +
                   Count(report.searches.size(), "search", "searches") + " (" + Joined(names) +
                   ")"});
  const RulesVerdict firewall = FirewallVerdict(report.firewall);
  const FirewallRemedy rule = LetTheAnswersIn(report.firewall, report.chosenPort);
  // The rule on a line of its own, after what it is for and who may add it.
  const auto withRule = [&](const std::string& what) {
    // With no command to offer, the finding stands alone, without the "to let them in" part that
    // would lead to an empty line.
    if (rule.command.empty()) {
      lines.push_back({what});
      return;
    }
    lines.push_back({what + "; to let them in, " + rule.how + ":"});
    lines.push_back({rule.command, true});
  };
  if (firewall.verdict == ReplyVerdict::kDropped) {
    withRule("the firewall drops the answers (" + firewall.reason + ")");
  }
  for (const DoctorInterface& i : report.interfaces) {
    if (i.link.up && !i.link.loopback && i.link.state == LinkState::kNoCarrier) {
      lines.push_back({i.link.name + " is switched on but has no link: check its cable"});
    }
  }
  // The firewall has a single verdict, so at most one of the three firewall branches writes; its
  // place among the lines shows how likely a cause it is.
  if (firewall.verdict == ReplyVerdict::kUnknown) {
    withRule("the firewall could not be read to be sure it lets the answers in");
  }
  lines.push_back({kNothingOnTheWire});
  if (firewall.verdict == ReplyVerdict::kLetThrough) {
    lines.push_back({"the firewall lets the answers through (" + firewall.reason + ")"});
  }
}

}  // namespace

std::optional<std::uint32_t> FreeAddress(std::uint32_t address, std::uint32_t mask,
                                         const std::set<std::uint32_t>& taken) {
  const std::uint32_t network = address & mask;
  const std::uint32_t broadcast = network | ~mask;
  // A /31 gives a difference of 1 and a /32 of 0, with no address between the ends.
  if (broadcast - network < 2) return std::nullopt;
  // Stopping below the broadcast address also keeps the counter from wrapping when that address is
  // 255.255.255.255.
  for (std::uint32_t candidate = network + 1; candidate < broadcast; ++candidate) {
    if (taken.count(candidate) == 0) return candidate;
  }
  return std::nullopt;
}

// Works in two passes, because the set of taken addresses must hold those of all boards before the
// first suggestion is made.
std::vector<DoctorBoard> FindBoards(const DoctorReport& report) {
  std::vector<DoctorBoard> boards;
  std::vector<std::string> firstInterface;  // per board: the first interface search it answered
  for (const DoctorSearch& search : report.searches) {
    for (const DoctorAnswer& answer : search.answers) {
      const MacAddress mac = answer.record.Mac();
      auto board = std::find_if(boards.begin(), boards.end(),
                                [&](const DoctorBoard& b) { return b.record.Mac() == mac; });
      if (board == boards.end()) {
        // The two vectors grow together: firstInterface is read by the board's index, here and in
        // the second pass.
        boards.emplace_back();
        firstInterface.emplace_back();
        board = boards.end() - 1;
      }
      // The latest answer replaces the record, while the senders and searches add up over all
      // answers.
      board->record = answer.record;
      AddOnce(board->senders, answer.record.SenderAddress());
      AddOnce(board->heardBy, search.name);
      board->reachedByPlain |= search.plain;
      std::string& first = firstInterface[static_cast<std::size_t>(board - boards.begin())];
      // Set by the first interface search that heard the board and then kept; the plain and --to
      // searches leave it empty.
      if (first.empty()) first = search.interfaceName;
    }
  }

  const std::vector<Ipv4Interface> host = HostAddresses(report);
  const std::vector<const Ipv4Interface*> networks = UpNetworks(host);
  std::set<std::uint32_t> taken = TakenAddresses(report, host, boards);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    DoctorBoard& board = boards[i];
    // One sender that is not loopback is enough to make it an ordinary board.
    board.standIn = std::all_of(board.senders.begin(), board.senders.end(), IsLoopbackSender);
    if (!board.reachedByPlain) {
      board.reach = firstInterface[i].empty() ? "--to " + board.heardBy.front()
                                              : "--interface " + ShellWord(firstInterface[i]);
    }
    // A board that only the plain search heard is placed on the interface of the broadcast route,
    // if that is known. One heard only at a --to keeps an empty name, and Remedies then says why
    // it has no commands.
    board.answeredOn = firstInterface[i];
    if (board.answeredOn.empty() && board.reachedByPlain && report.broadcastRoute) {
      board.answeredOn = report.broadcastRoute->interfaceName;
    }
    // A board that uses DHCP does not count as outside, whatever address it has now.
    board.outside = !board.record.UsesDhcp() && !InNetworkOf(board.record.IpAddress(), networks);
    if (!board.outside) continue;
    if (board.standIn) {
      board.why = "a stand-in board on this host, outside on purpose";
      continue;
    }
    Remedies(report, board, taken);
  }
  return boards;
}

std::vector<VerdictLine> DoctorVerdict(const DoctorReport& report) {
  std::vector<VerdictLine> lines;
  if (!report.answered) {
    NothingAnswered(report, lines);
    return lines;
  }
  std::vector<const DoctorBoard*> missed;
  std::vector<std::string> where;
  for (const DoctorBoard& board : report.boards) {
    if (board.reachedByPlain) continue;
    missed.push_back(&board);
    // The name falls back to a --to address for a board that no interface search heard.
    AddOnce(where, board.answeredOn.empty() ? board.heardBy.front() : board.answeredOn);
  }
  if (missed.empty()) {
    lines.push_back({Count(report.boards.size(), "board", "boards") +
                     " answered the plain search: pelinor-cli search finds " +
                     (report.boards.size() == 1 ? "it" : "them") + " without options"});
  } else {
    lines.push_back({Count(missed.size(), "board", "boards") + " answered on " + Joined(where) +
                     ", which the plain search does not use: give " + CoveringOption(report)});
  }
  std::size_t toBringIn = 0;
  // Adds 1 for each board with a configure command; a board outside without one is not counted, as
  // the line points to the commands above.
  for (const DoctorBoard& board : report.boards) toBringIn += !board.configure.empty();
  if (toBringIn > 0) {
    lines.push_back({Count(toBringIn, "board", "boards") + " outside this host's networks: " +
                     (toBringIn == 1 ? "the configure above brings it in"
                                     : "the configures above bring them in")});
  }
  const bool standIns = std::all_of(report.boards.begin(), report.boards.end(),
                                    [](const DoctorBoard& b) { return b.standIn; });
  if (standIns) {
    lines.push_back({std::string(report.boards.size() == 1 ? "it answered" : "they all answered") +
                     " from loopback addresses: stand-in boards on this host, as expected when "
                     "trying Pelinor without hardware"});
  }
  double latest = 0;
  for (const DoctorSearch& search : report.searches) {
    for (const DoctorAnswer& answer : search.answers)
      latest = std::max(latest, answer.delaySeconds);
  }
  // An answer in the second half of the time suggests that others came too late. For a 1 s search
  // and a last answer after 0.8 s, twice the search is 2 and 1.6 rounds up to 2, so it advises 2;
  // after 1.3 s it would be 3.
  if (report.searchSeconds > 0 && latest > report.searchSeconds / 2.0) {
    const int longer = std::max(2 * report.searchSeconds, static_cast<int>(std::ceil(2 * latest)));
    lines.push_back({"the last answer came after " + Seconds(latest) + " s of a " +
                     std::to_string(report.searchSeconds) + " s search: give --seconds " +
                     std::to_string(longer) + ", so that slower boards are not missed"});
  }
  return lines;
}

}  // namespace pelinor::cli
