#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/output/results.h"

namespace pelinor::testing {
namespace {

const MacAddress kChosen{0x00, 0x90, 0xe2, 0x1a, 0x2b, 0x3d};
const MacAddress kOther{0x00, 0x90, 0xe2, 0x1a, 0x2b, 0x3e};

class ConfigureCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Board first;  // the same board answered twice: the later entry is chosen
    first.ip = {198, 18, 0, 10};
    first.description = "first answer";
    Board other;
    other.mac = kOther;
    Board last;
    last.ip = {198, 18, 0, 20};
    last.gateway = {198, 18, 0, 1};
    last.octet6 = 0x42;
    last.description = "last answer";
    boards = {first, other, last};
  }

  // The one ConfigureRequest sent, as a record's first 26 bytes.
  BoardRecord SentRecord() const {
    BoardRecord record;
    for (const auto& sent : endpoint.sent) {
      if (sent.bytes.size() == kConfigureRequestSize && sent.bytes[0] == type_byte::kConfigure) {
        std::copy(sent.bytes.begin() + 1, sent.bytes.end(), record.bytes.begin());
      }
    }
    return record;
  }

  static std::vector<std::vector<std::uint8_t>> Ack(const std::vector<std::uint8_t>& request) {
    BoardRecord record;
    std::copy(request.begin() + 1, request.end(), record.bytes.begin());
    const bool changed = record.NewMac() != record.Mac();
    return {MacReply(changed ? 0x81 : 0x01, changed ? record.NewMac() : record.Mac())};
  }
};

struct RequestCase {
  const char* name;
  std::vector<std::string> options;
  std::array<std::uint8_t, 4> ip, mask, gateway;
  MacAddress newMac;
  std::uint8_t reset;
};

class ConfigureRequestTest : public ConfigureCommandTest,
                             public ::testing::WithParamInterface<RequestCase> {};

// The form is filled from the last matching entry as the dialog would be,
// the options change only what they name, and the request carries the rest
// of that record unchanged.
TEST_P(ConfigureRequestTest, SendsTheChosenRecordWithTheOptionsApplied) {
  answer = Ack;
  std::vector<std::string> args{"configure", "--mac", "00:90:E2:1A:2B:3D"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  EXPECT_EQ(Run(args), cli::kExitSuccess) << err.str();

  ASSERT_EQ(SentOfType(type_byte::kConfigure), 1);
  const BoardRecord sent = SentRecord();
  EXPECT_EQ(sent.Mac(), kChosen);
  EXPECT_EQ(sent.Octet6(), 0x42);
  EXPECT_EQ(DottedOctets(sent.IpAddress()), GetParam().ip);
  EXPECT_EQ(DottedOctets(sent.NetMask()), GetParam().mask);
  EXPECT_EQ(DottedOctets(sent.Gateway()), GetParam().gateway);
  EXPECT_EQ(sent.NewMac(), GetParam().newMac);
  EXPECT_EQ(sent.ResetFlag(), GetParam().reset);
}

// --dry-run sends nothing and shows the very bytes the same run then sends,
// and what each field of them says.
TEST_P(ConfigureRequestTest, DryRunShowsTheBytesTheRunSends) {
  answer = Ack;
  std::vector<std::string> args{"configure", "--mac", "00:90:E2:1A:2B:3D"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  std::vector<std::string> dry = args;
  dry.push_back("--dry-run");
  EXPECT_EQ(Run(dry), cli::kExitSuccess) << err.str();
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("pelinor-cli: dry run: the configure request was not sent"),
            std::string::npos);
  const std::string shown = out.str();

  out.str("");
  EXPECT_EQ(Run(args), cli::kExitSuccess) << err.str();
  const auto sent = SentOfTypeBytes(type_byte::kConfigure);
  ASSERT_EQ(sent.size(), 1u);
  std::array<std::uint8_t, kConfigureRequestSize> bytes{};
  std::copy(sent[0].begin(), sent[0].end(), bytes.begin());
  const BoardRecord fields = SentRecord();
  EXPECT_EQ(
      shown,
      "Configure request for board 00:90:e2:1a:2b:3d, not sent (--dry-run):\n" +
          cli::HexBytes(bytes) +
          "\n  type     01 (ConfigureRequest)\n  MAC      00:90:e2:1a:2b:3d\n  octet6   66\n"
          "  IP       " +
          (fields.UsesDhcp() ? std::string("0.0.0.0 (DHCP)") : DottedText(fields.IpAddress())) +
          "\n  mask     " + DottedText(fields.NetMask()) + "\n  gateway  " +
          DottedText(fields.Gateway()) + "\n  new MAC  " + MacText(fields.NewMac()) +
          "\n  reset    " + std::to_string(fields.ResetFlag()) +
          "\n  to       255.255.255.255, UDP port 9999\n");
}

INSTANTIATE_TEST_SUITE_P(
    Options, ConfigureRequestTest,
    ::testing::Values(
        // Nothing to change is not sent unless forced, and then as it was filled.
        RequestCase{"nothing_forced",
                    {"--force"},
                    {198, 18, 0, 20},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    kChosen,
                    0},
        RequestCase{"ip_and_mask",
                    {"--ip", "198.18.1.5", "--mask", "255.255.0.0"},
                    {198, 18, 1, 5},
                    {255, 255, 0, 0},
                    {198, 18, 0, 1},
                    kChosen,
                    0},
        RequestCase{"dialog_octet_texts",
                    {"--ip", " 198.018.+1.5 ", "--gateway", "198.18.1.254"},
                    {198, 18, 1, 5},
                    {255, 255, 255, 0},
                    {198, 18, 1, 254},
                    kChosen,
                    0},
        RequestCase{
            "dhcp", {"--dhcp"}, {0, 0, 0, 0}, {255, 255, 255, 0}, {198, 18, 0, 1}, kChosen, 0},
        RequestCase{"new_mac_and_reset",
                    {"--new-mac", "02:AA:bb:00:00:01", "--reset"},
                    {198, 18, 0, 20},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    {0x02, 0xaa, 0xbb, 0x00, 0x00, 0x01},
                    1}),
    [](const ::testing::TestParamInfo<RequestCase>& row) { return row.param.name; });

TEST_F(ConfigureCommandTest, SearchLogGoesToStderrAndTheAnswerToStdout) {
  answer = Ack;
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5"}),
            cli::kExitSuccess);
  EXPECT_EQ(out.str(),
            "Board at MAC addr: 00:90:e2:1a:2b:3d reconfigured\n"
            "MAC is unchanged addr: 00:90:e2:1a:2b:3d\n");
  EXPECT_NE(err.str().find("Response from 127.0.0.2: last answer\n"), std::string::npos);
  EXPECT_NE(err.str().find("Search Complete\n"), std::string::npos);
}

TEST_F(ConfigureCommandTest, AnAckNamingTheNewMacIsThisBoardsAnswer) {
  answer = Ack;
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--new-mac", "02:00:00:00:00:07"}),
            cli::kExitSuccess);
  EXPECT_EQ(out.str(),
            "Board at MAC addr: 02:00:00:00:00:07 reconfigured\n"
            "new MAC is 02:00:00:00:00:07 reconfigured\n"
            "   (Board will reset with new parameters)\n");
}

TEST_F(ConfigureCommandTest, BadMacReplyFails) {
  answer = [](const std::vector<std::uint8_t>&) {
    return std::vector<std::vector<std::uint8_t>>{MacReply(type_byte::kBadMac, kChosen)};
  };
  EXPECT_EQ(
      Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--new-mac", "01:00:5e:00:00:01", "--force"}),
      cli::kExitFailure);
  EXPECT_EQ(out.str(), "Bad MAC addr for Board at MAC addr: 00:90:e2:1a:2b:3d reconfigured\n \n");
  EXPECT_NE(err.str().find("refused the request"), std::string::npos);
}

// Another board's answer is logged (to stderr) but is not the one awaited.
TEST_F(ConfigureCommandTest, OnlyThatBoardsAnswerCounts) {
  answer = [](const std::vector<std::uint8_t>&) {
    return std::vector<std::vector<std::uint8_t>>{MacReply(type_byte::kConfigure, kOther)};
  };
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--wait", "2"}),
            cli::kExitFailure);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("MAC is unchanged addr: 00:90:e2:1a:2b:3e"), std::string::npos);
  EXPECT_NE(err.str().find("no answer from board 00:90:e2:1a:2b:3d within 2 s"), std::string::npos)
      << err.str();
}

TEST_F(ConfigureCommandTest, NoAnswerWithinTheWaitFails) {
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--wait", "1.5"}),
            cli::kExitFailure);
  EXPECT_NE(err.str().find("no answer from board 00:90:e2:1a:2b:3d within 1.5 s"),
            std::string::npos);
  // The search's 4.9 s, then fifteen ticks of waiting.
  EXPECT_NEAR(clock.SecondsSinceStart(), 4.9 + 1.5, 1e-9);
}

// Where the system counts no drops, a missing answer may be one it dropped.
TEST_F(ConfigureCommandTest, NoAnswerSaysWhatMayHaveBeenLostWhereDropsAreNotCounted) {
  for (const bool counted : {true, false}) {
    SCOPED_TRACE(counted);
    err.str("");
    endpoint.losses.systemKnown = counted;
    EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--wait", "1"}),
              cli::kExitFailure);
    EXPECT_EQ(err.str().find("its answer may have been lost unseen: this system does not count "
                             "the datagrams it drops; a search (pelinor-cli search) shows "
                             "whether the board took the settings") != std::string::npos,
              !counted)
        << err.str();
  }
}

TEST_F(ConfigureCommandTest, NoBoardWithThatMacSendsNothing) {
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:99", "--ip", "198.18.1.5"}),
            cli::kExitFailure);
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("no board with MAC 00:90:e2:1a:2b:99 answered the search; the boards "
                           "that answered: 00:90:e2:1a:2b:3d, 00:90:e2:1a:2b:3e; nothing was sent"),
            std::string::npos)
      << err.str();
}

TEST_F(ConfigureCommandTest, EmptyNetworkSaysNoBoardAnsweredAndSendsNothing) {
  boards.clear();
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d"}), cli::kExitFailure);
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("no board answered the search"), std::string::npos);
}

// A single board: Configure asks no choice, and the MAC must still match.
TEST_F(ConfigureCommandTest, SingleBoardIsConfiguredWithoutAChoice) {
  boards.resize(1);
  answer = Ack;
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.2.2"}),
            cli::kExitSuccess);
  EXPECT_EQ(DottedText(SentRecord().IpAddress()), "198.18.2.2");
}

// --verify searches again: the boards answer that search with `now`.
class VerifyTest : public ConfigureCommandTest {
 protected:
  void ReplyAfterConfigure(const Board& now) {
    answer = [this, now](const std::vector<std::uint8_t>& request) {
      boards = {now};
      return Ack(request);
    };
  }
};

TEST_F(VerifyTest, PassesWhenTheBoardShowsTheNewValues) {
  Board now = boards.back();
  now.ip = {198, 18, 1, 5};
  now.mask = {255, 255, 0, 0};
  ReplyAfterConfigure(now);
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--mask",
                 "255.255.0.0", "--verify"}),
            cli::kExitSuccess)
      << err.str();
  EXPECT_EQ(SentOfType(type_byte::kIdentify), 2);
  EXPECT_NE(out.str().find("Verified: board 00:90:e2:1a:2b:3d shows IP address 198.18.1.5, net "
                           "mask 255.255.0.0"),
            std::string::npos)
      << out.str();
}

TEST_F(VerifyTest, FailsWithTheDifferencesWhenTheBoardKeptItsOldValues) {
  ReplyAfterConfigure(boards.back());
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--mask",
                 "255.255.0.0", "--verify"}),
            cli::kExitFailure);
  EXPECT_NE(err.str().find("IP address is 198.18.0.20, expected 198.18.1.5"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("net mask is 255.255.255.0, expected 255.255.0.0"), std::string::npos);
}

TEST_F(VerifyTest, DhcpStateIsChecked) {
  ReplyAfterConfigure(boards.back());  // still on manual settings
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--dhcp", "--verify"}),
            cli::kExitFailure);
  EXPECT_NE(err.str().find("uses manual settings, expected DHCP"), std::string::npos) << err.str();
}

TEST_F(VerifyTest, FindsTheBoardByItsNewMac) {
  Board now = boards.back();
  now.mac = {0x02, 0, 0, 0, 0, 0x07};
  ReplyAfterConfigure(now);
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--new-mac", "02:00:00:00:00:07",
                 "--verify"}),
            cli::kExitSuccess)
      << err.str();
}

TEST_F(VerifyTest, FailsWhenTheBoardNoLongerAnswers) {
  answer = [this](const std::vector<std::uint8_t>& request) {
    boards.clear();
    return Ack(request);
  };
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--ip", "198.18.1.5", "--verify"}),
            cli::kExitFailure);
  EXPECT_NE(err.str().find("did not answer the second search"), std::string::npos);
}

}  // namespace
}  // namespace pelinor::testing
