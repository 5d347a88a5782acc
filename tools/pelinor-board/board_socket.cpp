#include "tools/pelinor-board/board_socket.h"

#include <string_view>

namespace pelinor {

namespace {

// A whole burst of replies must fit while the kernel hands them to the
// receiver; 4000 replies of 187 bytes take about 4 MB of socket memory.
constexpr int kWantedBuffer = 8 * 1024 * 1024;
constexpr std::size_t kLargestUdpPayload = 65535;

}  // namespace

Status BoardSocket::Open(std::uint16_t port) {
  Status opened = socket_.Open({kAnyAddress, port}, {.nonBlocking = true, .reuseAddress = true});
  if (!opened) {
    Failure why = opened.Why();
    const bool madeOne = std::string_view(why.call) == "bind";
    why.error = (madeOne ? "cannot bind UDP port " + std::to_string(port) + ": "
                         : std::string("cannot make a UDP socket: ")) +
                why.error;
    return Status::Fail(std::move(why));
  }
  socket_.GrowSendBuffer(kWantedBuffer, true);
  socket_.GrowReceiveBuffer(kWantedBuffer, true);
  buffer_.resize(kLargestUdpPayload);
  return Done();
}

std::optional<Incoming> BoardSocket::Receive() {
  // Any error (an ICMP report of an earlier send, say) is not about a
  // waiting datagram: the caller's poll tells when to look again.
  const auto receipt = socket_.Receive(buffer_);
  if (!receipt) return std::nullopt;
  Incoming incoming;
  incoming.bytes.assign(buffer_.begin(),
                        buffer_.begin() + static_cast<std::ptrdiff_t>(receipt->size));
  incoming.sender = receipt->sender;
  return incoming;
}

Status BoardSocket::Send(std::span<const std::uint8_t> bytes, const Peer& destination,
                         std::optional<std::uint32_t> source) {
  return socket_.SendTo(bytes, destination, source);
}

SendResult BoardSocket::Outcome(const Status& sent) {
  if (sent) return SendResult::Sent;
  // ENOBUFS is a full queue further down, not a fault of the datagram: it
  // is worth another try as much as a full socket is.
  const bool full = IsWouldBlockError(sent.Code()) || IsNoBuffersError(sent.Code());
  return full ? SendResult::WouldBlock : SendResult::Failed;
}

}  // namespace pelinor
