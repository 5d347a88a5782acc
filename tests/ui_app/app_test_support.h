#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace pelinor::testing {

// A board's record with the fields the window shows.
inline BoardRecord BoardWith(std::uint8_t last, const std::string& description,
                             std::uint32_t ip = 0xC0A8'0114u /* 192.168.1.20 */,
                             std::uint32_t mask = 0xFFFF'FF00u) {
  BoardRecord record;
  record.SetMac({0x00, 0x90, 0xe2, 0x1a, 0x2b, last});
  record.SetOctet6(0x5a);
  record.SetIpAddress(ip);
  record.SetNetMask(mask);
  record.SetGateway(0xC0A8'0101u);
  record.SetDescription(std::string_view(description).substr(0, kTextFieldSize - 1));
  return record;
}

inline std::vector<std::uint8_t> IdentityReplyOf(const BoardRecord& record) {
  return EncodeIdentityReply(record);
}

}  // namespace pelinor::testing
