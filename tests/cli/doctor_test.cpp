/*
 * Checks how the doctor command turns the answers of several searches into boards, advice and
 * ready-made commands. The first tests work on reports made by hand: HostWith lays out one fixed
 * host of three interfaces, gives each search its answers, then runs FindBoards and DoctorVerdict
 * on the result, in that order. The DoctorCommand tests run the whole command on the fixture's
 * fake endpoint instead, where boards reply only to a request sent to 198.18.1.255. Both kinds
 * take their interfaces from Link, so the expected advice does not depend on the networks of the
 * machine running the tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/commands/doctor_findings.h"

namespace pelinor::testing {
namespace {

constexpr std::uint32_t kMask24 = 0xFFFFFF00;

HostInterface Link(const char* name, std::uint32_t address, bool loopback = false) {
  HostInterface link;
  link.name = name;
  link.up = true;
  link.state = LinkState::kUp;
  link.loopback = loopback;
  link.broadcastCapable = !loopback;
  link.kind = loopback ? InterfaceKind::kLoopback : InterfaceKind::kEthernet;
  link.ipv4.push_back({address, loopback ? 0xFF000000 : kMask24, 0});
  return link;
}

// What one board said: its MAC's last byte, its address, gateway and sender.
struct Said {
  std::uint8_t mac;
  std::uint32_t ip;
  std::string sender;
  std::uint32_t gateway = 0;
  // Seconds from request to answer. The default is far below the 1 s search, so a case that leaves
  // it alone gets no advice about slow answers.
  double delay = 0.001;
};

// The mask is always /24, so a board's network is the first three bytes of its ip. The sender is
// set apart from ip because some cases need datagrams that come from another address than the one
// the board reports.
cli::DoctorAnswer AnswerOf(const Said& said) {
  BoardRecord record;
  record.SetMac({0x02, 0, 0, 0, 0x0c, said.mac});
  record.SetIpAddress(said.ip);
  record.SetNetMask(kMask24);
  record.SetGateway(said.gateway);
  record.SetSenderAddress(said.sender);
  return {record, said.delay};
}

// A host with lo, eth0 (198.18.0.1/24, where the broadcast goes) and
// eth1 (198.18.1.1/24), and its four searches with the answers given.
cli::DoctorReport HostWith(const std::vector<Said>& plain, const std::vector<Said>& lo,
                           const std::vector<Said>& eth0, const std::vector<Said>& eth1,
                           cli::HostSystem system = cli::HostSystem::Linux) {
  cli::DoctorReport report;
  // Tests index this list, so its order must stay: interfaces[2] is eth1.
  for (const HostInterface& link :
       {Link("lo", 0x7F000001, true), Link("eth0", 0xC6120001), Link("eth1", 0xC6120101)}) {
    report.interfaces.push_back({link, ""});
  }
  report.broadcastRoute = Route{2, "eth0", 0xC6120001, 0};
  report.searchSeconds = 1;
  report.system = system;
  const std::pair<const char*, const std::vector<Said>*> searches[] = {
      {"", &plain}, {"lo", &lo}, {"eth0", &eth0}, {"eth1", &eth1}};
  for (const auto& [name, answers] : searches) {
    cli::DoctorSearch search{*name == 0 ? "255.255.255.255" : name, name, *name == 0, {}, {}};
    for (const Said& said : *answers) search.answers.push_back(AnswerOf(said));
    report.answered |= !search.answers.empty();
    report.searches.push_back(std::move(search));
  }
  // The verdict comes last, so that DoctorVerdict gets a report whose boards are already filled
  // in. A test that changes the report afterwards has to call DoctorVerdict again.
  report.boards = cli::FindBoards(report);
  report.verdict = cli::DoctorVerdict(report);
  return report;
}

// 198.18.0.x, 198.18.1.x and the foreign 198.19.200.x
constexpr std::uint32_t Eth0(std::uint8_t host) {
  // The base ends in a zero byte, so the OR just sets the last one: Eth0(11) is 0xC612000B,
  // 198.18.0.11.
  return 0xC6120000 | host;
}
constexpr std::uint32_t Eth1(std::uint8_t host) {
  return 0xC6120100 | host;
}
constexpr std::uint32_t Far(std::uint8_t host) {
  return 0xC613C800 | host;
}

// Each has its own MAC byte, which keeps them separate boards, while one board listed in two
// searches still counts once: kOnEth0 in the plain and the eth0 search gives 1 board.
const Said kOnEth0{1, Eth0(11), "198.18.0.11"};
const Said kOnEth1{2, Eth1(12), "198.18.1.12"};
const Said kAlsoOnEth1{3, Eth1(13), "198.18.1.13"};

// The verdict's lines as text, a command marked "$ ".
std::vector<std::string> Shown(const std::vector<cli::VerdictLine>& verdict) {
  std::vector<std::string> lines;
  for (const cli::VerdictLine& line : verdict)
    lines.push_back((line.command ? "$ " : "") + line.text);
  return lines;
}

// The report already carries the verdict HostWith computed while the case was built; the verdict
// field here holds the lines expected of it, in order.
struct VerdictCase {
  const char* name;
  cli::DoctorReport report;
  std::vector<std::string> verdict;
};

class DoctorVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(DoctorVerdict, SaysWhatFindsTheBoards) {
  EXPECT_EQ(Shown(GetParam().report.verdict), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, DoctorVerdict,
    ::testing::Values(
        VerdictCase{"PlainSearchFindsThem",
                    HostWith({kOnEth0}, {}, {kOnEth0}, {}),
                    {"1 board answered the plain search: pelinor-cli search finds it without "
                     "options"}},
        VerdictCase{"OneOtherInterface",
                    HostWith({}, {}, {}, {kOnEth1, kAlsoOnEth1}),
                    {"2 boards answered on eth1, which the plain search does not use: give "
                     "--interface eth1"}},
        // eth1's search alone would lose eth0's board.
        VerdictCase{"TwoInterfaces",
                    HostWith({kOnEth0}, {}, {kOnEth0}, {kOnEth1}),
                    {"1 board answered on eth1, which the plain search does not use: give "
                     "--all-interfaces"}},
        VerdictCase{"StandIns",
                    HostWith({{1, Eth0(1), "127.0.0.2"}, {2, Eth0(2), "127.0.0.3"}},
                             {{1, Eth0(1), "127.0.0.2"}, {2, Eth0(2), "127.0.0.3"}}, {}, {}),
                    {"2 boards answered the plain search: pelinor-cli search finds them "
                     "without options",
                     "they all answered from loopback addresses: stand-in boards on this host, "
                     "as expected when trying Pelinor without hardware"}},
        VerdictCase{"ForeignBoard",
                    HostWith({}, {}, {}, {{4, Far(7), "198.18.1.2", Far(1)}}),
                    {"1 board answered on eth1, which the plain search does not use: give "
                     "--interface eth1",
                     "1 board outside this host's networks: the configure above brings it in"}},
        VerdictCase{"SlowAnswer",
                    HostWith({{1, Eth0(11), "198.18.0.11", 0, 0.7}}, {}, {kOnEth0}, {}),
                    {"1 board answered the plain search: pelinor-cli search finds it without "
                     "options",
                     "the last answer came after 0.700 s of a 1 s search: give --seconds 2, so "
                     "that slower boards are not missed"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The commands for a board outside: an address of the network it answered
// on that neither this host nor any board that answered holds (nor a
// board's sender or gateway), and one of the board's network for the host.
TEST(DoctorBoards, OutsideGetsCommandsThatLeaveTakenAddressesAlone) {
  const Said far{4, Far(7), "198.18.1.2", Far(1)};
  // This board's gateway lies in eth1's network and not in its own, so .4 there has to be skipped
  // though nothing answered from it.
  const Said another{5, Far(2), "198.18.1.3", Eth1(4)};
  for (const auto system : {cli::HostSystem::Linux, cli::HostSystem::Windows}) {
    const cli::DoctorReport report = HostWith({}, {}, {}, {far, another}, system);
    ASSERT_EQ(report.boards.size(), 2u);
    const cli::DoctorBoard& first = report.boards[0];
    EXPECT_TRUE(first.outside);
    EXPECT_EQ(first.reach, "--interface eth1");
    EXPECT_EQ(first.answeredOn, "eth1");
    // eth1 holds .1, the senders .2 and .3, a gateway .4.
    EXPECT_EQ(first.configure,
              "pelinor-cli configure --mac 02:00:00:00:0c:04 --ip 198.18.1.5 --mask "
              "255.255.255.0 --interface eth1");
    // The second board gets the next free one, each host address its own.
    EXPECT_EQ(report.boards[1].configureAddress, Eth1(6));
    EXPECT_EQ(first.hostAddress, Far(3));
    // Both commands give the same address; ip takes the mask as a prefix length, netsh in dotted
    // form. With store=active the Windows address lasts until the next boot, as one from ip addr
    // add does.
    EXPECT_EQ(first.hostCommand, system == cli::HostSystem::Linux
                                     ? "ip addr add 198.19.200.3/24 dev eth1"
                                     : "netsh interface ipv4 add address name=\"eth1\" "
                                       "address=198.19.200.3 mask=255.255.255.0 store=active");
    EXPECT_EQ(report.boards[1].hostAddress, Far(4));
  }
}

TEST(DoctorBoards, StandInsAndBoardsInsideGetNoCommand) {
  const cli::DoctorReport report =
      HostWith({{9, Far(7), "127.0.0.2"}, kOnEth0}, {{9, Far(7), "127.0.0.2"}}, {kOnEth0}, {});
  ASSERT_EQ(report.boards.size(), 2u);
  EXPECT_TRUE(report.boards[0].outside);
  EXPECT_TRUE(report.boards[0].standIn);
  EXPECT_EQ(report.boards[0].configure, "");
  EXPECT_FALSE(report.boards[1].outside);
  EXPECT_EQ(report.boards[1].configure, "");
}

TEST(DoctorBoards, FreeAddressLeavesNetworkAndBroadcastAndTakenOnes) {
  EXPECT_EQ(cli::FreeAddress(Eth1(77), kMask24, {Eth1(1), Eth1(2)}), Eth1(3));
  EXPECT_EQ(cli::FreeAddress(Eth1(1), 0xFFFFFFFC, {Eth1(1), Eth1(2)}), std::nullopt);
  EXPECT_EQ(cli::FreeAddress(Eth1(1), 0xFFFFFFFE, {}), std::nullopt);
  EXPECT_EQ(cli::FreeAddress(Eth1(1), 0xFFFFFFFF, {}), std::nullopt);
}

TEST(DoctorVerdictOfNothing, NamesWhatTheHostShows) {
  cli::DoctorReport report = HostWith({}, {}, {}, {}, cli::HostSystem::Windows);
  // eth1 stays up while its carrier is gone, which is what lets the verdict say it is switched on
  // but has no link.
  report.interfaces[2].link.state = LinkState::kNoCarrier;
  WindowsFirewall firewall;
  firewall.program = "C:\\P\\pelinor-cli.exe";
  firewall.verdict = {ReplyVerdict::kDropped, "Public: inbound blocked"};
  report.firewall.windowsFirewall = firewall;
  // The verdict stored by HostWith predates the changes above, so it is computed anew.
  EXPECT_EQ(Shown(cli::DoctorVerdict(report)),
            (std::vector<std::string>{
                "no board answered any of the 4 searches (255.255.255.255, lo, eth0, eth1)",
                "the firewall drops the answers (Public: inbound blocked); to let them in, in an "
                "administrator's console:",
                "$ netsh advfirewall firewall add rule name=\"Pelinor command line\" dir=in "
                "action=allow program=\"C:\\P\\pelinor-cli.exe\" protocol=UDP profile=any "
                "enable=yes",
                "eth1 is switched on but has no link: check its cable",
                "nothing on the wire: check the cable, the switch and the board's power, and "
                "that the board is plugged into a network this host is on"}));
}

// The whole command on the fakes: boards that only a request to eth1's
// directed broadcast reaches; the searches go one after another.
class DoctorCommand : public CliTest {
 protected:
  // CliTest::SetUp is not called; the inventory is replaced whole with the three interfaces
  // HostWith uses, and onSend with this fixture's own rule.
  void SetUp() override {
    inventory = cli::InterfaceInventory{};
    inventory.interfaces = {Link("lo", 0x7F000001, true), Link("eth0", 0xC6120001),
                            Link("eth1", 0xC6120101)};
    // Both lists are derived from the interfaces just set, so the three views of the host agree.
    inventory.ipv4 = Ipv4InterfacesOf(inventory.interfaces);
    inventory.names = InterfaceNamesOf(inventory.interfaces);
    // sent.back() is the request just sent. boards is read at that moment, which lets a test
    // change the list after SetUp.
    endpoint.onSend = [this] {
      const auto& sent = endpoint.sent.back();
      if (sent.address != Eth1(255)) return;
      for (const Board& board : boards) {
        endpoint.incoming.push_back(Incoming(board.Reply(), board.sender));
      }
    };
    for (std::uint8_t i = 1; i <= 2; ++i) {
      Board board;
      board.mac = {0x02, 0, 0, 0, 0x0d, i};
      board.ip = {198, 18, 1, static_cast<std::uint8_t>(10 + i)};
      board.sender = "198.18.1.1" + std::to_string(i);
      boards.push_back(board);
    }
  }
};

TEST_F(DoctorCommand, NamesTheInterfaceAndTheOption) {
  EXPECT_EQ(Run({"doctor"}), cli::kExitSuccess);
  // One search each, one after another: the plain one first.
  std::vector<std::uint32_t> sentTo;
  for (const auto& sent : endpoint.sent) sentTo.push_back(sent.address);
  EXPECT_EQ(sentTo,
            (std::vector<std::uint32_t>{kLimitedBroadcast, 0x7FFFFFFF, Eth0(255), Eth1(255)}));
  const std::string text = out.str();
  EXPECT_NE(text.find("  eth1 (198.18.1.255): 2 boards, 2 answers"), std::string::npos) << text;
  // The text report wraps the verdict and indents the continuation by four spaces; JSON keeps it
  // as one string.
  EXPECT_NE(text.find("Verdict:\n  2 boards answered on eth1, which the plain search does not "
                      "use: give\n    --interface eth1\n"),
            std::string::npos)
      << text;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    EXPECT_LE(end - at, 80u) << text.substr(at, end - at);
    at = end + 1;
  }
}

TEST_F(DoctorCommand, JsonHoldsItAll) {
  EXPECT_EQ(Run({"doctor", "--json", "--to", "198.19.7.255", "--port", "19999"}),
            cli::kExitSuccess);
  const auto json = nlohmann::json::parse(out.str());
  EXPECT_EQ(localPort, 19999);
  EXPECT_EQ(json["chosen_port"], 19999);
  EXPECT_EQ(json["answered"], true);
  ASSERT_EQ(json["searches"].size(), 5u);  // plain, lo, eth0, eth1, --to
  EXPECT_EQ(json["searches"][3]["interface"], "eth1");
  EXPECT_EQ(json["searches"][3]["boards"], 2);
  EXPECT_EQ(json["searches"][4]["name"], "198.19.7.255");
  ASSERT_EQ(json["boards"].size(), 2u);
  EXPECT_EQ(json["boards"][0]["mac"], "02:00:00:00:0d:01");
  EXPECT_EQ(json["boards"][0]["plain_search_reaches"], false);
  EXPECT_EQ(json["boards"][0]["reach"], "--interface eth1");
  EXPECT_EQ(json["interfaces"][2]["name"], "eth1");
  EXPECT_EQ(json["firewall"]["system"], "unknown");
  EXPECT_EQ(json["verdict"][0],
            "2 boards answered on eth1, which the plain search does not use: give --interface "
            "eth1");
}

TEST_F(DoctorCommand, NothingAnsweredIsExitOne) {
  boards.clear();
  EXPECT_EQ(Run({"doctor", "--interface", "eth0"}), cli::kExitFailure);
  // --interface: the plain search and the one named.
  EXPECT_EQ(endpoint.sent.size(), 2u);
  // An interface left out is still listed with the reason, so it cannot be mistaken for one
  // searched in vain.
  EXPECT_NE(out.str().find(", eth1 (not named by --interface)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("no board answered any of the 2 searches"), std::string::npos);
}

}  // namespace
}  // namespace pelinor::testing
