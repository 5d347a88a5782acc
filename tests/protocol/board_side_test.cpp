// The board's side of the protocol: the replies it sends and the requests it
// reads, checked against the byte layout itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "protocol/datagram.h"

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr MacAddress kMac = {0x02, 0x00, 0x00, 0x00, 0x01, 0x02};

TEST(EncodeIdentityReply, TypeZeroThenTheWholeRecordAndDecodesBack) {
  BoardRecord record;
  record.SetMac(kMac);
  record.SetOctet6(0x5a);
  record.SetIpAddress(0xC6120063u);
  record.SetDescription("rack 3");
  // Offset 185 is the last byte of the record. The type byte goes in front, so record byte n
  // travels as reply byte n + 1 and this one arrives at 186.
  record.bytes[185] = 0xee;  // a byte the program does not interpret travels too
  const Bytes reply = EncodeIdentityReply(record);
  ASSERT_EQ(reply.size(), 187u);
  EXPECT_EQ(reply[0], 0x00);
  EXPECT_EQ(reply[1 + 6], 0x5a);
  EXPECT_EQ((Bytes{reply.begin() + 8, reply.begin() + 12}), (Bytes{0x63, 0x00, 0x12, 0xC6}));
  EXPECT_EQ(reply[1 + 26], 'r');
  EXPECT_EQ(reply[186], 0xee);
  // Decoding writes the given sender into the record's sender field, so single fields are compared
  // here and not the whole record.
  const DecodedDatagram decoded = DecodeDatagram(reply, "127.0.0.2");
  EXPECT_EQ(decoded.kind, DatagramKind::IdentityReply);
  EXPECT_EQ(decoded.record.Mac(), kMac);
  EXPECT_EQ(decoded.record.Description(), "rack 3");
}

TEST(EncodeMacReply, TypeByteThenTheMac) {
  // A changed MAC sets bit 7 of an acknowledgement's type byte: 0x01 becomes 0x81.
  const struct {
    DatagramKind kind;
    bool macChanged;
    std::uint8_t type;
  } cases[] = {{DatagramKind::ConfigureAck, false, 0x01},
               {DatagramKind::ConfigureAck, true, 0x81},
               {DatagramKind::BadMacReply, false, 0x03},
               {DatagramKind::BadMacReply, true, 0x03}};  // the bit means nothing there
  for (const auto& c : cases) {
    const Bytes reply = EncodeMacReply(c.kind, kMac, c.macChanged);
    EXPECT_EQ(reply, (Bytes{c.type, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02})) << int(c.type);
  }
  // These kinds have no reply made of a type byte and a MAC, so asking for one is an error of the
  // caller and throws.
  EXPECT_THROW(EncodeMacReply(DatagramKind::IdentityReply, kMac), std::invalid_argument);
  EXPECT_THROW(EncodeMacReply(DatagramKind::Other, kMac), std::invalid_argument);
}

TEST(SetDescription, CutToTheFieldAndZeroAfter) {
  BoardRecord record;
  // Of the 100 characters 80 fit. They fill offsets 26 to 105, with no room for a terminator; 106
  // is the first byte of the sender field.
  record.SetDescription(std::string(100, 'x'));
  EXPECT_EQ(record.bytes[26 + 79], 'x');
  EXPECT_EQ(record.bytes[106], 0);  // the sender field is not touched
  // A shorter text must clear the rest of the field: byte 105 held an 'x' from the call before and
  // is now zero.
  record.SetDescription("ab");
  EXPECT_EQ(record.Description(), "ab");
  EXPECT_EQ(record.bytes[26 + 79], 0);
}

TEST(DecodeRequest, TellsTheTwoRequestsFromEverythingElse) {
  const Bytes identify = EncodeIdentifyRequest("host");
  BoardRecord target;
  target.SetMac(kMac);
  target.SetNewMac(kMac);
  target.SetIpAddress(0xC6120063u);
  target.SetResetFlag(1);
  target.SetDescription("not sent");
  const auto configure = EncodeConfigureRequest(target);
  const Bytes configureBytes(configure.begin(), configure.end());
  // A configure request is exactly 27 bytes, the type byte and 26 record bytes. One byte more or
  // less must make it Other, while bit 7 of the type byte is ignored.
  Bytes configureLong = configureBytes;
  configureLong.push_back(0);
  Bytes configureBit7 = configureBytes;
  configureBit7[0] = 0x81;

  // An identity reply and an identify request both start with type byte 0, so the type alone
  // cannot tell them apart; the table holds one of each for that reason.
  const struct {
    const char* name;
    Bytes bytes;
    RequestKind kind;
  } cases[] = {
      {"identify", identify, RequestKind::IdentifyRequest},
      {"configure", configureBytes, RequestKind::ConfigureRequest},
      {"configure, type bit 7", configureBit7, RequestKind::ConfigureRequest},
      {"configure of 28 bytes", configureLong, RequestKind::Other},
      {"configure of 26 bytes", Bytes(configure.begin(), configure.end() - 1), RequestKind::Other},
      {"identity reply", EncodeIdentityReply(target), RequestKind::Other},
      {"empty", {}, RequestKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeRequest(c.bytes).kind, c.kind) << c.name;

  const DecodedRequest readIdentify = DecodeRequest(identify);
  EXPECT_EQ(std::string(readIdentify.text.begin(), readIdentify.text.end()),
            "Request ID from host");
  const DecodedRequest readConfigure = DecodeRequest(configureBytes);
  EXPECT_EQ(readConfigure.record.Mac(), kMac);
  EXPECT_EQ(readConfigure.record.IpAddress(), 0xC6120063u);
  EXPECT_EQ(readConfigure.record.ResetFlag(), 1);
  // The request carries record offsets 0 to 25 and the description starts at 26, so "not sent"
  // stays behind.
  EXPECT_EQ(readConfigure.record.Description(), "");  // beyond the prefix nothing travels
}

}  // namespace
}  // namespace pelinor
