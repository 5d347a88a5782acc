#include "platform/posix/posix_endpoint.h"

#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/udp_endpoint.h"

namespace pelinor {

namespace {

SocketError Classify(int error) {
  return (error == EAGAIN || error == EWOULDBLOCK) ? SocketError::WouldBlock : SocketError::Other;
}

// Written for every datagram taken, so by hand rather than through
// inet_ntop's sprintf; the text is the same.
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

std::string DottedSender(std::uint32_t address) {
  std::string text;
  WriteDotted(address, text);
  return text;
}

}  // namespace

std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint(const UdpEndpointOptions& options) {
  return std::make_unique<PosixEndpoint>(options);
}

PosixEndpoint::PosixEndpoint(const UdpEndpointOptions& options)
    : options_(options), queue_(options.queue) {}

PosixEndpoint::~PosixEndpoint() {
  Close();
}

bool PosixEndpoint::Create() {
  if (socket_.IsOpen()) return true;
  if (const Status opened = socket_.Open({kAnyAddress, 0}); !opened) {
    lastError_ = Classify(opened.code);
    return false;
  }
  // A large burst of replies must fit; the forced request passes
  // net.core.rmem_max where the process may.
  const int wanted = options_.receiveBuffer > 0 ? options_.receiveBuffer : kWantedReceiveBuffer;
  receiveBufferSize_ = socket_.GrowReceiveBuffer(wanted, options_.forceReceiveBuffer);
  // The queue and the batch are made and touched now, so that the first
  // burst is not slowed by fresh pages.
  queue_.Reserve();
  MakeBatch();
  // The system then attaches its running drop count to each datagram.
  const int on = 1;
  setsockopt(socket_.Fd(), SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
  return true;
}

bool PosixEndpoint::GetSockName(std::string& address, int& port) {
  const auto local = socket_.LocalAddress();
  if (!local) return false;
  address = DottedSender(local->address);
  port = local->port;
  return true;
}

bool PosixEndpoint::SetBroadcast() {
  return static_cast<bool>(socket_.SetBroadcast());
}

int PosixEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                          std::uint32_t address) {
  if (const Status sent = socket_.SendTo(bytes, {address, port}); !sent) {
    lastError_ = socket_.IsOpen() ? Classify(sent.code) : SocketError::Other;
    return kSocketError;
  }
  lastError_ = SocketError::None;
  return static_cast<int>(bytes.size());
}

void PosixEndpoint::MakeBatch() {
  if (batch_) return;
  batch_ = std::make_unique<Batch>();
  for (unsigned i = 0; i < kBatch; ++i) {
    batch_->vectors[i] = {batch_->payload[i].data(), batch_->payload[i].size()};
  }
}

int PosixEndpoint::ReadBatch(unsigned most) {
  MakeBatch();
  Batch& b = *batch_;
  for (unsigned i = 0; i < kBatch; ++i) {
    msghdr& header = b.headers[i].msg_hdr;
    header.msg_name = &b.senders[i];
    header.msg_namelen = sizeof b.senders[i];
    header.msg_iov = &b.vectors[i];
    header.msg_iovlen = 1;
    header.msg_control = b.control[i].data();
    header.msg_controllen = b.control[i].size();
    header.msg_flags = 0;
  }
  // MSG_TRUNC: an over-long datagram's length is then its real one, which
  // the queue counts against its byte bound.
  return recvmmsg(socket_.Fd(), b.headers.data(), most, MSG_DONTWAIT | MSG_TRUNC, nullptr);
}

void PosixEndpoint::NoteSystemDrops(const msghdr& header) {
  for (const cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr;
       c = CMSG_NXTHDR(const_cast<msghdr*>(&header), const_cast<cmsghdr*>(c))) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
        c->cmsg_len >= CMSG_LEN(sizeof(std::uint32_t))) {
      std::uint32_t drops = 0;
      std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
      systemDropsSeen_ = std::max(systemDropsSeen_, drops);
    }
  }
}

void PosixEndpoint::Drain() {
  if (!socket_.IsOpen()) return;
  // Only as many as the queue has slots for: a datagram read into a full
  // queue would be lost, while in the socket it waits for the next drain.
  const std::size_t room = queue_.Limits().datagrams - queue_.Size();
  for (std::size_t read = 0; read < room;) {
    const auto asked = static_cast<unsigned>(std::min<std::size_t>(kBatch, room - read));
    const int count = ReadBatch(asked);
    if (count < 0) {
      if (Classify(errno) != SocketError::WouldBlock) receiveFailed_ = true;
      return;
    }
    for (int i = 0; i < count; ++i) {
      const msghdr& header = batch_->headers[static_cast<unsigned>(i)].msg_hdr;
      NoteSystemDrops(header);
      std::uint32_t sender = 0;
      std::uint16_t port = 0;
      if (header.msg_namelen >= sizeof(sockaddr_in)) {
        const auto* from = reinterpret_cast<const sockaddr_in*>(header.msg_name);
        sender = ntohl(from->sin_addr.s_addr);
        port = ntohs(from->sin_port);
      }
      const std::size_t length = batch_->headers[static_cast<unsigned>(i)].msg_len;
      if ((header.msg_flags & MSG_TRUNC) != 0) {
        queue_.PushTooLong(length, sender, port);
      } else {
        queue_.Push({batch_->payload[static_cast<unsigned>(i)].data(), length}, sender, port);
      }
    }
    read += static_cast<std::size_t>(count);
    // A short batch means the socket was empty when it was read.
    if (static_cast<unsigned>(count) < asked) return;
  }
}

DatagramLosses PosixEndpoint::Losses() const {
  // The attached count only travels with a later datagram; the socket's own
  // figure also covers drops after the last datagram that got in.
  std::uint64_t system = systemDropsSeen_;
  std::uint32_t info[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof info;
  if (socket_.IsOpen() && getsockopt(socket_.Fd(), SOL_SOCKET, SO_MEMINFO, info, &length) == 0 &&
      length > SK_MEMINFO_DROPS * sizeof info[0]) {
    system = std::max<std::uint64_t>(system, info[SK_MEMINFO_DROPS]);
  }
  return {system, queue_.Dropped()};
}

std::optional<ReceivedDatagram> PosixEndpoint::ReceiveFrom(std::size_t maxSize) {
  ReceivedDatagram received;
  if (!ReceiveInto(received, maxSize)) return std::nullopt;
  return received;
}

const ReceiveQueue::Front* PosixEndpoint::TakeFront(std::size_t maxSize) {
  if (!socket_.IsOpen()) {
    lastError_ = SocketError::Other;
    return nullptr;
  }
  // While a caller works through a long queue the system's buffer fills
  // behind it: every batch's worth of datagrams taken, the socket is read again.
  if (queue_.Empty() || ++takenSinceDrain_ >= kBatch) {
    Drain();
    takenSinceDrain_ = 0;
  }
  front_ = queue_.Peek();
  if (!front_) {
    lastError_ = receiveFailed_ ? SocketError::Other : SocketError::WouldBlock;
    receiveFailed_ = false;
    return nullptr;
  }
  // An over-long datagram is taken and lost, never handed on cut.
  if (front_->tooLong || front_->bytes.size() > maxSize) {
    queue_.DropFront();
    lastError_ = SocketError::TooLong;
    return nullptr;
  }
  lastError_ = SocketError::None;
  return &*front_;
}

bool PosixEndpoint::ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) {
  const ReceiveQueue::Front* entry = TakeFront(maxSize);
  if (entry == nullptr) return false;
  into.bytes.assign(entry->bytes.begin(), entry->bytes.end());
  WriteDotted(entry->sender, into.senderAddress);
  into.senderPort = entry->port;
  queue_.DropFront();
  return true;
}

bool PosixEndpoint::ReceiveAndHandle(ReceivedDatagram& scratch, std::size_t maxSize,
                                     DatagramHandler& handler) {
  const ReceiveQueue::Front* entry = TakeFront(maxSize);
  if (entry == nullptr) return false;
  // The bytes are handed on where the queue keeps them; only the sender's
  // text is made, into the caller's storage.
  WriteDotted(entry->sender, scratch.senderAddress);
  handler.Handle({entry->bytes, scratch.senderAddress, entry->port});
  queue_.DropFront();
  return true;
}

void PosixEndpoint::Close() {
  socket_.Close();
  queue_.Clear();
}

}  // namespace pelinor
