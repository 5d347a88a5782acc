/*
 * Checks the advice printed when a search gets no answer: which causes are named, in what order
 * and in what words. Small builders make up interfaces, routes and firewall readings, and each
 * CauseCase row joins them into one set of facts with the causes expected from it. The
 * parameterized test hands those facts straight to cli::NoAnswerCauses, takes off the heading, the
 * closing line and the numbers, and compares what is left. A last test runs the search command
 * itself, to see the same text reach stderr and --quiet silence it.
 */
#include "tools/pelinor-cli/run/no_answer_causes.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

HostInterface Link(const char* name, std::uint32_t address, std::uint32_t mask,
                   InterfaceKind kind = InterfaceKind::kEthernet) {
  HostInterface link;
  link.name = name;
  link.up = true;
  link.state = LinkState::kUp;
  link.kind = kind;
  link.loopback = kind == InterfaceKind::kLoopback;
  // Follows from the kind alone, so a point-to-point link has to be corrected afterwards by
  // PointToPoint.
  link.broadcastCapable = !link.loopback;
  // Address 0 leaves the list empty: eth5 in the table is up and can broadcast, yet has no IPv4
  // network to search, and must not be suggested.
  if (address != 0) link.ipv4.push_back({address, mask, 0});
  return link;
}

const HostInterface kLo = Link("lo", 0x7F000001, 0xFF000000, InterfaceKind::kLoopback);
const HostInterface kEth0 = Link("eth0", 0xC6120001, 0xFFFFFF00);  // 198.18.0.1/24
const HostInterface kEth1 = Link("eth1", 0xC6120101, 0xFFFFFF00);  // 198.18.1.1/24
const HostInterface kWlan0 = Link("wlan0", 0xC6130001, 0xFFFF0000, InterfaceKind::kWifi);

// Takes the link by value, so the shared constants keep their state for the other cases. Both the
// flag and the state are changed, so that the two do not contradict each other.
HostInterface Down(HostInterface link) {
  link.up = false;
  link.state = LinkState::kDown;
  return link;
}
// The link stays up and keeps its address, so in its case wg0 can be left out for its type alone.
HostInterface PointToPoint(HostInterface link) {
  link.broadcastCapable = false;
  link.pointToPoint = true;
  return link;
}

Route Via(const char* name) {
  return {2, name, 0xC6120001, 0};
}

// The order of the two rulesets matters: nft is entry 0 and iptables entry 1, and the choice of
// the overall verdict below relies on it.
FirewallReading Linux(ReplyVerdict nft, ReplyVerdict iptables) {
  LinuxPacketFilter filter;
  filter.rulesets = {{"/usr/sbin/nft list ruleset", RulesAccess::kRead, "", {nft, "nft's"}},
                     {"/usr/sbin/iptables -S", RulesAccess::kRead, "", {iptables, "iptables'"}}};
  // The worst of the two, the first of equals, as the platform's reading gives it.
  const auto rank = [](ReplyVerdict v) {
    // Dropped counts 2, unknown 1 and any other verdict 0, so one ruleset that drops replies
    // outweighs another that lets them through.
    return v == ReplyVerdict::kDropped ? 2 : v == ReplyVerdict::kUnknown ? 1 : 0;
  };
  // The comparison is strict, so a tie goes to nft. Two kLetThrough verdicts give 0 > 0, which is
  // false, and the text ends in "(nft's)"; kLetThrough with kDropped gives 2 > 0 and the text
  // names iptables.
  filter.verdict =
      rank(iptables) > rank(nft) ? filter.rulesets[1].verdict : filter.rulesets[0].verdict;
  FirewallReading reading;
  reading.packetFilter = filter;
  return reading;
}

FirewallReading Windows(ReplyVerdict verdict, const char* reason) {
  WindowsFirewall firewall;
  // The expected netsh commands quote this path letter for letter, so a change here must be made
  // in both Windows cases too.
  firewall.program = "C:\\Tools\\Pelinor\\pelinor-cli.exe";
  firewall.verdict = {verdict, reason};
  FirewallReading reading;
  reading.windowsFirewall = firewall;
  return reading;
}

// A target with no interface named: which link the search left by must then be learned from the
// route. NamedOneOfTwo uses a named target instead.
const cli::BroadcastTarget kPlain{"", kLimitedBroadcast};

struct CauseCase {
  const char* name;
  // In order: the targets, the host's interfaces, the route, the firewall reading, the local port
  // and the port asked for with --port, 0 for none. That last value changes the Linux advice: with
  // 0 it says to run with --port 19999 first, with 19999 it gives the rule at once.
  cli::NoAnswerFacts facts;
  std::vector<std::string> causes;  // the numbered lines, without their numbers
};

// Part of every row, but its place moves: it comes last when the firewall drops replies or its
// effect is unknown, and ahead of the firewall when the rulesets let them through.
constexpr const char* kWire =
    "nothing on the wire: check the cable, the switch and the board's power, and that the board "
    "is plugged into a network this host is on";

class NoAnswerCauses : public ::testing::TestWithParam<CauseCase> {};

TEST_P(NoAnswerCauses, MostLikelyFirst) {
  // The cli:: is needed, since inside this test the bare name means the fixture class.
  const auto lines = cli::NoAnswerCauses(GetParam().facts);
  // Must stop the test here: front() and back() of an empty vector are undefined, and a single
  // line would stand for both heading and closing line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "likely causes, most likely first:");
  EXPECT_EQ(lines.back(),
            "pelinor-cli doctor searches on every interface and reads the firewall: it tells "
            "which");
  std::vector<std::string> causes;
  // Starting at 1 skips the heading and makes the index equal the printed number; i + 1 < size
  // leaves out the closing line. Four lines give causes 1 and 2.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string number = std::to_string(i) + ". ";
    // rfind from position 0 can match only at the start of the line, so this is a prefix test. It
    // has to hold before the number is cut off below.
    ASSERT_EQ(lines[i].rfind(number, 0), 0u) << lines[i];
    causes.push_back(lines[i].substr(number.size()));
  }
  // Compares the whole list, so a missing, extra, reworded or misplaced cause fails the row.
  EXPECT_EQ(causes, GetParam().causes);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NoAnswerCauses,
    ::testing::Values(
        // Nothing known of the firewall or the route: the fakes of the other tests.
        CauseCase{"NothingRead",
                  {{kPlain}, {kLo}, std::nullopt, std::nullopt, 40000, 0},
                  {"the firewall: boards answer from UDP port 9999 to local port 40000; a "
                   "firewall on this host may be blocking those replies",
                   kWire}},
        // The broadcast leaves by eth0; eth1 beside it, and what cannot be searched left out.
        CauseCase{"AnotherInterfaceThanTheRoute",
                  {{kPlain},
                   {kLo, kEth0, kEth1, Down(kWlan0), PointToPoint(Link("wg0", 0xC613FF01, ~0u)),
                    Link("eth5", 0, 0)},
                   Result<Route>::Ok(Via("eth0")),
                   Linux(ReplyVerdict::kLetThrough, ReplyVerdict::kLetThrough),
                   40000,
                   0},
                  {"another interface: the search left by eth0, so boards on eth1 "
                   "(198.18.1.0/24) did not hear it: try --interface eth1",
                   kWire,
                   "the firewall: boards answer from UDP port 9999 to local port 40000; nothing "
                   "this host shows drops them (nft's)"}},
        CauseCase{"SeveralOthers",
                  {{kPlain},
                   {kLo, kEth0, kEth1, kWlan0},
                   Result<Route>::Ok(Via("lo")),
                   Linux(ReplyVerdict::kLetThrough, ReplyVerdict::kLetThrough),
                   40000,
                   0},
                  {"another interface: the search left by lo, so boards on eth0 (198.18.0.0/24), "
                   "eth1 (198.18.1.0/24), wlan0 (198.19.0.0/16) did not hear it: try --interface "
                   "eth0, or --all-interfaces for all of them",
                   kWire,
                   "the firewall: boards answer from UDP port 9999 to local port 40000; nothing "
                   "this host shows drops them (nft's)"}},
        // --interface named one: the others are the ones to add.
        CauseCase{"NamedOneOfTwo",
                  {{{"eth0", 0xC61200FF}},
                   {kLo, kEth0, kEth1},
                   Result<Route>::Ok(Via("eth1")),
                   std::nullopt,
                   40000,
                   0},
                  {"another interface: the search went to eth0 (198.18.0.255); boards on eth1 "
                   "(198.18.1.0/24) did not hear it: add --interface eth1",
                   "the firewall: boards answer from UDP port 9999 to local port 40000; a "
                   "firewall on this host may be blocking those replies",
                   kWire}},
        // Under Wine the route cannot be asked.
        CauseCase{"RouteNotKnown",
                  {{kPlain},
                   {kLo, kEth0},
                   Result<Route>::Fail("GetBestRoute: Host unreachable"),
                   std::nullopt,
                   40000,
                   0},
                  {"another interface: a search to 255.255.255.255 leaves by one interface only "
                   "(its route could not be read: GetBestRoute: Host unreachable), so boards on "
                   "eth0 (198.18.0.0/24) may not have heard it: try --interface eth0",
                   "the firewall: boards answer from UDP port 9999 to local port 40000; a "
                   "firewall on this host may be blocking those replies",
                   kWire}},
        // A firewall read to drop them comes first; on Linux the rule names a port
        // chosen with --port, so that it holds for the next run.
        CauseCase{"LinuxDropsWithoutAChosenPort",
                  {{kPlain},
                   {kLo, kEth0, kEth1},
                   Result<Route>::Ok(Via("eth0")),
                   Linux(ReplyVerdict::kLetThrough, ReplyVerdict::kDropped),
                   40000,
                   0},
                  {"the firewall: boards answer from UDP port 9999 to local port 40000, and this "
                   "host's firewall drops them (iptables'); to let them in, run with --port "
                   "19999 and, as root: iptables -I INPUT -p udp --sport 9999 --dport 19999 -j "
                   "ACCEPT",
                   "another interface: the search left by eth0, so boards on eth1 "
                   "(198.18.1.0/24) did not hear it: try --interface eth1",
                   kWire}},
        CauseCase{"NftDropsTheChosenPort",
                  {{kPlain},
                   {kLo},
                   Result<Route>::Ok(Via("lo")),
                   Linux(ReplyVerdict::kDropped, ReplyVerdict::kLetThrough),
                   19999,
                   19999},
                  {"the firewall: boards answer from UDP port 9999 to local port 19999, and this "
                   "host's firewall drops them (nft's); to let them in, as root, in the table and "
                   "chain that drop them (nft list ruleset): nft insert rule inet filter input "
                   "udp sport 9999 udp dport 19999 accept",
                   kWire}},
        // On Windows the rule names the program, whatever its port.
        CauseCase{"WindowsUnknown",
                  {{kPlain},
                   {kLo, kEth0},
                   Result<Route>::Ok(Via("eth0")),
                   Windows(ReplyVerdict::kUnknown, "no rule for this program"),
                   50123,
                   0},
                  {"the firewall: boards answer from UDP port 9999 to local port 50123; a "
                   "firewall on this host may be blocking those replies (no rule for this "
                   "program); to let them in, in an administrator's console: netsh advfirewall "
                   "firewall add rule name=\"Pelinor command line\" dir=in action=allow "
                   "program=\"C:\\Tools\\Pelinor\\pelinor-cli.exe\" protocol=UDP profile=any "
                   "enable=yes",
                   kWire}},
        CauseCase{"WindowsDrops",
                  {{kPlain},
                   {kLo, kEth0},
                   Result<Route>::Ok(Via("eth0")),
                   Windows(ReplyVerdict::kDropped, "a block rule for this program"),
                   50123,
                   0},
                  {"the firewall: boards answer from UDP port 9999 to local port 50123, and this "
                   "host's firewall drops them (a block rule for this program); to let them in, "
                   "in an administrator's console: netsh advfirewall firewall add rule "
                   "name=\"Pelinor command line\" dir=in action=allow "
                   "program=\"C:\\Tools\\Pelinor\\pelinor-cli.exe\" protocol=UDP profile=any "
                   "enable=yes",
                   kWire}}),
    [](const auto& row) { return std::string(row.param.name); });

// The whole message of a search nobody answered, through the command line.
TEST_F(CliTest, NoAnswerNamesTheCausesAndPointsToDoctor) {
  // An unanswered search still exits with success; the causes are advice on stderr.
  EXPECT_EQ(Run({"search", "--seconds", "1"}), cli::kExitSuccess);
  // No --port was given, yet the text must name a real local port, 49152. The match ends early in
  // the second cause, since the table above checks the full wording.
  EXPECT_NE(err.str().find("pelinor-cli: no board answered the search sent to 255.255.255.255, "
                           "UDP port 9999.\npelinor-cli: likely causes, most likely first:\n"
                           "pelinor-cli: 1. the firewall: boards answer from UDP port 9999 to "
                           "local port 49152; a firewall on this host may be blocking those "
                           "replies\npelinor-cli: 2. nothing on the wire"),
            std::string::npos)
      << err.str();
  // The doubled name is right: the message prefix is followed by a closing line that itself begins
  // with the command to type.
  EXPECT_NE(err.str().find("pelinor-cli: pelinor-cli doctor"), std::string::npos);
  // Emptied so that the check below sees what the quiet run writes and nothing from the first run.
  err.str("");
  EXPECT_EQ(Run({"search", "--seconds", "1", "--quiet"}), cli::kExitSuccess);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace pelinor::testing
