/*
 * Drives BoardSim with request bytes and no socket, then compares its replies byte for byte and
 * its records field by field. HandleRequest takes one datagram and returns its kind, the replies
 * and notes for the log; accepted settings stay in the simulator, so the order of requests within
 * a test matters. Helpers build requests the way the searching program does, and its decoder reads
 * the replies back. Further tests cover the default boards, the form of an identify request and
 * the loopback sender addresses.
 */
#include "tools/pelinor-board/board_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "protocol/datagram.h"
#include "tools/pelinor-board/loopback_source.h"

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Identify(std::string_view host) {
  return EncodeIdentifyRequest(host);
}

// Matches the default MAC of boards 1 to 255, whose number fits in the last byte.
MacAddress Mac(std::uint8_t last) {
  return {0x02, 0, 0, 0, 0, last};
}

// A configure request as the program builds it: the board's record with edits.
Bytes Configure(const BoardRecord& current, std::uint32_t ip, std::uint32_t mask,
                std::uint32_t gateway, const MacAddress& newMac, std::uint8_t reset = 0) {
  // The copy keeps the board's current MAC, which decides who takes the request; newMac is what
  // that board should be called afterwards. Passing the present MAC as newMac asks for no change.
  BoardRecord record = current;
  record.SetIpAddress(ip);
  record.SetNetMask(mask);
  record.SetGateway(gateway);
  record.SetNewMac(newMac);
  record.SetResetFlag(reset);
  const auto bytes = EncodeConfigureRequest(record);
  return {bytes.begin(), bytes.end()};
}

std::uint32_t Ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return FromDottedOctets({a, b, c, d});
}

// GoogleTest builds a new fixture for each test, so the tests do not see each other's changes.
class BoardSimTest : public ::testing::Test {
 protected:
  BoardSim sim_{DefaultBoards(3)};
};

TEST_F(BoardSimTest, IdentifyGetsOneExactReplyPerBoard) {
  const RequestOutcome outcome = sim_.HandleRequest(Identify("host"));
  EXPECT_EQ(outcome.kind, RequestKind::IdentifyRequest);
  ASSERT_EQ(outcome.replies.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const OutgoingReply& reply = outcome.replies[i];
    EXPECT_EQ(reply.kind, ReplyKind::IdentityReply);
    // Boards are indexed from 0 here, while their numbers in MACs, addresses and descriptions
    // start at 1.
    EXPECT_EQ(reply.board, i);
    ASSERT_EQ(reply.bytes.size(), kIdentityReplySize);
    EXPECT_EQ(reply.bytes[0], 0);
    // What the program reads back out of it.
    const DecodedDatagram decoded = DecodeDatagram(reply.bytes, "127.0.0.2");
    ASSERT_EQ(decoded.kind, DatagramKind::IdentityReply);
    const auto n = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(decoded.record.Mac(), Mac(n));
    EXPECT_EQ(decoded.record.NewMac(), Mac(n));
    EXPECT_EQ(decoded.record.Octet6(), n);
    EXPECT_EQ(decoded.record.IpAddress(), Ip(198, 18, 0, n));
    EXPECT_EQ(decoded.record.NetMask(), Ip(255, 255, 255, 0));
    EXPECT_EQ(decoded.record.Gateway(), Ip(198, 18, 0, 254));
    EXPECT_EQ(decoded.record.ResetFlag(), 0);
    EXPECT_EQ(decoded.record.Description(), "Stand-in board " + std::to_string(n));
  }
  // The first reply byte for byte: the IPv4 fields least significant byte first.
  const Bytes head(outcome.replies[0].bytes.begin(), outcome.replies[0].bytes.begin() + 27);
  const Bytes expected{0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01,
                       0x00, 0x12, 0xC6, 0x00, 0xFF, 0xFF, 0xFF, 0xFE, 0x00,
                       0x12, 0xC6, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(head, expected);
  // Record offsets do not count the type byte, hence the 1 added. From the sender address to the
  // end, a board's reply holds zeros.
  EXPECT_TRUE(std::all_of(outcome.replies[0].bytes.begin() + 1 + record_offset::kSenderAddress,
                          outcome.replies[0].bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(DefaultBoardsTest, StayDistinctAndInTheBenchmarkRange) {
  const auto boards = DefaultBoards(kMaxBoards);
  std::vector<MacAddress> macs;
  std::vector<std::uint32_t> addresses;
  for (const auto& board : boards) {
    EXPECT_TRUE(IsUnicastMac(board.mac));
    macs.push_back(board.mac);
    addresses.push_back(board.ipAddress);
    EXPECT_EQ(board.ipAddress >> 17, Ip(198, 18, 0, 0) >> 17) << DottedText(board.ipAddress);
    EXPECT_NE(board.ipAddress, board.gateway);
    // Host 254 belongs to the gateway, so each group of 256 addresses holds 253 boards.
    const auto host = DottedOctets(board.ipAddress)[3];
    EXPECT_TRUE(host >= 1 && host <= 253) << DottedText(board.ipAddress);
  }
  // Sorting brings equal values together; adjacent_find then finds any duplicate.
  std::sort(macs.begin(), macs.end());
  std::sort(addresses.begin(), addresses.end());
  EXPECT_EQ(std::adjacent_find(macs.begin(), macs.end()), macs.end());
  EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
  // Index 252 is the last board in the first group. Index 253 starts the next one at host 1, with
  // a gateway of its own.
  EXPECT_EQ(DottedText(boards[252].ipAddress), "198.18.0.253");
  EXPECT_EQ(DottedText(boards[253].ipAddress), "198.18.1.1");
  EXPECT_EQ(DottedText(boards[253].gateway), "198.18.1.254");
  // Board 10000 is 0x2710, spread over the last two bytes.
  EXPECT_EQ(MacText(boards[9999].mac), "02:00:00:00:27:10");
}

// Programs playing one /16 together: numbered on, never meeting, still in 198.18.0.0/15.
TEST(DefaultBoardsTest, NumberedFromAFirstBoardUpToAWholeSlash16) {
  // The second argument is an index from 0: 65536 - 10000 = 55536, which is board 55537.
  const auto tail = DefaultBoards(kMaxBoards, kMaxBoardNumber - kMaxBoards);
  EXPECT_EQ(tail.front().description, "Stand-in board 55537");
  EXPECT_EQ(tail.front(), DefaultBoard(kMaxBoardNumber - kMaxBoards));
  // Board 65536 is 0x010000, so the number reaches into a third MAC byte.
  EXPECT_EQ(MacText(tail.back().mac), "02:00:00:01:00:00");
  // 256 groups of 253 boards fill 198.18.x.x. The next index, 64768, carries over into 198.19.0.1.
  EXPECT_EQ(DottedText(DefaultBoard(253 * 256 - 1).ipAddress), "198.18.255.253");
  EXPECT_EQ(DottedText(DefaultBoard(253 * 256).ipAddress), "198.19.0.1");
  EXPECT_EQ(DottedText(DefaultBoard(253 * 256).gateway), "198.19.0.254");
  std::vector<std::uint32_t> addresses;
  for (std::size_t i = 0; i < kMaxBoardNumber; ++i) addresses.push_back(DefaultBoard(i).ipAddress);
  std::sort(addresses.begin(), addresses.end());
  EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
  // The list is sorted, so this is the highest address in use.
  EXPECT_EQ(addresses.back() >> 17, Ip(198, 18, 0, 0) >> 17);
}

TEST(IdentifyFormTest, TellsRequestsFromOtherDatagrams) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool isRequest;
  };
  // 79 characters is the longest host name accepted, a request of 97 bytes.
  Bytes longest = Identify(std::string(79, 'h'));
  Bytes tooLong = longest;
  // One more letter inside the host name leaves the prefix and the closing zero intact, so only
  // the length of 98 can be the reason to refuse it.
  tooLong.insert(tooLong.begin() + 17, 'h');
  Bytes noTerminator = Identify("host");
  noTerminator.back() = 'x';
  Bytes typeBit7 = Identify("host");
  // The top bit of the type byte is ignored: 0x80 still counts as type 0.
  typeBit7[0] = 0x80;
  Bytes wrongPrefix = Identify("host");
  wrongPrefix[1] = 'r';
  Bytes otherType = Identify("host");
  otherType[0] = 0x02;
  const Bytes bare = Identify("");
  // An identity reply has type 0 as well. With a record that begins with the prefix bytes it looks
  // like a request from the front, but its 187 bytes are more than a request may have.
  BoardRecord spellsPrefix;
  std::copy(kIdentifyPrefix.begin(), kIdentifyPrefix.end(), spellsPrefix.bytes.begin());
  const Bytes reply = EncodeIdentityReply(spellsPrefix);
  const std::vector<Case> cases = {
      {"empty host name", Identify(""), true},
      {"79-character host name", longest, true},
      {"type bit 7 set", typeBit7, true},
      {"98 bytes", tooLong, false},
      {"no zero byte last", noTerminator, false},
      {"prefix differs", wrongPrefix, false},
      {"type 2", otherType, false},
      {"prefix without terminator", Bytes(bare.begin(), bare.end() - 1), false},
      {"identity reply whose record spells the prefix", reply, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsIdentifyRequest(c.bytes), c.isRequest) << c.name;
}

TEST_F(BoardSimTest, ConfigureTakesValuesAndAcknowledges) {
  // A copy, as the request below changes the board's record.
  const BoardRecord before = sim_.Record(1);
  const RequestOutcome outcome = sim_.HandleRequest(
      Configure(before, Ip(198, 18, 5, 9), Ip(255, 255, 0, 0), Ip(198, 18, 5, 1), Mac(2)));
  EXPECT_EQ(outcome.kind, RequestKind::ConfigureRequest);
  ASSERT_EQ(outcome.replies.size(), 1u);
  EXPECT_EQ(outcome.replies[0].kind, ReplyKind::ConfigureAck);
  EXPECT_EQ(outcome.replies[0].board, 1u);
  // The new MAC equals the old one, so the type is plain 0x01 without the MAC-changed bit.
  EXPECT_EQ(outcome.replies[0].bytes, (Bytes{0x01, 0x02, 0, 0, 0, 0, 0x02}));

  const BoardRecord& after = sim_.Record(1);
  EXPECT_EQ(after.IpAddress(), Ip(198, 18, 5, 9));
  EXPECT_EQ(after.NetMask(), Ip(255, 255, 0, 0));
  EXPECT_EQ(after.Gateway(), Ip(198, 18, 5, 1));
  EXPECT_EQ(after.Octet6(), before.Octet6());
  EXPECT_EQ(after.Description(), before.Description());
  EXPECT_EQ(after.ResetFlag(), 0);
  // Later searches report the new values; the other boards are untouched.
  const auto replies = sim_.HandleRequest(Identify("h")).replies;
  EXPECT_EQ(DecodeDatagram(replies[1].bytes, "x").record.IpAddress(), Ip(198, 18, 5, 9));
  // A newly built simulator supplies the starting values to compare with.
  EXPECT_EQ(sim_.Record(0), BoardSim(DefaultBoards(3)).Record(0));
  EXPECT_EQ(sim_.Record(2), BoardSim(DefaultBoards(3)).Record(2));
}

TEST_F(BoardSimTest, DhcpReportsAddressZeroAndKeepsMaskAndGateway) {
  const BoardRecord before = sim_.Record(0);
  const auto outcome =
      sim_.HandleRequest(Configure(before, 0, Ip(255, 0, 0, 0), Ip(10, 0, 0, 1), Mac(1)));
  ASSERT_EQ(outcome.replies.size(), 1u);
  EXPECT_EQ(outcome.replies[0].kind, ReplyKind::ConfigureAck);
  EXPECT_TRUE(sim_.Record(0).UsesDhcp());
  EXPECT_EQ(sim_.Record(0).NetMask(), before.NetMask());
  EXPECT_EQ(sim_.Record(0).Gateway(), before.Gateway());
  // And back to a manual address.
  sim_.HandleRequest(Configure(sim_.Record(0), Ip(198, 18, 0, 77), Ip(255, 255, 255, 128),
                               Ip(198, 18, 0, 1), Mac(1)));
  EXPECT_EQ(sim_.Record(0).IpAddress(), Ip(198, 18, 0, 77));
  EXPECT_EQ(sim_.Record(0).NetMask(), Ip(255, 255, 255, 128));
}

TEST_F(BoardSimTest, NewMacSetsTheChangedBitAndRenamesTheBoard) {
  const MacAddress taken{0x02, 0xAB, 0xCD, 0xEF, 0x01, 0x23};
  const auto outcome = sim_.HandleRequest(Configure(
      sim_.Record(2), Ip(198, 18, 0, 3), Ip(255, 255, 255, 0), Ip(198, 18, 0, 254), taken, 1));
  ASSERT_EQ(outcome.replies.size(), 1u);
  // 0x01 for the acknowledgement plus 0x80 for the changed MAC, followed by the new MAC, not the
  // old one.
  EXPECT_EQ(outcome.replies[0].bytes, (Bytes{0x81, 0x02, 0xAB, 0xCD, 0xEF, 0x01, 0x23}));
  const DecodedDatagram ack = DecodeDatagram(outcome.replies[0].bytes, "x");
  EXPECT_EQ(ack.kind, DatagramKind::ConfigureAck);
  EXPECT_TRUE(ack.macChanged);
  EXPECT_EQ(sim_.Record(2).Mac(), taken);
  EXPECT_EQ(sim_.Record(2).NewMac(), taken);
  EXPECT_EQ(sim_.Record(2).ResetFlag(), 0);  // a reset is done, not reported
  // The note calls the board by the MAC it had when the request came in.
  EXPECT_NE(std::find(outcome.notes.begin(), outcome.notes.end(), "board 02:00:00:00:00:03 resets"),
            outcome.notes.end());

  // The old MAC names nobody now; the new one does.
  EXPECT_TRUE(sim_.HandleRequest(Configure(BoardSim(DefaultBoards(3)).Record(2), 0, 0, 0, Mac(3)))
                  .replies.empty());
  BoardRecord renamed = sim_.Record(2);
  // Address 0 again means DHCP; what counts is that one board answers to the new MAC.
  EXPECT_EQ(sim_.HandleRequest(Configure(renamed, 0, 0, 0, taken)).replies.size(), 1u);
}

TEST_F(BoardSimTest, NonUnicastNewMacGetsBadMacReplyAndChangesNothing) {
  // The lowest bit of the first byte marks a group address. 0x03 has it set along with the bit for
  // local addresses, so looking for 0x01 or 0xFF as a whole byte would miss the last row.
  const struct {
    const char* name;
    MacAddress mac;
  } cases[] = {
      {"all zero", {0, 0, 0, 0, 0, 0}},
      {"broadcast", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"multicast", {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01}},
      {"group bit on a local address", {0x03, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    // A new simulator for each row, so one wrongly accepted MAC cannot spoil the next.
    BoardSim sim(DefaultBoards(2));
    const BoardRecord before = sim.Record(1);
    const auto outcome =
        sim.HandleRequest(Configure(before, Ip(198, 18, 9, 9), Ip(255, 0, 0, 0), 0, c.mac));
    ASSERT_EQ(outcome.replies.size(), 1u) << c.name;
    EXPECT_EQ(outcome.replies[0].kind, ReplyKind::BadMacReply) << c.name;
    // The refusal carries the board's present MAC, so the sender can tell which board declined.
    EXPECT_EQ(outcome.replies[0].bytes, (Bytes{0x03, 0x02, 0, 0, 0, 0, 0x02})) << c.name;
    // The request also held a new address and mask; nothing of it may be taken, not just the MAC
    // left out.
    EXPECT_EQ(sim.Record(1), before) << c.name;
  }
}

TEST_F(BoardSimTest, RequestsThatNameNoBoardOrHaveTheWrongFormAreIgnored) {
  const BoardSim untouched(DefaultBoards(3));
  // A valid request that is not sent itself. The short and long ones are made from it, so their
  // length is their one fault.
  Bytes good = Configure(sim_.Record(0), Ip(198, 18, 7, 7), Ip(255, 255, 255, 0), 0, Mac(1));
  Bytes unknown = Configure(sim_.Record(0), Ip(198, 18, 7, 7), 0, 0, Mac(1));
  // The MAC takes bytes 1 to 6 after the type, so this changes its last byte and names
  // 02:00:00:00:00:42, which no board has.
  unknown[6] = 0x42;
  Bytes shortRequest(good.begin(), good.end() - 1);
  Bytes longRequest = good;
  longRequest.push_back(0);
  // Replies of boards must not be taken for requests, or one board's answer could set off another.
  const Bytes ack{0x81, 0x02, 0, 0, 0, 0, 0x01};
  const Bytes badMac{0x03, 0x02, 0, 0, 0, 0, 0x01};
  const Bytes otherReply = EncodeIdentityReply(BoardRecord{});
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"unknown MAC", unknown},         {"26 bytes", shortRequest},
      {"28 bytes", longRequest},        {"an acknowledgement", ack},
      {"a bad-MAC reply", badMac},      {"an identity reply", otherReply},
      {"type 0x7f", Bytes{0x7F, 1, 2}}, {"empty", Bytes{}},
  };
  for (const auto& [name, bytes] : cases) {
    const auto outcome = sim_.HandleRequest(bytes);
    EXPECT_TRUE(outcome.replies.empty()) << name;
    // No reply goes out, so the note is the one trace an ignored datagram leaves.
    EXPECT_FALSE(outcome.notes.empty()) << name << ": the log says why";
  }
  // Compared once after all the rows, as none of them may have changed a record.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sim_.Record(i), untouched.Record(i));
}

TEST(KeepSettingsTest, AcknowledgesLikeATakingBoardButKeepsEverything) {
  // The second argument makes the boards keep their settings.
  BoardSim keeping(DefaultBoards(2), true);
  BoardSim taking(DefaultBoards(2));
  const BoardRecord before = keeping.Record(0);
  const MacAddress other{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  const Bytes request = Configure(before, Ip(198, 18, 3, 3), Ip(255, 255, 0, 0), 0, other);
  const auto kept = keeping.HandleRequest(request);
  // The same request goes to both, and the replies must match to the byte, including the
  // MAC-changed bit for a MAC that was not in fact taken.
  EXPECT_EQ(kept.replies[0].bytes, taking.HandleRequest(request).replies[0].bytes);
  EXPECT_EQ(keeping.Record(0), before);
  // Bad MACs are still refused.
  const auto refused = keeping.HandleRequest(Configure(before, 0, 0, 0, MacAddress{}));
  EXPECT_EQ(refused.replies[0].kind, ReplyKind::BadMacReply);
}

TEST(DuplicateMacTest, EveryBoardWithTheMacTakesTheRequest) {
  BoardSim sim(DefaultBoards(3));
  // Board 3 takes board 1's MAC; from then on both answer to it.
  sim.HandleRequest(Configure(sim.Record(2), Ip(198, 18, 0, 3), Ip(255, 255, 255, 0), 0, Mac(1)));
  // Board index 0 sends its present MAC as the new one, but the MAC now names two boards, so both
  // take the new address.
  const auto outcome = sim.HandleRequest(
      Configure(sim.Record(0), Ip(198, 18, 0, 50), Ip(255, 255, 255, 0), 0, Mac(1)));
  ASSERT_EQ(outcome.replies.size(), 2u);
  // The replies come in board order, and board index 1 between them stays silent.
  EXPECT_EQ(outcome.replies[0].board, 0u);
  EXPECT_EQ(outcome.replies[1].board, 2u);
}

TEST(LoopbackSourceTest, CountsUpThroughOrdinaryHostAddresses) {
  const std::vector<std::pair<std::size_t, const char*>> cases = {
      {0, "127.0.0.2"},     {2, "127.0.0.4"},   {252, "127.0.0.254"},  {253, "127.0.1.1"},
      {506, "127.0.1.254"}, {507, "127.0.2.1"}, {9999, "127.0.39.95"},
  };
  for (const auto& [board, text] : cases)
    EXPECT_EQ(DottedText(LoopbackSource(board)), text) << board;
}

}  // namespace
}  // namespace pelinor
