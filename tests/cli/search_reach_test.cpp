/*
 * Runs whole search and configure commands against simulated boards, with a clock and an endpoint
 * the tests control, and checks when a search ends, where requests go, how conflicts are shown and
 * which of two boards with one MAC is configured. The clock, the endpoint and both output streams
 * keep their state from one Run to the next within a test. A test that runs twice therefore clears
 * what its later checks read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

class SearchReachTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // The tests count on three boards with MACs ending in 01, 02 and 03, the first of them at
    // 198.18.0.1.
    ThreeBoardsOnAHostNetwork();
  }
};

// The replies are there a few milliseconds after the request: with --fast
// the search ends at the first look after the last of them, not at 5 s.
TEST_F(SearchReachTest, FastExpectEndsAsSoonAsTheBoardsAnswered) {
  // The boards are copied and then removed, so that nothing answers the request itself and the
  // replies come only from the hook below.
  const auto replies = boards;
  boards.clear();
  // All three replies arrive during the third sleep, which the message reports as 0.003 s. The
  // limit of 4 ms leaves room for one more look at the queue, far less than a tick.
  clock.onSleep = [&] {
    if (clock.sleeps == 3) {
      for (const Board& board : replies) endpoint.incoming.push_back(Incoming(board.Reply()));
    }
  };
  EXPECT_EQ(Run({"search", "--fast", "--expect", "3"}), cli::kExitSuccess) << err.str();
  EXPECT_LE(clock.SinceStart(), std::chrono::milliseconds(4));
  EXPECT_EQ(out.str().find("Search Complete"), std::string::npos);
  EXPECT_NE(out.str().find("Mac addr: 02:00:00:00:00:03"), std::string::npos);
  EXPECT_NE(err.str().find("pelinor-cli: stopped early: all 3 expected boards answered within "
                           "0.003 s\n"),
            std::string::npos)
      << err.str();
}

TEST_F(SearchReachTest, WithoutFastOrWithTooFewBoardsTheSearchRunsItsFiftyTicks) {
  EXPECT_EQ(Run({"search", "--expect", "3"}), cli::kExitSuccess);
  EXPECT_NE(out.str().find("Search Complete"), std::string::npos);
  // Ticks are 100 ms apart and the first comes at 0, so the fiftieth is at 49 x 100 = 4900 ms.
  // Three boards were enough here, but without --fast that does not end the search.
  EXPECT_GE(clock.SinceStart(), std::chrono::milliseconds(4900));  // the fiftieth tick

  // Without this the "Search Complete" of the first run would satisfy the check on the second.
  out.str("");
  clock.now = {};
  EXPECT_EQ(Run({"search", "--fast", "--expect", "4"}), cli::kExitFailure);
  EXPECT_NE(out.str().find("Search Complete"), std::string::npos);
  EXPECT_NE(err.str().find("expected at least 4 boards, 3 answered"), std::string::npos);
}

// --to adds addresses beyond a router to the broadcast, on the one endpoint.
TEST_F(SearchReachTest, ToSendsEveryRequestAlsoThere) {
  EXPECT_EQ(Run({"search", "--to", "198.19.7.255", "--to", "198.19.8.20", "--to", "198.19.7.255",
                 "--json"}),
            cli::kExitSuccess);
  std::vector<std::uint32_t> addresses;
  for (const auto& sent : endpoint.sent) addresses.push_back(sent.address);
  EXPECT_EQ(addresses, (std::vector<std::uint32_t>{kLimitedBroadcast, 0xC61307FF, 0xC6130814}));
  EXPECT_EQ(endpoint.createCalls, 1);
}

// Three octets, an octet above 255, a well-formed address that names no host, and an empty text.
// The errors are cleared in each round so that the message found belongs to that address, while
// the check for sent datagrams covers all four rounds.
TEST_F(SearchReachTest, ABadToAddressSendsNothing) {
  for (const char* bad : {"198.19.7", "198.19.7.256", "0.0.0.0", ""}) {
    err.str("");
    EXPECT_EQ(Run({"search", "--to", bad}), cli::kExitUsage) << bad;
    EXPECT_NE(err.str().find("--to \""), std::string::npos) << err.str();
  }
  EXPECT_TRUE(endpoint.sent.empty());
}

// The flags go into the objects and rows, which keep their shape.
TEST_F(SearchReachTest, ConflictsAreExtraFieldsOfJsonAndCsv) {
  boards[2].ip = boards[0].ip;
  boards[1].mask = {255, 0, 255, 0};
  EXPECT_EQ(Run({"search", "--json"}), cli::kExitSuccess);
  const auto table = nlohmann::json::parse(out.str());
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0]["conflicts"], nlohmann::json::parse(R"(["duplicate-ip"])"));
  EXPECT_EQ(table[1]["conflicts"], nlohmann::json::parse(R"(["mask-not-contiguous"])"));
  EXPECT_EQ(table[0]["ip"], "198.18.0.1");
  // The warning goes to the error stream, which keeps the output parseable as JSON.
  EXPECT_NE(err.str().find("pelinor-cli: IP address 198.18.0.1 is used by 2 boards: "
                           "02:00:00:00:00:01, 02:00:00:00:00:03\n"),
            std::string::npos)
      << err.str();

  out.str("");
  EXPECT_EQ(Run({"search", "--csv"}), cli::kExitSuccess);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1),
            "mac,sender,description,ip,mask,gateway,dhcp,octet6,conflicts\r\n");
  // The flag follows dhcp and octet6 as the last cell, so the eight columns before it keep their
  // places.
  EXPECT_NE(out.str().find(",false,66,duplicate-ip\r\n"), std::string::npos) << out.str();
}

// Two boards with one MAC and different settings: configure will not guess.
class AmbiguousMacTest : public SearchReachTest {
 protected:
  // The base has to run first, since the twin is a copy of boards[0]. It keeps the MAC and differs
  // in address and sender.
  void SetUp() override {
    SearchReachTest::SetUp();
    Board twin = boards[0];
    twin.ip = {198, 18, 0, 77};
    twin.sender = "127.0.0.9";
    boards.push_back(twin);
    BoardsTakeRequests();
  }
};

TEST_F(AmbiguousMacTest, ConfigureRefusesWithoutSender) {
  EXPECT_EQ(Run({"configure", "--mac", "02:00:00:00:00:01", "--ip", "198.18.0.50"}),
            cli::kExitFailure);
  // Only configure requests are counted: the search that finds both answers has to go out before
  // the command can refuse.
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("pelinor-cli: MAC 02:00:00:00:00:01 answered from 127.0.0.2, 127.0.0.9 "
                           "with different settings; name the one meant with --sender (in a plan: "
                           "its sender column); nothing was sent\n"),
            std::string::npos)
      << err.str();
}

// The request goes to that sender alone, and --verify looks there, so the
// twin's old settings cannot make it fail.
TEST_F(AmbiguousMacTest, SenderChoosesTheBoardAndVerifyLooksThere) {
  EXPECT_EQ(Run({"configure", "--mac", "02:00:00:00:00:01", "--sender", "127.0.0.9", "--ip",
                 "198.18.0.50", "--verify"}),
            cli::kExitSuccess)
      << err.str();
  const auto requests = SentOfTypeBytes(type_byte::kConfigure);
  ASSERT_EQ(requests.size(), 1u);
  // Byte 0 is the type, so the record starts at 1.
  EXPECT_EQ(requests[0][1 + record_offset::kIpAddress], 50);  // the last octet comes first
  // Search requests go elsewhere, so only configure requests are held to 127.0.0.9.
  for (const auto& sent : endpoint.sent) {
    if (sent.bytes[0] == type_byte::kConfigure) {
      EXPECT_EQ(sent.address, 0x7F000009u);
    }
  }
  // The other board with this MAC keeps its old address.
  EXPECT_EQ(DottedText(boards[0].Record().IpAddress()), "198.18.0.1");
  EXPECT_NE(out.str().find("Verified: board 02:00:00:00:00:01 shows IP address 198.18.0.50"),
            std::string::npos);

  err.str("");
  // No board answers from 127.0.0.5. The command fails and lists the senders that did answer, and
  // does not fall back to one of them.
  EXPECT_EQ(Run({"configure", "--mac", "02:00:00:00:00:01", "--sender", "127.0.0.5", "--dhcp"}),
            cli::kExitFailure);
  EXPECT_NE(err.str().find("did not answer from 127.0.0.5 but from 127.0.0.2, 127.0.0.9"),
            std::string::npos);
}

}  // namespace
}  // namespace pelinor::testing
