#pragma once

#include <sys/socket.h>

#include <array>
#include <cstdint>

#include "platform/datagram_endpoint.h"
#include "platform/receive_queue.h"
#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace pelinor {

class PosixEndpoint final : public DatagramEndpoint {
 public:
  explicit PosixEndpoint(const UdpEndpointOptions& options = {});
  ~PosixEndpoint() override;
  PosixEndpoint(const PosixEndpoint&) = delete;
  PosixEndpoint& operator=(const PosixEndpoint&) = delete;

  bool Create() override;
  bool GetSockName(std::string& address, int& port) override;
  bool SetBroadcast() override;
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override;
  SocketError LastError() const override { return lastError_; }
  // Serves the queue first; drains the socket when the queue is empty and
  // after every batch's worth of datagrams taken.
  // The queue keeps datagrams of up to kMaxDatagramSize bytes; a longer one
  // is given as lost whatever maxSize asks.
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override;
  bool ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) override;
  // The handler must not receive from this endpoint while it runs.
  bool ReceiveAndHandle(ReceivedDatagram& scratch, std::size_t maxSize,
                        DatagramHandler& handler) override;
  void Close() override;

  int ReceiveBufferSize() const override { return receiveBufferSize_; }
  int ReadyDescriptor() const override { return socket_.Fd(); }
  // Reads the socket in batches until it is empty (or one queue's worth has
  // been read, so that a flood cannot hold the caller).
  void Drain() override;
  DatagramLosses Losses() const override;

 private:
  static constexpr unsigned kBatch = 64;
  // One batch of recvmmsg buffers, made once with the socket: the drain
  // allocates nothing.
  struct Batch {
    std::array<std::array<std::uint8_t, kMaxDatagramSize>, kBatch> payload{};
    std::array<sockaddr_storage, kBatch> senders{};
    std::array<std::array<std::uint8_t, 64>, kBatch> control{};
    std::array<iovec, kBatch> vectors{};
    std::array<mmsghdr, kBatch> headers{};
  };
  void MakeBatch();
  int ReadBatch(unsigned most);
  void NoteSystemDrops(const msghdr& header);
  // The queue's oldest datagram when one of at most maxSize bytes is
  // waiting (left queued); else null, with lastError_ set.
  const ReceiveQueue::Front* TakeFront(std::size_t maxSize);

  UdpEndpointOptions options_;
  UdpSocket socket_;
  SocketError lastError_ = SocketError::None;
  int receiveBufferSize_ = 0;
  ReceiveQueue queue_;
  std::unique_ptr<Batch> batch_;
  bool receiveFailed_ = false;         // a drain met an error other than "empty"
  std::uint32_t systemDropsSeen_ = 0;  // the latest count the system attached
  unsigned takenSinceDrain_ = 0;
  std::optional<ReceiveQueue::Front> front_;  // what TakeFront gave
};

}  // namespace pelinor
