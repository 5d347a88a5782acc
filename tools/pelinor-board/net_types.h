#pragma once

#include <cstdint>

namespace pelinor {

// An IPv4 address (host order) and a UDP port.
struct Peer {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

enum class SendResult { Sent, WouldBlock, Failed };

}  // namespace pelinor
