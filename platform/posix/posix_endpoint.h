#pragma once

#include "platform/datagram_endpoint.h"

namespace pelinor {

// Big enough for a burst of replies from a large bench, at about 832 bytes of
// kernel accounting per 187-byte reply.
inline constexpr int kWantedReceiveBuffer = 4096 * 832;

class PosixEndpoint final : public DatagramEndpoint {
 public:
  PosixEndpoint() = default;
  ~PosixEndpoint() override;
  PosixEndpoint(const PosixEndpoint&) = delete;
  PosixEndpoint& operator=(const PosixEndpoint&) = delete;

  bool Create() override;
  bool GetSockName(std::string& address, int& port) override;
  bool SetBroadcast() override;
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override;
  SocketError LastError() const override { return lastError_; }
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override;
  void Close() override;

  int ReceiveBufferSize() const override { return receiveBufferSize_; }

 private:
  int fd_ = -1;
  SocketError lastError_ = SocketError::None;
  int receiveBufferSize_ = 0;
};

}  // namespace pelinor
