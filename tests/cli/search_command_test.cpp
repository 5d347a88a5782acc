#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

class SearchCommandTest : public CliTest {
 protected:
  // Boards of the host's own network, each with an address of its own, so
  // that a search finds nothing to warn about.
  void SetUp() override {
    CliTest::SetUp();
    inventory.ipv4.push_back({"veth0", 0xC6120001, 0xFFFF0000, 0xC612FFFF, true, false, true});
    inventory.names.push_back("veth0");
  }
  void AddBoards(int count) {
    for (int i = 0; i < count; ++i) {
      Board board;
      board.mac = {0x02, 0, 0, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      board.ip = {198, 18, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      board.description = "Board " + std::to_string(i + 1);
      boards.push_back(board);
    }
  }
};

TEST_F(SearchCommandTest, WritesTheLogWithUnixLineEndsAndStopsWhenNothingIsWaiting) {
  AddBoards(2);
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  EXPECT_EQ(out.str(),
            "Using address 0.0.0.0, port 49152 to find remote boards.\n"
            "Response from 127.0.0.2: Board 1\n"
            "    Mac addr: 02:00:00:00:00:00\n"
            "    Mask = 255:255:255: 0\n"
            "Response from 127.0.0.2: Board 2\n"
            "    Mac addr: 02:00:00:00:00:01\n"
            "    Mask = 255:255:255: 0\n"
            "Search Complete\n");
  // Search on the first tick, "Search Complete" on the fiftieth, and then
  // nothing is waiting: done at once.
  EXPECT_EQ(clock.sleeps, 49);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceStart(), 4.9);
  EXPECT_EQ(SentOfType(type_byte::kIdentify), 1);
  EXPECT_EQ(endpoint.sent[0].address, kLimitedBroadcast);
  EXPECT_EQ(endpoint.sent[0].port, kBoardPort);
}

TEST_F(SearchCommandTest, RawKeepsTheBytesAsHeld) {
  AddBoards(1);
  boards[0].description = "Caf\xe9";
  EXPECT_EQ(Run({"search", "--raw"}), cli::kExitSuccess);
  EXPECT_EQ(out.str(),
            "Using address 0.0.0.0, port 49152 to find remote boards.\r\n"
            "Response from 127.0.0.2: Caf\xe9\r\n"
            "    Mac addr: 02:00:00:00:00:00\r\n"
            "    Mask = 255:255:255: 0\r\n"
            "Search Complete\r\n");
}

TEST_F(SearchCommandTest, JsonInsteadOfTheLog) {
  AddBoards(3);
  EXPECT_EQ(Run({"search", "--json"}), cli::kExitSuccess);
  const auto parsed = nlohmann::json::parse(out.str());
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[2]["description"], "Board 3");
  EXPECT_EQ(err.str(), "");
}

TEST_F(SearchCommandTest, WhatIsWaitingAtSearchCompleteIsTakenAtOnceBelowIt) {
  AddBoards(1);
  // Two late replies waiting on the fiftieth tick: one is its datagram, the
  // other is taken right after "Search Complete", without another tick.
  clock.onSleep = [this] {
    if (clock.sleeps != 49) return;
    endpoint.incoming.push_back(Incoming(boards[0].Reply(), "127.0.0.8"));
    endpoint.incoming.push_back(Incoming(boards[0].Reply(), "127.0.0.9"));
  };
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  const std::string log = out.str();
  EXPECT_LT(log.find("Response from 127.0.0.8"), log.find("Search Complete"));
  EXPECT_LT(log.find("Search Complete"), log.find("Response from 127.0.0.9"));
  EXPECT_EQ(clock.sleeps, 49);
}

TEST_F(SearchCommandTest, ADroppedDatagramIsNotAnEmptyQueue) {
  AddBoards(1);
  // On the tick after "Search Complete" an over-long datagram (dropped whole)
  // waits in front of a late reply; with --fast the same on the first tick.
  const std::vector<std::uint8_t> overLong(kMaxDatagramSize + 1, 0);
  for (const bool fast : {false, true}) {
    out.str("");
    clock.now = {};
    clock.sleeps = 0;
    const int lateTick = fast ? 0 : 49;
    clock.onSleep = [&] {
      if (clock.sleeps != lateTick) return;
      endpoint.incoming.push_back(Incoming(overLong));
      endpoint.incoming.push_back(Incoming(boards[0].Reply(), "127.0.0.9"));
    };
    if (fast) {
      endpoint.incoming.push_back(Incoming(overLong));
      endpoint.incoming.push_back(Incoming(boards[0].Reply(), "127.0.0.9"));
    }
    std::vector<std::string> args{"search"};
    if (fast) args.push_back("--fast");
    EXPECT_EQ(Run(args), cli::kExitSuccess);
    const std::string log = out.str();
    ASSERT_NE(log.find("Response from 127.0.0.9"), std::string::npos) << "fast=" << fast;
    if (fast) {
      EXPECT_LT(log.find("Response from 127.0.0.9"), log.find("Search Complete"));
    }
  }
}

TEST_F(SearchCommandTest, NoAnswerSaysWhereTheRequestWentAndStillSucceeds) {
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  EXPECT_NE(err.str().find("no board answered the search sent to 255.255.255.255, UDP port 9999"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("to local port 49152; a firewall on this host may be blocking"),
            std::string::npos)
      << err.str();
}

TEST_F(SearchCommandTest, NoAnswerNamesTheInterfacesUsed) {
  EXPECT_EQ(Run({"search", "--interface", "lo"}), cli::kExitSuccess);
  EXPECT_NE(err.str().find("sent to lo (127.255.255.255)"), std::string::npos) << err.str();
}

TEST_F(SearchCommandTest, NoSocketIsAFailureNotAnEmptyNetwork) {
  endpoint.createSucceeds = false;
  EXPECT_EQ(Run({"search", "--json"}), cli::kExitFailure);
  EXPECT_EQ(err.str(), "pelinor-cli: could not open a UDP socket; nothing was sent\n");
  EXPECT_EQ(clock.sleeps, 0);  // no five seconds spent waiting for nothing
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d"}), cli::kExitFailure);
}

TEST_F(SearchCommandTest, ExpectCountsDistinctBoards) {
  AddBoards(2);
  boards.push_back(boards[0]);  // one board answering twice is still one board
  EXPECT_EQ(Run({"search", "--expect", "2"}), cli::kExitSuccess);
  EXPECT_EQ(Run({"search", "--expect", "3"}), cli::kExitFailure);
  EXPECT_NE(err.str().find("expected at least 3 boards, 2 answered"), std::string::npos);
}

TEST_F(SearchCommandTest, ExpectWithNoAnswerFails) {
  EXPECT_EQ(Run({"search", "--expect", "1"}), cli::kExitFailure);
  EXPECT_NE(err.str().find("no board answered"), std::string::npos);
}

TEST_F(SearchCommandTest, VerboseTellsEveryDatagramAndTheReceiveBuffer) {
  AddBoards(1);
  EXPECT_EQ(Run({"search", "--verbose", "--json"}), cli::kExitSuccess);
  EXPECT_EQ(err.str(),
            "pelinor-cli: receive buffer 0 bytes\n"
            "pelinor-cli: sent IdentifyRequest (24 bytes) to 255.255.255.255:9999\n"
            "pelinor-cli: received IdentityReply (187 bytes) from 127.0.0.2:9999\n");
}

// 300 replies waiting at once: the fast loop logs all of them before the
// second tick, and "Search Complete" still comes with the fiftieth.
TEST_F(SearchCommandTest, FastTakesEveryWaitingReplyBeforeTheNextTick) {
  AddBoards(300);
  std::map<long, std::string> beforeTick;  // the output while waiting within tick k + 1
  clock.onSleep = [&] {
    beforeTick[static_cast<long>(clock.now.time_since_epoch() / std::chrono::milliseconds(100))] =
        out.str();
  };
  EXPECT_EQ(Run({"search", "--fast"}), cli::kExitSuccess);

  ASSERT_EQ(beforeTick.rbegin()->first, 49);  // the fiftieth tick, at 4.9 s, ends it
  EXPECT_EQ(Count(beforeTick[0], "Response from"), 300u);
  EXPECT_EQ(Count(beforeTick[49], "Search Complete"), 0u);
  EXPECT_EQ(Count(out.str(), "Search Complete"), 1u);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceStart(), 4.9);
}

TEST_F(SearchCommandTest, WithoutFastOneReplyATickAndTheSameBytes) {
  AddBoards(300);
  std::vector<std::string> afterTick;
  clock.onSleep = [&] { afterTick.push_back(out.str()); };
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  const std::string slowLog = out.str();

  ASSERT_EQ(afterTick.size(), 49u);
  EXPECT_EQ(Count(afterTick[0], "Response from"), 1u);
  EXPECT_EQ(Count(afterTick[48], "Response from"), 49u);
  EXPECT_EQ(Count(afterTick[48], "Search Complete"), 0u);
  // The fiftieth tick's reply, "Search Complete", then the other 250 at once.
  EXPECT_EQ(Count(slowLog.substr(0, slowLog.find("Search Complete")), "Response from"), 50u);
  EXPECT_EQ(Count(slowLog, "Response from"), 300u);

  // The same log as with --fast, only the lines' timing differs.
  out.str("");
  clock.now = {};
  clock.sleeps = 0;
  clock.onSleep = nullptr;
  EXPECT_EQ(Run({"search", "--fast"}), cli::kExitSuccess);
  const std::string fastLog = out.str();
  const auto withoutComplete = [](std::string log) {
    return log.erase(log.find("Search Complete\n"), 16);
  };
  EXPECT_EQ(withoutComplete(fastLog), withoutComplete(slowLog));
}

}  // namespace
}  // namespace pelinor::testing
