#include "platform/win32/win32_endpoint.h"

#include <memory>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

void WriteDotted(std::uint32_t address, std::string& out) {
  char text[16];
  char* next = text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned octet = (address >> shift) & 0xFFu;
    if (octet >= 100) *next++ = static_cast<char>('0' + octet / 100);
    if (octet >= 10) *next++ = static_cast<char>('0' + octet / 10 % 10);
    *next++ = static_cast<char>('0' + octet % 10);
    if (shift != 0) *next++ = '.';
  }
  out.assign(text, next);
}

}  // namespace

std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint(const UdpEndpointOptions& options) {
  return std::make_unique<Win32Endpoint>(options);
}

Win32Endpoint::Win32Endpoint(const UdpEndpointOptions& options)
    : options_(options), queue_(options.queue) {}

Win32Endpoint::~Win32Endpoint() {
  Close();
}

bool Win32Endpoint::Create() {
  if (socket_.IsOpen()) return true;
  if (const Status opened = socket_.Open({kAnyAddress, 0}); !opened) {
    lastError_ = win32::ClassifyWinsockError(opened.code);
    return false;
  }
  const int wanted = options_.receiveBuffer > 0 ? options_.receiveBuffer : kWantedReceiveBuffer;
  receiveBufferSize_ = socket_.GrowReceiveBuffer(wanted, options_.forceReceiveBuffer);
  queue_.Reserve();
  return true;
}

bool Win32Endpoint::GetSockName(std::string& address, int& port) {
  const auto local = socket_.LocalAddress();
  if (!local) return false;
  WriteDotted(local->address, address);
  port = local->port;
  return true;
}

bool Win32Endpoint::SetBroadcast() {
  return static_cast<bool>(socket_.SetBroadcast());
}

int Win32Endpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                          std::uint32_t address) {
  if (const Status sent = socket_.SendTo(bytes, {address, port}); !sent) {
    lastError_ = socket_.IsOpen() ? win32::ClassifyWinsockError(sent.code) : SocketError::Other;
    return kSocketError;
  }
  lastError_ = SocketError::None;
  return static_cast<int>(bytes.size());
}

void Win32Endpoint::Drain() {
  if (!socket_.IsOpen()) return;
  // Only as many as the queue has slots for, so that a flood cannot hold the
  // caller: a datagram read into a full queue would be lost, while in the
  // socket it waits for the next drain.
  const std::size_t room = queue_.Limits().datagrams - queue_.Size();
  for (std::size_t read = 0; read < room; ++read) {
    const auto receipt = socket_.Receive(buffer_);
    if (!receipt) {
      if (win32::ClassifyWinsockError(receipt.code) != SocketError::WouldBlock) {
        receiveFailed_ = true;
      }
      return;
    }
    if (receipt->truncated) {
      queue_.PushTooLong(receipt->sender.address, receipt->sender.port);
    } else {
      queue_.Push({buffer_.data(), receipt->size}, receipt->sender.address, receipt->sender.port);
    }
  }
}

std::optional<ReceivedDatagram> Win32Endpoint::ReceiveFrom(std::size_t maxSize) {
  ReceivedDatagram received;
  if (!ReceiveInto(received, maxSize)) return std::nullopt;
  return received;
}

bool Win32Endpoint::ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) {
  if (!socket_.IsOpen()) {
    lastError_ = SocketError::Other;
    return false;
  }
  if (queue_.Empty() || ++takenSinceDrain_ >= kTakenBeforeDrain) {
    Drain();
    takenSinceDrain_ = 0;
  }
  const auto entry = queue_.Peek();
  if (!entry) {
    lastError_ = receiveFailed_ ? SocketError::Other : SocketError::WouldBlock;
    receiveFailed_ = false;
    return false;
  }
  // An over-long datagram is taken and lost, never handed on cut.
  if (entry->tooLong || entry->bytes.size() > maxSize) {
    queue_.DropFront();
    lastError_ = SocketError::Other;
    return false;
  }
  into.bytes.assign(entry->bytes.begin(), entry->bytes.end());
  WriteDotted(entry->sender, into.senderAddress);
  into.senderPort = entry->port;
  queue_.DropFront();
  lastError_ = SocketError::None;
  return true;
}

void Win32Endpoint::Close() {
  socket_.Close();
  queue_.Clear();
}

}  // namespace pelinor
