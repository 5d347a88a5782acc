#pragma once

#include <cstdint>
#include <string>

#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"

namespace pelinor::bench {

// The identity reply of stand-in board n, from its own loopback sender, with
// a MAC of its own for up to 65,536 boards: what the window benches log.
inline ReceivedDatagram NumberedReply(int n) {
  auto record =
      testing::BoardWith(static_cast<std::uint8_t>(n), "Stand-in board " + std::to_string(n),
                         0xC6120000u + static_cast<std::uint32_t>(n));
  MacAddress mac = record.Mac();
  mac[4] = static_cast<std::uint8_t>(n >> 8);
  record.SetMac(mac);
  return testing::Incoming(
      testing::IdentityReplyOf(record),
      "127.0." + std::to_string((n >> 8) & 0xFF) + "." + std::to_string(n & 0xFF));
}

}  // namespace pelinor::bench
