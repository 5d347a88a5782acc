#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"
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
  // A failure's message says what went wrong, for the log.
  Status Open(std::uint16_t port);
  int Fd() const { return socket_.Fd(); }

  // One waiting datagram, or nothing when none waits.
  std::optional<Incoming> Receive();
  Status Send(std::span<const std::uint8_t> bytes, const Peer& destination,
              std::optional<std::uint32_t> source);
  // What a send's status means for the reply: a full socket or a full queue
  // below it (WouldBlock) is worth another try, any other failure is not.
  static SendResult Outcome(const Status& sent);

 private:
  UdpSocket socket_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace pelinor
