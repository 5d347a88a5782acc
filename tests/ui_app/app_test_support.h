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
  record.WriteMac(record_offset::kMac, {0x00, 0x90, 0xe2, 0x1a, 0x2b, last});
  record.bytes[record_offset::kOctet6] = 0x5a;
  record.SetIpAddress(ip);
  record.SetNetMask(mask);
  record.SetGateway(0xC0A8'0101u);
  for (std::size_t i = 0; i < description.size() && i + 1 < kTextFieldSize; ++i) {
    record.bytes[record_offset::kDescription + i] = static_cast<std::uint8_t>(description[i]);
  }
  return record;
}

inline std::vector<std::uint8_t> IdentityReplyOf(const BoardRecord& record) {
  std::vector<std::uint8_t> bytes(kIdentityReplySize, type_byte::kIdentify);
  std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace pelinor::testing
