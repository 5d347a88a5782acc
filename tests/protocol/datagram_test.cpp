/*
 * Checks the decoding of datagrams from the boards and the encoding of the two requests sent to
 * them. Most input comes from one helper that fills a datagram with counting bytes, so a byte that
 * lands in the wrong place can be recognised by its value. Cut, overlong and empty datagrams pin
 * down what is zeroed and what is ignored. The ways to decode, into a new value, into kept storage
 * and straight into a record, are held against each other and must agree.
 */
#include "protocol/datagram.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace pelinor {
namespace {

// Byte i holds i + 1, except that byte 0 is replaced by the type: Bytes(4, 0x81) is 81 02 03 04.
// Past 255 the count wraps, so in a datagram of 300 bytes index 255 holds 0. An empty datagram has
// no type byte to set.
std::vector<std::uint8_t> Bytes(std::size_t length, std::uint8_t type) {
  std::vector<std::uint8_t> bytes(length);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  if (!bytes.empty()) bytes[0] = type;
  return bytes;
}

struct KindCase {
  std::uint8_t type;
  DatagramKind kind;
  bool macChanged;
};

class DatagramKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DatagramKindTest, LowSevenBitsGiveTheKind) {
  const auto decoded = DecodeDatagram(Bytes(187, GetParam().type), "127.0.0.2");
  EXPECT_EQ(decoded.kind, GetParam().kind);
  EXPECT_EQ(decoded.macChanged, GetParam().macChanged);
}

// Bit 7 is masked off before the kind is read: 0x83 is taken as 0x03, and 0xFF as 0x7F, which is
// no known kind. The bit is reported as a changed MAC for an acknowledgement only, so 0x80 and
// 0x83 expect false.
INSTANTIATE_TEST_SUITE_P(TypeBytes, DatagramKindTest,
                         ::testing::Values(KindCase{0x00, DatagramKind::IdentityReply, false},
                                           KindCase{0x80, DatagramKind::IdentityReply, false},
                                           KindCase{0x01, DatagramKind::ConfigureAck, false},
                                           KindCase{0x81, DatagramKind::ConfigureAck, true},
                                           KindCase{0x03, DatagramKind::BadMacReply, false},
                                           KindCase{0x83, DatagramKind::BadMacReply, false},
                                           KindCase{0x02, DatagramKind::Other, false},
                                           KindCase{0x04, DatagramKind::Other, false},
                                           KindCase{0x7F, DatagramKind::Other, false},
                                           KindCase{0xFF, DatagramKind::Other, false}));

TEST(DecodeDatagram, EmptyDatagramIsOther) {
  EXPECT_EQ(DecodeDatagram({}, "127.0.0.2").kind, DatagramKind::Other);
}

TEST(DecodeDatagram, IdentityReplyCarriesTheRecordAndTheSender) {
  const auto datagram = Bytes(187, 0x00);
  const auto decoded = DecodeDatagram(datagram, "192.0.2.17");
  // The comparison stops before the sender field, because decoding overwrites its start with the
  // sender's text. The index is one higher on the right, for the type byte.
  for (std::size_t i = 0; i < record_offset::kSenderAddress; ++i) {
    ASSERT_EQ(decoded.record.bytes[i], datagram[i + 1]) << "record byte " << i;
  }
  EXPECT_EQ(decoded.record.SenderAddress(), "192.0.2.17");
  // After the sender text and its terminator the board's bytes stay.
  EXPECT_EQ(decoded.record.bytes[record_offset::kSenderAddress + 11],
            datagram[record_offset::kSenderAddress + 12]);
}

TEST(DecodeDatagram, ShortIdentityReplyReadsMissingBytesAsZero) {
  // 27 bytes are the type byte and record bytes 0 to 25, so everything from the description on is
  // missing.
  const auto decoded = DecodeDatagram(Bytes(27, 0x00), "127.0.0.5");
  for (std::size_t i = 26; i < kRecordSize; ++i) {
    if (i >= record_offset::kSenderAddress && i < record_offset::kSenderAddress + 10) continue;
    ASSERT_EQ(decoded.record.bytes[i], 0) << "record byte " << i;
  }
  EXPECT_EQ(decoded.record.Description(), "");
  EXPECT_EQ(decoded.record.SenderAddress(), "127.0.0.5");
}

TEST(DecodeDatagram, LongIdentityReplyIsCut) {
  // Only the type byte and the 186 record bytes count, so the 113 bytes after them must make no
  // difference.
  const auto longOne = Bytes(300, 0x00);
  const std::vector<std::uint8_t> firstPart(longOne.begin(), longOne.begin() + 187);
  EXPECT_EQ(DecodeDatagram(longOne, "127.0.0.2").record,
            DecodeDatagram(firstPart, "127.0.0.2").record);
}

TEST(DecodeDatagram, MacRepliesReadBytesOneToSix) {
  // The MAC is bytes 1 to 6; the 7 behind it is ignored. In a shorter reply the missing MAC bytes
  // read as zero, so 03 09 08 07 gives 9, 8, 7, 0, 0, 0.
  const auto ack = DecodeDatagram(std::vector<std::uint8_t>{0x81, 1, 2, 3, 4, 5, 6, 7}, "x");
  EXPECT_EQ(ack.mac, (MacAddress{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(DecodeDatagram(std::vector<std::uint8_t>{0x01}, "x").mac, MacAddress{});
  const auto bad = DecodeDatagram(std::vector<std::uint8_t>{0x03, 9, 8, 7}, "x");
  EXPECT_EQ(bad.kind, DatagramKind::BadMacReply);
  EXPECT_EQ(bad.mac, (MacAddress{9, 8, 7, 0, 0, 0}));
}

// Kept storage holds whatever the last datagram left; decoding into it must
// give exactly the value a fresh decode returns, byte for byte. A reply
// decoded straight into a record (a table's entry) is that same record, and
// any other kind leaves the record as it was.
TEST(DecodeDatagram, IntoKeptStorageEqualsAFreshDecode) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> datagram;
  };
  // Lengths are chosen by where the cut falls. Of 40 bytes, 39 belong to the record, which leaves
  // 13 of the description; of 110, 109 do, which leaves 3 of the sender field.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"identity reply", Bytes(187, 0x00)},
      {"identity reply with bit 7", Bytes(187, 0x80)},
      {"identity reply, type byte alone", Bytes(1, 0x00)},
      {"identity reply cut in the description", Bytes(40, 0x00)},
      {"identity reply cut in the sender field", Bytes(110, 0x00)},
      {"identity reply too long", Bytes(300, 0x00)},
      {"ack", Bytes(7, 0x01)},
      {"ack, MAC changed", Bytes(7, 0x81)},
      {"ack cut", Bytes(3, 0x81)},
      {"bad MAC reply", Bytes(7, 0x83)},
      {"bad MAC reply, type byte alone", Bytes(1, 0x03)},
      {"other kind", Bytes(187, 0x02)},
  };
  // The last sender has 24 characters, more than the 15 a dotted address can take.
  const std::vector<std::string> senders = {"127.0.0.2", "", "255.255.255.255.too.long"};
  // Each case is decoded after each case, itself included, because what remains in the storage
  // depends on the kind and length that came before.
  for (const Case& reused : cases) {
    for (const Case& c : cases) {
      for (const std::string& sender : senders) {
        DecodedDatagram kept;
        DecodeDatagram(reused.datagram, "198.18.200.200", kept);
        // XOR with a value other than zero is sure to change the byte, whatever it held, so the
        // litter is real in each round.
        kept.record.bytes[record_offset::kDescription] ^= 0x5A;  // and some more litter
        kept.macChanged = !kept.macChanged;
        DecodeDatagram(c.datagram, sender, kept);
        const DecodedDatagram fresh = DecodeDatagram(c.datagram, sender);
        SCOPED_TRACE(std::string(c.name) + " after " + reused.name + ", sender \"" + sender + "\"");
        EXPECT_EQ(kept.kind, fresh.kind);
        EXPECT_EQ(kept.record, fresh.record);
        EXPECT_EQ(kept.mac, fresh.mac);
        EXPECT_EQ(kept.macChanged, fresh.macChanged);

        // The entry starts as the right record with one byte spoilt. A reply must repair that
        // byte, and any other kind must leave it spoilt, so both a missing write and an unwanted
        // one show.
        BoardRecord entry = kept.record;
        entry.bytes[record_offset::kDescription] ^= 0xA5;
        const BoardRecord before = entry;
        const bool reply = DecodeIdentityReply(c.datagram, sender, entry);
        EXPECT_EQ(reply, fresh.kind == DatagramKind::IdentityReply);
        // The quick test for the kind must answer as the full decode does, for cut and empty
        // datagrams too.
        EXPECT_EQ(IsIdentityReply(c.datagram), reply);
        EXPECT_EQ(entry, reply ? fresh.record : before);
      }
    }
  }
}

// What a fresh decode gives outside the reply's own bytes: zero where the
// datagram ended early and for the kinds that carry no record.
TEST(DecodeDatagram, FieldsAKindDoesNotCarryAreZero) {
  // The record is zero in full, its sender field included: for an acknowledgement the sender's
  // text is not stored either.
  const auto ack = DecodeDatagram(Bytes(7, 0x81), "127.0.0.2");
  EXPECT_EQ(ack.record, BoardRecord{});
  const auto reply = DecodeDatagram(Bytes(187, 0x00), "127.0.0.2");
  EXPECT_EQ(reply.mac, MacAddress{});
  EXPECT_FALSE(reply.macChanged);
  const auto cut = DecodeDatagram(Bytes(2, 0x00), "");
  BoardRecord expected;
  expected.bytes[0] = 2;  // the one byte after the type byte
  EXPECT_EQ(cut.record, expected);
}

TEST(EncodeIdentifyRequest, PrefixHostNameAndTerminator) {
  const auto request = EncodeIdentifyRequest("bench1");
  // One type byte, the 16 characters of "Request ID from ", the six of "bench1" and a terminator
  // make 24.
  ASSERT_EQ(request.size(), 24u);
  EXPECT_EQ(request[0], 0x00);
  EXPECT_EQ(std::string(request.begin() + 1, request.end() - 1), "Request ID from bench1");
  EXPECT_EQ(request.back(), 0x00);

  const auto bare = EncodeIdentifyRequest("");
  ASSERT_EQ(bare.size(), 18u);
  EXPECT_EQ(std::string(bare.begin() + 1, bare.end() - 1), "Request ID from ");

  // A long name is cut and not refused: 97 bytes less the type byte, the prefix and the terminator
  // leave 79 of the 200 characters.
  EXPECT_EQ(EncodeIdentifyRequest(std::string(200, 'h')).size(), 97u);
}

TEST(EncodeConfigureRequest, TypeByteThenFirstTwentySixRecordBytes) {
  BoardRecord record;
  // The 26 bytes that travel get the values 100 to 125, all different, so a copy shifted by one
  // would fail.
  for (std::size_t i = 0; i < kRecordSize; ++i)
    record.bytes[i] = static_cast<std::uint8_t>(i + 100);
  const auto request = EncodeConfigureRequest(record);
  ASSERT_EQ(request.size(), 27u);
  EXPECT_EQ(request[0], 0x01);
  for (std::size_t i = 0; i < 26; ++i) EXPECT_EQ(request[i + 1], record.bytes[i]) << i;
  EXPECT_EQ(request[1 + record_offset::kOctet6], record.Octet6());
}

}  // namespace
}  // namespace pelinor

namespace pelinor {
namespace {

// A known kind is named as its enumerator is spelled; Other is the exception and reads "other" in
// lower case from both functions.
TEST(KindNames, EveryKindHasItsNameAndTheRestAreOther) {
  EXPECT_EQ(RequestKindName(RequestKind::IdentifyRequest), "IdentifyRequest");
  EXPECT_EQ(DatagramKindName(DatagramKind::IdentityReply), "IdentityReply");
  EXPECT_EQ(RequestKindName(RequestKind::ConfigureRequest), "ConfigureRequest");
  EXPECT_EQ(DatagramKindName(DatagramKind::ConfigureAck), "ConfigureAck");
  EXPECT_EQ(DatagramKindName(DatagramKind::BadMacReply), "BadMacReply");
  EXPECT_EQ(DatagramKindName(DatagramKind::Other), "other");
  EXPECT_EQ(RequestKindName(RequestKind::Other), "other");
}

}  // namespace
}  // namespace pelinor
