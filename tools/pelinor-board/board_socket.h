#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "tools/pelinor-board/net_types.h"

namespace pelinor {

struct Incoming {
  std::vector<std::uint8_t> bytes;
  Peer sender;
};

// The boards' one UDP socket on any address and the given port, non-blocking.
// The source address of each reply can be chosen, which lets one socket speak
// for thousands of loopback addresses.
class BoardSocket {
 public:
  // On failure error says what went wrong.
  bool Open(std::uint16_t port, std::string& error);
  int Fd() const { return socket_.Fd(); }

  // One waiting datagram, or nothing when none waits.
  std::optional<Incoming> Receive();
  // error holds the socket's error after Failed and WouldBlock.
  SendResult Send(std::span<const std::uint8_t> bytes, const Peer& destination,
                  std::optional<std::uint32_t> source, int& error);

 private:
  UdpSocket socket_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace pelinor
