#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace pelinor::testing {

// An IdentityReply as a board sends it, with fields a test may change.
struct BoardReply {
  MacAddress mac{0x00, 0x90, 0xe2, 0x1a, 0x2b, 0x3d};
  std::array<std::uint8_t, 4> ip{192, 168, 1, 20};
  std::array<std::uint8_t, 4> mask{255, 255, 255, 0};
  std::array<std::uint8_t, 4> gateway{192, 168, 1, 1};
  std::uint8_t octet6 = 0x42;
  std::string description = "Lab bench";

  BoardRecord Record() const {
    BoardRecord record;
    record.SetMac(mac);
    record.SetOctet6(octet6);
    record.SetIpAddress(FromDottedOctets(ip));
    record.SetNetMask(FromDottedOctets(mask));
    record.SetGateway(FromDottedOctets(gateway));
    record.SetDescription(description);
    return record;
  }
  std::vector<std::uint8_t> Bytes() const { return EncodeIdentityReply(Record()); }
};

// A board's record with the fields the window shows: MAC 00:90:e2:1a:2b:<last>.
inline BoardRecord BoardWith(std::uint8_t last, const std::string& description,
                             std::uint32_t ip = 0xC0A8'0114u /* 192.168.1.20 */,
                             std::uint32_t mask = 0xFFFF'FF00u) {
  BoardReply reply;
  reply.mac[5] = last;
  reply.octet6 = 0x5a;
  reply.ip = DottedOctets(ip);
  reply.mask = DottedOctets(mask);
  reply.gateway = {192, 168, 1, 1};
  reply.description = std::string_view(description).substr(0, kTextFieldSize - 1);
  return reply.Record();
}

inline std::vector<std::uint8_t> IdentityReplyOf(const BoardRecord& record) {
  return EncodeIdentityReply(record);
}

}  // namespace pelinor::testing
