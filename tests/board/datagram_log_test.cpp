#include "tools/pelinor-board/datagram_log.h"

#include <gtest/gtest.h>

#include "protocol/datagram.h"

namespace pelinor {
namespace {

constexpr Peer kProgram{0x7F000001u, 40000};

TEST(DatagramLogTest, LinesForRequestsAndReplies) {
  const auto identify = EncodeIdentifyRequest("host");
  EXPECT_EQ(InLine(kProgram, identify, RequestKind::IdentifyRequest),
            "in  127.0.0.1:40000 IdentifyRequest 22 bytes \"Request ID from host\"");

  BoardRecord record;
  record.SetMac({2, 0, 0, 0, 0, 1});
  record.SetNewMac({2, 0, 0, 0, 0, 9});
  record.SetIpAddress(FromDottedOctets({198, 18, 0, 5}));
  record.SetNetMask(FromDottedOctets({255, 255, 255, 0}));
  record.SetResetFlag(1);
  const auto configure = EncodeConfigureRequest(record);
  EXPECT_EQ(InLine(kProgram, configure, RequestKind::ConfigureRequest),
            "in  127.0.0.1:40000 ConfigureRequest 27 bytes mac 02:00:00:00:00:01 new-mac "
            "02:00:00:00:00:09 ip 198.18.0.5 mask 255.255.255.0 gateway 0.0.0.0 reset 1");
  const std::vector<std::uint8_t> odd{0x83, 1};
  EXPECT_EQ(InLine(kProgram, odd, RequestKind::Other),
            "in  127.0.0.1:40000 datagram 2 bytes type 0x83");
  EXPECT_EQ(InLine(kProgram, {}, RequestKind::Other), "in  127.0.0.1:40000 datagram 0 bytes");

  const OutgoingReply ack{ReplyKind::ConfigureAck, 0, {0x81, 2, 0, 0, 0, 0, 9}};
  EXPECT_EQ(
      OutLine("out", 0x7F000002u, kProgram, ack),
      "out 127.0.0.2 -> 127.0.0.1:40000 ConfigureAck 7 bytes board 02:00:00:00:00:09 mac-changed");
  const OutgoingReply bad{ReplyKind::BadMacReply, 0, {3, 2, 0, 0, 0, 0, 1}};
  EXPECT_EQ(OutLine("drop", std::nullopt, kProgram, bad),
            "drop 127.0.0.1:40000 BadMacReply 7 bytes board 02:00:00:00:00:01");
}

TEST(DatagramLogTest, HostNamesCannotWriteControlCharacters) {
  const auto identify = EncodeIdentifyRequest("a\x1b[2J\"\\\xe9");
  EXPECT_EQ(InLine(kProgram, identify, RequestKind::IdentifyRequest),
            "in  127.0.0.1:40000 IdentifyRequest 26 bytes "
            "\"Request ID from a\\x1b[2J\\x22\\x5c\\xe9\"");
}

}  // namespace
}  // namespace pelinor
