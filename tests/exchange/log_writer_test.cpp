// The log text is written from the exchange's events alone: each datagram
// gives one event, and the log writer turns that event into the lines the
// window has always shown.
#include "exchange/log_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exchange/exchange_fixture.h"

namespace pelinor::testing {
namespace {

// Each event as one line of text, with every field a listener is given.
class EventRecorder final : public ExchangeListener {
 public:
  std::vector<std::string> events;

  void OnEvent(const ExchangeEvent& event) override {
    std::visit([this](const auto& e) { events.push_back(Describe(e)); }, event);
  }

 private:
  static std::string From(const DatagramOrigin& from) {
    return std::string(from.address) + ":" + std::to_string(from.port) + " " +
           std::to_string(from.length) + " bytes";
  }
  static std::string Describe(const SearchStarted& e) {
    return "SearchStarted " + std::string(e.address) + ":" + std::to_string(e.port);
  }
  static std::string Describe(const SearchCompleted&) { return "SearchCompleted"; }
  static std::string Describe(const BoardAnswered& e) {
    return "BoardAnswered #" + std::to_string(e.index) + " " + MacText(e.record.Mac()) + " " +
           std::string(e.record.DescriptionView()) + " from " + From(e.from);
  }
  static std::string Describe(const BoardReconfigured& e) {
    return "BoardReconfigured " + MacText(e.mac) + (e.macChanged ? " new MAC" : "") + " from " +
           From(e.from);
  }
  static std::string Describe(const BadMacReported& e) {
    return "BadMacReported " + MacText(e.mac) + " from " + From(e.from);
  }
  static std::string Describe(const DatagramIgnored& e) {
    return "DatagramIgnored from " + From(e.from);
  }
  static std::string Describe(const DatagramLost&) { return "DatagramLost"; }
};

std::vector<std::uint8_t> Dhcp() {
  BoardReply reply;
  reply.ip = {0, 0, 0, 0};
  return reply.Bytes();
}

std::vector<std::uint8_t> SmallMask() {
  BoardReply reply;
  reply.mask = {255, 0, 7, 10};
  reply.description = "";
  return reply.Bytes();
}

struct EventCase {
  const char* name;
  std::vector<std::uint8_t> datagram;
  std::string event;
  std::string lines;
};

class LogWriterTableTest : public ExchangeTest, public ::testing::WithParamInterface<EventCase> {
 protected:
  EventRecorder recorder;
};

TEST_P(LogWriterTableTest, DatagramGivesThisEventAndTheseLines) {
  exchange.AddListener(recorder);
  exchange.Tick();
  ASSERT_EQ(recorder.events, std::vector<std::string>{"SearchStarted 0.0.0.0:49152"});
  endpoint.incoming.push_back(Incoming(GetParam().datagram, "198.18.0.9", 4321));
  const int refreshesBefore = hooks.refreshes;
  exchange.Tick();

  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1], GetParam().event);
  EXPECT_EQ(exchange.LogText(), kUsingLine + GetParam().lines);
  EXPECT_EQ(hooks.refreshes - refreshesBefore, GetParam().lines.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, LogWriterTableTest,
    ::testing::Values(
        EventCase{"Manual", BoardReply{}.Bytes(),
                  "BoardAnswered #0 00:90:e2:1a:2b:3d Lab bench from 198.18.0.9:4321 187 bytes",
                  "Response from 198.18.0.9: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                  "    Mask = 255:255:255: 0\r\n"},
        EventCase{"Dhcp", Dhcp(),
                  "BoardAnswered #0 00:90:e2:1a:2b:3d Lab bench from 198.18.0.9:4321 187 bytes",
                  "Response from 198.18.0.9: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                  "    (Using DHCP)\r\n"},
        EventCase{"NoTextAndSmallOctets", SmallMask(),
                  "BoardAnswered #0 00:90:e2:1a:2b:3d  from 198.18.0.9:4321 187 bytes",
                  "Response from 198.18.0.9: \r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n"
                  "    Mask = 255: 0: 7:10\r\n"},
        EventCase{"AckMacUnchanged",
                  {0x01, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "BoardReconfigured 00:0a:1b:2d:3e:4f from 198.18.0.9:4321 7 bytes",
                  "Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "MAC is unchanged addr: 00:0a:1b:2d:3e:4f\r\n"},
        EventCase{"AckMacChanged",
                  {0x81, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "BoardReconfigured 00:0a:1b:2d:3e:4f new MAC from 198.18.0.9:4321 7 bytes",
                  "Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "new MAC is 00:0a:1b:2d:3e:4f reconfigured\r\n"
                  "   (Board will reset with new parameters)\r\n"},
        EventCase{"BadMac",
                  {0x03, 0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f},
                  "BadMacReported 00:0a:1b:2d:3e:4f from 198.18.0.9:4321 7 bytes",
                  "Bad MAC addr for Board at MAC addr: 00:0a:1b:2d:3e:4f reconfigured\r\n \r\n"},
        EventCase{"OtherKind", {0x02, 0x01}, "DatagramIgnored from 198.18.0.9:4321 2 bytes", ""},
        EventCase{"Empty", {}, "DatagramIgnored from 198.18.0.9:4321 0 bytes", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExchangeTest, SearchCompleteAndLossesAreEventsToo) {
  EventRecorder first, second;
  exchange.AddListener(first);
  exchange.AddListener(second);
  exchange.Tick();
  endpoint.incoming.push_back(Incoming(std::vector<std::uint8_t>(kMaxDatagramSize + 1, 0)));
  exchange.Tick();  // over-long: consumed and lost
  exchange.Tick();  // nothing waiting: no event
  exchange.RemoveListener(second);
  Ticks(kSearchTicks - 3);
  EXPECT_EQ(first.events, (std::vector<std::string>{"SearchStarted 0.0.0.0:49152", "DatagramLost",
                                                    "SearchCompleted"}));
  EXPECT_EQ(second.events,
            (std::vector<std::string>{"SearchStarted 0.0.0.0:49152", "DatagramLost"}));
  EXPECT_EQ(exchange.LogText(), std::string(kUsingLine) + "Search Complete\r\n");
}

// A listener sees the log already written for the event it is given, so a
// window refreshed from the writer and a printer listening alongside agree.
TEST_F(ExchangeTest, ListenersComeAfterTheLogWriter) {
  struct LogReader final : ExchangeListener {
    const BoardExchange* exchange = nullptr;
    std::vector<std::size_t> sizes;
    void OnEvent(const ExchangeEvent&) override { sizes.push_back(exchange->LogText().size()); }
  } reader;
  reader.exchange = &exchange;
  exchange.AddListener(reader);
  exchange.Tick();
  EXPECT_EQ(reader.sizes, std::vector<std::size_t>{std::string(kUsingLine).size()});
}

// The pieces a front end gets: the board's text apart from the program's
// own, and line ends it chooses itself.
TEST(LogLines, BoardTextComesAsItsOwnPiece) {
  struct Pieces {
    std::string text;
    void Own(std::string_view piece) { text.append(piece); }
    void Board(std::string_view piece) { text.append("[").append(piece).append("]"); }
    void EndLine() { text.append("|"); }
  } pieces;
  BoardReply reply;
  reply.description = "a\r\nb";
  const BoardRecord record = reply.Record();
  EXPECT_TRUE(WriteLogLines(BoardAnswered{record, 0, {"127.0.0.2", 9999, 187}}, pieces));
  EXPECT_EQ(pieces.text,
            "Response from 127.0.0.2: [a\r\nb]|    Mac addr: 00:90:e2:1a:2b:3d|"
            "    Mask = 255:255:255: 0|");
  EXPECT_FALSE(WriteLogLines(DatagramLost{}, pieces));
}

}  // namespace
}  // namespace pelinor::testing
