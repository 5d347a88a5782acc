#include <gtest/gtest.h>

#include <cstdio>

#include "tests/exchange/exchange_fixture.h"

namespace pelinor::testing {
namespace {

using SearchTest = ExchangeTest;

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    ++count;
  }
  return count;
}

TEST_F(SearchTest, FirstTickSearchesAndCountsDownInTheSameTick) {
  exchange.Tick();
  EXPECT_EQ(exchange.LogText(), kUsingLine);
  EXPECT_EQ(exchange.SearchCountdown(), 49);
  ASSERT_EQ(endpoint.sent.size(), 1u);
  EXPECT_EQ(endpoint.sent[0].bytes, EncodeIdentifyRequest("bench1"));
  EXPECT_EQ(endpoint.sent[0].port, 9999);
  EXPECT_EQ(endpoint.sent[0].address, kLimitedBroadcast);
  EXPECT_TRUE(endpoint.sent[0].broadcastAllowed);
  EXPECT_EQ(hooks.refreshes, 1);

  Ticks(48);
  EXPECT_EQ(exchange.LogText(), kUsingLine);
  exchange.Tick();  // the 50th tick counted from the first one
  EXPECT_EQ(exchange.LogText(), std::string(kUsingLine) + "Search Complete\r\n");
  EXPECT_EQ(hooks.refreshes, 2);
  EXPECT_EQ(exchange.SearchCountdown(), 0);

  Ticks(100);
  EXPECT_EQ(Count(exchange.LogText(), "Search Complete"), 1);
  EXPECT_EQ(endpoint.sent.size(), 1u) << "only the first tick searches by itself";
}

TEST_F(SearchTest, SearchDuringASearchRestartsTheCountdown) {
  Ticks(1);
  Arrive(BoardReply{}.Bytes());
  Ticks(10);
  ASSERT_EQ(exchange.BoardTable().size(), 1u);

  exchange.Search();
  EXPECT_EQ(exchange.LogText(), kUsingLine);
  EXPECT_TRUE(exchange.BoardTable().empty());
  EXPECT_EQ(exchange.SearchCountdown(), 50);
  Ticks(49);
  EXPECT_EQ(Count(exchange.LogText(), "Search Complete"), 0);
  Ticks(1);
  EXPECT_EQ(Count(exchange.LogText(), "Search Complete"), 1);
  Ticks(60);
  EXPECT_EQ(Count(exchange.LogText(), "Search Complete"), 1);
}

TEST_F(SearchTest, EndpointIsCreatedOnceAndKeepsItsPort) {
  Ticks(1);
  exchange.Search();
  exchange.Search();
  EXPECT_EQ(endpoint.createCalls, 1);
  EXPECT_EQ(exchange.LogText(), kUsingLine);
  EXPECT_EQ(endpoint.sent.size(), 3u);
}

TEST_F(SearchTest, FailedEndpointIsNeverCreatedAgain) {
  endpoint.createSucceeds = false;
  Ticks(1);
  EXPECT_EQ(exchange.LogText(), "Using address , port 0 to find remote boards.\r\n");
  exchange.Search();
  EXPECT_EQ(endpoint.createCalls, 1);
  Ticks(50);
  EXPECT_EQ(exchange.LogText(),
            "Using address , port 0 to find remote boards.\r\nSearch Complete\r\n");
  EXPECT_TRUE(exchange.BoardTable().empty());
}

TEST_F(SearchTest, MissingHostNameSendsThePrefixAlone) {
  system.hostName.reset();
  Ticks(1);
  ASSERT_EQ(endpoint.sent.size(), 1u);
  EXPECT_EQ(endpoint.sent[0].bytes.size(), 18u);
}

TEST_F(SearchTest, WouldBlockIsRetriedEveryHundredMilliseconds) {
  endpoint.sendFailures = {SocketError::WouldBlock, SocketError::WouldBlock};
  Ticks(1);
  EXPECT_EQ(endpoint.sent.size(), 3u);
  EXPECT_EQ(system.sleeps, (std::vector<int>{100, 100}));
}

TEST_F(SearchTest, OtherSendErrorIsDroppedSilently) {
  endpoint.sendFailures = {SocketError::Other};
  Ticks(1);
  EXPECT_EQ(endpoint.sent.size(), 1u);
  EXPECT_TRUE(system.sleeps.empty());
  EXPECT_EQ(exchange.LogText(), kUsingLine);
}

TEST_F(SearchTest, OneDatagramPerTickAndDuplicatesKept) {
  Ticks(1);
  Arrive(BoardReply{}.Bytes(), "127.0.0.2");
  Arrive(BoardReply{}.Bytes(), "127.0.0.2");
  exchange.Tick();
  EXPECT_EQ(exchange.BoardTable().size(), 1u);
  EXPECT_EQ(endpoint.incoming.size(), 1u);
  exchange.Tick();
  EXPECT_EQ(exchange.BoardTable().size(), 2u);
  EXPECT_EQ(Count(exchange.LogText(), "Response from 127.0.0.2: Lab bench\r\n"), 2);
}

TEST_F(SearchTest, RepliesAfterSearchCompleteAreStillLogged) {
  Ticks(50);
  Arrive(BoardReply{}.Bytes());
  exchange.Tick();
  EXPECT_EQ(exchange.LogText(),
            std::string(kUsingLine) + "Search Complete\r\n" +
                "Response from 127.0.0.2: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                "    Mask = 255:255:255: 0\r\n");
  EXPECT_EQ(exchange.BoardTable().size(), 1u);
}

// A front end that keeps what it showed may append while the generation
// stands: within one the log only grows; a search or a copy back starts anew.
TEST_F(SearchTest, TicksReportWhatTheyTookAndTheLogCountsItsGenerations) {
  const auto before = exchange.LogGeneration();
  EXPECT_FALSE(exchange.Tick());  // the first tick's own search; nothing waits yet
  const auto searched = exchange.LogGeneration();
  EXPECT_NE(searched, before);

  Arrive(BoardReply{}.Bytes());
  const std::string shown = exchange.LogText();
  struct Answers final : ExchangeListener {
    int count = 0;
    void OnEvent(const ExchangeEvent& event) override {
      count += std::holds_alternative<BoardAnswered>(event) ? 1 : 0;
    }
  } answers;
  exchange.AddListener(answers);
  ASSERT_TRUE(exchange.Tick());
  EXPECT_EQ(answers.count, 1);
  exchange.RemoveListener(answers);
  EXPECT_EQ(exchange.LogText().compare(0, shown.size(), shown), 0);
  Ticks(49);  // up to "Search Complete"
  EXPECT_EQ(exchange.LogGeneration(), searched);

  exchange.SetLogText(exchange.LogText());  // even the same text may have been edited
  const auto copiedBack = exchange.LogGeneration();
  EXPECT_NE(copiedBack, searched);
  exchange.Search();
  EXPECT_NE(exchange.LogGeneration(), copiedBack);
  EXPECT_NE(exchange.LogGeneration(), searched);
}

// Each mask octet is a decimal right-aligned in two places: every value in
// every position, against printf's "%2d" as the oracle.
TEST_F(SearchTest, MaskLineHoldsEveryOctetAsPrintfWritesIt) {
  Ticks(1);
  std::string expected = kUsingLine;
  for (int value = 0; value < 256; ++value) {
    BoardReply reply;
    const auto octet = static_cast<std::uint8_t>(value);
    const auto other = static_cast<std::uint8_t>(255 - value);
    reply.mask = {octet, other, static_cast<std::uint8_t>(value / 3), octet};
    Arrive(reply.Bytes(), "127.0.0.3");
    ASSERT_TRUE(exchange.TakeDatagram());
    char mask[64];
    std::snprintf(mask, sizeof mask, "    Mask = %2d:%2d:%2d:%2d\r\n", reply.mask[0], reply.mask[1],
                  reply.mask[2], reply.mask[3]);
    expected +=
        std::string("Response from 127.0.0.3: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n") +
        mask;
  }
  EXPECT_EQ(exchange.LogText(), expected);
}

// A front end that writes the log itself learns from each event which bytes
// the board chose, wherever they sit and whatever they hold.
TEST_F(SearchTest, EventsCarryTheBoardsBytesAndWhereTheyCameFrom) {
  Ticks(1);
  BoardReply forged;
  forged.description = "x\r\nResponse from 127.0.0.2: Lab bench\x1b[2J";
  Arrive(forged.Bytes(), "198.18.0.7");
  Arrive(EncodeMacReply(DatagramKind::ConfigureAck, forged.mac));
  Arrive({0x02});
  struct Seen final : ExchangeListener {
    std::vector<std::string> texts;
    std::vector<DatagramOrigin> origins;
    std::vector<std::size_t> kinds;
    void OnEvent(const ExchangeEvent& event) override {
      kinds.push_back(event.index());
      if (const auto* answered = std::get_if<BoardAnswered>(&event)) {
        texts.emplace_back(answered->record.DescriptionView());
        origins.push_back(answered->from);
      }
    }
  } seen;
  exchange.AddListener(seen);

  const std::size_t before = exchange.LogText().size();
  ASSERT_TRUE(exchange.TakeDatagram());
  ASSERT_EQ(seen.texts, std::vector<std::string>{forged.description});
  EXPECT_EQ(seen.origins[0].address, "198.18.0.7");
  EXPECT_EQ(seen.origins[0].length, 187u);
  EXPECT_EQ(exchange.LogText().substr(before),
            "Response from 198.18.0.7: " + forged.description +
                "\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n    Mask = 255:255:255: 0\r\n");

  const std::size_t beforeAck = exchange.LogText().size();
  ASSERT_TRUE(exchange.TakeDatagram());
  EXPECT_GT(exchange.LogText().size(), beforeAck);
  const std::size_t beforeOther = exchange.LogText().size();
  ASSERT_TRUE(exchange.TakeDatagram());
  EXPECT_EQ(exchange.LogText().size(), beforeOther);
  EXPECT_FALSE(exchange.TakeDatagram());
  EXPECT_EQ(seen.kinds, (std::vector<std::size_t>{
                            ExchangeEvent(BoardAnswered{exchange.BoardTable()[0], 0, {}}).index(),
                            ExchangeEvent(BoardReconfigured{}).index(),
                            ExchangeEvent(DatagramIgnored{}).index()}));
  EXPECT_EQ(seen.texts.size(), 1u);  // the acknowledgement holds nothing the board wrote
  EXPECT_EQ(endpoint.incoming.size(), 0u);
}

struct ReplyCase {
  const char* name;
  std::vector<std::uint8_t> datagram;
  std::string lines;  // what one tick appends to the log
  bool addsRecord;
};

std::vector<std::uint8_t> DhcpBoard() {
  BoardReply reply;
  reply.ip = {0, 0, 0, 0};
  reply.mask = {255, 255, 0, 0};
  return reply.Bytes();
}

std::vector<std::uint8_t> FullDescriptionBoard() {
  BoardReply reply;
  reply.description = std::string(80, 'D');
  return reply.Bytes();
}

std::string NameOfCase(const ::testing::TestParamInfo<ReplyCase>& testInfo) {
  return testInfo.param.name;
}

class ReplyLinesTest : public ExchangeTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyLinesTest, LogsExactlyTheseLines) {
  Ticks(1);
  const int refreshesBefore = hooks.refreshes;
  Arrive(GetParam().datagram, "127.0.0.3");
  exchange.Tick();
  EXPECT_EQ(exchange.LogText(), kUsingLine + GetParam().lines);
  EXPECT_EQ(exchange.BoardTable().size(), GetParam().addsRecord ? 1u : 0u);
  EXPECT_EQ(hooks.refreshes - refreshesBefore, GetParam().lines.empty() ? 0 : 1);
  EXPECT_EQ(exchange.SearchCountdown(), 48) << "the countdown steps whatever arrived";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplyLinesTest,
    ::testing::Values(
        ReplyCase{"Manual", BoardReply{}.Bytes(),
                  "Response from 127.0.0.3: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                  "    Mask = 255:255:255: 0\r\n",
                  true},
        ReplyCase{"Dhcp", DhcpBoard(),
                  "Response from 127.0.0.3: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                  "    (Using DHCP)\r\n",
                  true},
        ReplyCase{
            "DescriptionFillsItsField", FullDescriptionBoard(),
            "Response from 127.0.0.3: " + std::string(80, 'D') +
                "127.0.0.3\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n    Mask = 255:255:255: 0\r\n",
            true},
        ReplyCase{"AckMacUnchanged",
                  {0x01, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "MAC is unchanged addr: 00:0a:1b:2d:3e:4f\r\n",
                  false},
        ReplyCase{"AckMacChanged",
                  {0x81, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "new MAC is 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "   (Board will reset with new parameters)\r\n",
                  false},
        ReplyCase{"BadMac",
                  {0x03, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "Bad MAC addr for Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n \r\n",
                  false},
        ReplyCase{"ShortAck",
                  {0x01},
                  "Board at MAC addr: 00:00:00:00:00:00 reconfigured\r\n"
                  "MAC is unchanged addr: 00:00:00:00:00:00\r\n",
                  false},
        ReplyCase{"TypeTwo", {0x02, 1, 2, 3}, "", false}, ReplyCase{"Empty", {}, "", false},
        ReplyCase{"TooLong", std::vector<std::uint8_t>(1501, 0), "", false}),
    NameOfCase);

}  // namespace
}  // namespace pelinor::testing

namespace pelinor::testing {
namespace {

// A reserve changes where the table and the log keep their bytes, never
// what they hold: each search still starts both empty.
TEST_F(SearchTest, ReservedStorageIsTakenAtEachSearchAndStartsEmpty) {
  exchange.SetSearchReserve({64, 8192});
  exchange.Tick();
  EXPECT_TRUE(exchange.BoardTable().empty());
  EXPECT_GE(exchange.BoardTable().capacity(), 64u);
  EXPECT_GE(exchange.LogText().capacity(), 8192u);
  EXPECT_EQ(exchange.LogText(), kUsingLine);
  Arrive(BoardReply{}.Bytes());
  exchange.Tick();
  exchange.Search();
  EXPECT_TRUE(exchange.BoardTable().empty());
  EXPECT_GE(exchange.BoardTable().capacity(), 64u);
  EXPECT_EQ(exchange.LogText(), kUsingLine);
}

// A front end that prints from the events asks for no log text: the events
// and the table are the same, the text stays empty.
TEST_F(SearchTest, WithoutLogTextTheEventsAndTheTableAreTheSame) {
  struct Count final : ExchangeListener {
    int events = 0;
    void OnEvent(const ExchangeEvent&) override { ++events; }
  } seen;
  exchange.AddListener(seen);
  exchange.SetLogTextKept(false);
  exchange.Tick();
  Arrive(BoardReply{}.Bytes());
  exchange.Tick();
  EXPECT_EQ(seen.events, 2);  // the search started, the board answered
  EXPECT_EQ(exchange.BoardTable().size(), 1u);
  EXPECT_TRUE(exchange.LogText().empty());
  exchange.RemoveListener(seen);
}

}  // namespace
}  // namespace pelinor::testing
