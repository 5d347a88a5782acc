#pragma once

#include <array>
#include <cstdint>

#include "platform/datagram_endpoint.h"
#include "platform/receive_queue.h"
#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace pelinor {

// The endpoint on Windows Sockets. The same queue in front of the socket as
// on POSIX, filled by a plain loop of receives (Windows has no batch read).
class Win32Endpoint final : public DatagramEndpoint {
 public:
  explicit Win32Endpoint(const UdpEndpointOptions& options = {});
  ~Win32Endpoint() override;
  Win32Endpoint(const Win32Endpoint&) = delete;
  Win32Endpoint& operator=(const Win32Endpoint&) = delete;

  bool Create() override;
  bool GetSockName(std::string& address, int& port) override;
  bool SetBroadcast() override;
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override;
  SocketError LastError() const override { return lastError_; }
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override;
  bool ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) override;
  void Close() override;

  int ReceiveBufferSize() const override { return receiveBufferSize_; }
  int ReadyDescriptor() const override { return socket_.Fd(); }
  void Drain() override;
  // The queue's own losses; Windows keeps no count of a socket's drops.
  DatagramLosses Losses() const override { return {0, queue_.Dropped(), false}; }

 private:
  // Datagrams taken from the queue before the socket is read again, so that
  // the system's buffer does not fill behind a caller working through a
  // long queue.
  static constexpr unsigned kTakenBeforeDrain = 64;

  UdpEndpointOptions options_;
  UdpSocket socket_;
  SocketError lastError_ = SocketError::None;
  int receiveBufferSize_ = 0;
  ReceiveQueue queue_;
  std::array<std::uint8_t, kMaxDatagramSize> buffer_{};
  bool receiveFailed_ = false;
  unsigned takenSinceDrain_ = 0;
};

}  // namespace pelinor
