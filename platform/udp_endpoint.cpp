#include "platform/udp_endpoint.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/receive_queue.h"
#include "platform/udp_socket.h"
#include "protocol/board_record.h"

namespace pelinor {

namespace {

SocketError Classify(int error) {
  return IsWouldBlockError(error) ? SocketError::WouldBlock : SocketError::Other;
}

// The endpoint on the one UDP socket, the same on every system: a queue of
// its own in front of the socket, filled in batches by Drain, served one
// datagram a receive. What differs between systems is the socket's: how a
// batch is read and whether the system counts its drops.
class UdpEndpoint final : public DatagramEndpoint {
 public:
  explicit UdpEndpoint(const UdpEndpointOptions& options)
      : options_(options), queue_(options.queue) {}
  ~UdpEndpoint() override { Close(); }
  UdpEndpoint(const UdpEndpoint&) = delete;
  UdpEndpoint& operator=(const UdpEndpoint&) = delete;

  bool Create() override;
  std::string CreateFailure() const override { return createFailure_; }
  bool GetSockName(std::string& address, int& port) override;
  bool SetBroadcast() override { return static_cast<bool>(socket_.SetBroadcast()); }
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address) override;
  SocketError LastError() const override { return lastError_; }
  // Serves the queue first; drains the socket when the queue is empty and
  // after every batch's worth of datagrams taken. The queue keeps datagrams
  // of up to kMaxDatagramSize bytes; a longer one is given as lost whatever
  // maxSize asks.
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override;
  void Close() override;

  int ReceiveBufferSize() const override { return receiveBufferSize_; }
  int ReadyDescriptor() const override { return socket_.Fd(); }
  // Reads the socket in batches until it is empty or the queue is full (so
  // that a flood cannot hold the caller).
  bool Drain() override;
  DatagramLosses Losses() const override;

 private:
  static constexpr std::size_t kBatch = kMostBatchSlots;
  using Batch = std::array<UdpBatchSlot, kBatch>;
  void Keep(const UdpBatchSlot& slot);

  UdpEndpointOptions options_;
  UdpSocket socket_;
  SocketError lastError_ = SocketError::None;
  std::string createFailure_;
  int receiveBufferSize_ = 0;
  ReceiveQueue queue_;
  std::unique_ptr<Batch> batch_;  // made once with the socket: a drain allocates nothing
  bool receiveFailed_ = false;    // a drain met an error other than "empty"
  std::size_t takenSinceDrain_ = 0;
  std::string sender_;  // the dotted text of the datagram being handed on
  // The system's count when the socket was closed, so that it outlives it.
  std::optional<std::uint64_t> dropsAtClose_;
};

bool UdpEndpoint::Create() {
  if (socket_.IsOpen()) return true;
  if (const Status opened = socket_.Open({kAnyAddress, options_.localPort}); !opened) {
    lastError_ = Classify(opened.Code());
    createFailure_ = std::string(opened.Call()) + ": " + opened.Error();
    return false;
  }
  createFailure_.clear();
  // A large burst of replies must fit; the forced request passes
  // net.core.rmem_max where the process may.
  const int wanted = options_.receiveBuffer > 0 ? options_.receiveBuffer : kWantedReceiveBuffer;
  receiveBufferSize_ = socket_.GrowReceiveBuffer(wanted, options_.forceReceiveBuffer);
  // The queue and the batch are made and touched now, so that the first
  // burst is not slowed by fresh pages.
  queue_.Reserve();
  if (!batch_) batch_ = std::make_unique<Batch>();
  dropsAtClose_.reset();
  return true;
}

bool UdpEndpoint::GetSockName(std::string& address, int& port) {
  const auto local = socket_.LocalAddress();
  if (!local) return false;
  WriteDottedText(local->address, address);
  port = local->port;
  return true;
}

int UdpEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                        std::uint32_t address) {
  if (const Status sent = socket_.SendTo(bytes, {address, port}); !sent) {
    lastError_ = socket_.IsOpen() ? Classify(sent.Code()) : SocketError::Other;
    return kSocketError;
  }
  lastError_ = SocketError::None;
  return static_cast<int>(bytes.size());
}

void UdpEndpoint::Keep(const UdpBatchSlot& slot) {
  const UdpReceipt& receipt = slot.receipt;
  if (receipt.truncated) {
    queue_.PushTooLong(receipt.size, receipt.sender.address, receipt.sender.port);
  } else {
    queue_.Push({slot.bytes.data(), receipt.size}, receipt.sender.address, receipt.sender.port);
  }
}

bool UdpEndpoint::Drain() {
  if (!socket_.IsOpen()) return true;
  // Only as many as the queue has slots for: a datagram read into a full
  // queue would be lost, while in the socket it waits for the next drain.
  for (std::size_t room = queue_.Limits().datagrams - queue_.Size(); room > 0;) {
    const auto batch = std::span(*batch_).first(std::min(room, kBatch));
    const Result<std::size_t> read = socket_.ReceiveBatch(batch);
    if (!read) {
      if (Classify(read.Code()) != SocketError::WouldBlock) receiveFailed_ = true;
      break;
    }
    for (std::size_t i = 0; i < *read; ++i) Keep(batch[i]);
    room -= *read;
    // A short batch means the socket was empty when it was read.
    if (*read < batch.size()) break;
  }
  // Past the byte bound datagrams are read and refused, so only a full count
  // of slots leaves the rest waiting in the socket.
  return queue_.Size() < queue_.Limits().datagrams;
}

DatagramLosses UdpEndpoint::Losses() const {
  // Read when asked, not per datagram: the system's count only grows.
  const std::optional<std::uint64_t> system =
      socket_.IsOpen() ? socket_.ReceiveDrops() : dropsAtClose_;
  return {system.value_or(0), queue_.Dropped(), system.has_value()};
}

bool UdpEndpoint::ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) {
  if (!socket_.IsOpen()) {
    lastError_ = SocketError::Other;
    return false;
  }
  // While a caller works through a long queue the system's buffer fills
  // behind it: every batch's worth of datagrams taken, the socket is read again.
  if (queue_.Empty() || ++takenSinceDrain_ >= kBatch) {
    Drain();
    takenSinceDrain_ = 0;
  }
  const auto front = queue_.Peek();
  if (!front) {
    lastError_ = receiveFailed_ ? SocketError::Other : SocketError::WouldBlock;
    receiveFailed_ = false;
    return false;
  }
  // An over-long datagram is taken and lost, never handed on cut.
  if (front->tooLong || front->bytes.size() > maxSize) {
    queue_.DropFront();
    lastError_ = SocketError::TooLong;
    return false;
  }
  lastError_ = SocketError::None;
  // The bytes are handed on where the queue keeps them; only the sender's
  // text is made.
  WriteDottedText(front->sender, sender_);
  handler.Handle({front->bytes, sender_, front->port});
  queue_.DropFront();
  return true;
}

void UdpEndpoint::Close() {
  if (socket_.IsOpen()) dropsAtClose_ = socket_.ReceiveDrops();
  socket_.Close();
  queue_.Clear();
}

}  // namespace

std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint(const UdpEndpointOptions& options) {
  return std::make_unique<UdpEndpoint>(options);
}

}  // namespace pelinor
