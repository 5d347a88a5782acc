#include "platform/posix/posix_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Asks for a receive buffer that holds a large burst of replies. The forced
// form passes net.core.rmem_max where the process may; otherwise the kernel
// caps the plain request at that limit without an error.
int GrowReceiveBuffer(int fd, const UdpEndpointOptions& options) {
  const int wanted = options.receiveBuffer > 0 ? options.receiveBuffer : kWantedReceiveBuffer;
  if (!options.forceReceiveBuffer ||
      setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted) != 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
  }
  int granted = 0;
  socklen_t length = sizeof granted;
  if (getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) return 0;
  return granted;
}

std::string DottedSender(std::uint32_t address) {
  in_addr raw{};
  raw.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &raw, text, sizeof text);
  return text;
}

}  // namespace

std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint(const UdpEndpointOptions& options) {
  return std::make_unique<PosixEndpoint>(options);
}

PosixEndpoint::PosixEndpoint(const UdpEndpointOptions& options)
    : options_(options), queue_(options.queue) {}

PosixEndpoint::~PosixEndpoint() { Close(); }

bool PosixEndpoint::Create() {
  if (fd_ >= 0) return true;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    lastError_ = Classify(errno);
    return false;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    lastError_ = Classify(errno);
    close(fd);
    return false;
  }
  fd_ = fd;
  receiveBufferSize_ = GrowReceiveBuffer(fd_, options_);
  // The system then attaches its running drop count to each datagram.
  const int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
  return true;
}

bool PosixEndpoint::GetSockName(std::string& address, int& port) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return false;
  }
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
  address = text;
  port = ntohs(local.sin_port);
  return true;
}

bool PosixEndpoint::SetBroadcast() {
  const int on = 1;
  return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

int PosixEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                          std::uint32_t address) {
  if (fd_ < 0) {
    lastError_ = SocketError::Other;
    return kSocketError;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  to.sin_port = htons(port);
  const ssize_t sent =
      sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent < 0) {
    lastError_ = Classify(errno);
    return kSocketError;
  }
  lastError_ = SocketError::None;
  return static_cast<int>(sent);
}

int PosixEndpoint::ReadBatch() {
  if (!batch_) {
    batch_ = std::make_unique<Batch>();
    for (unsigned i = 0; i < kBatch; ++i) {
      batch_->vectors[i] = {batch_->payload[i].data(), batch_->payload[i].size()};
    }
  }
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
  return recvmmsg(fd_, b.headers.data(), kBatch, MSG_DONTWAIT, nullptr);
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
  if (fd_ < 0) return;
  for (std::size_t read = 0; read < queue_.Limits().datagrams;) {
    const int count = ReadBatch();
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
      if ((header.msg_flags & MSG_TRUNC) != 0) {
        queue_.PushTooLong(sender, port);
      } else {
        const std::size_t length = batch_->headers[static_cast<unsigned>(i)].msg_len;
        queue_.Push({batch_->payload[static_cast<unsigned>(i)].data(), length}, sender, port);
      }
    }
    read += static_cast<std::size_t>(count);
    // A short batch means the socket was empty when it was read.
    if (static_cast<unsigned>(count) < kBatch) return;
  }
}

DatagramLosses PosixEndpoint::Losses() const {
  // The attached count only travels with a later datagram; the socket's own
  // figure also covers drops after the last datagram that got in.
  std::uint64_t system = systemDropsSeen_;
  std::uint32_t info[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof info;
  if (fd_ >= 0 && getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, info, &length) == 0 &&
      length > SK_MEMINFO_DROPS * sizeof info[0]) {
    system = std::max<std::uint64_t>(system, info[SK_MEMINFO_DROPS]);
  }
  return {system, queue_.Dropped()};
}

std::optional<ReceivedDatagram> PosixEndpoint::ReceiveFrom(std::size_t maxSize) {
  if (fd_ < 0) {
    lastError_ = SocketError::Other;
    return std::nullopt;
  }
  // While a caller works through a long queue the system's buffer fills
  // behind it: every batch's worth of datagrams taken, the socket is read again.
  if (queue_.Empty() || ++takenSinceDrain_ >= kBatch) {
    Drain();
    takenSinceDrain_ = 0;
  }
  auto entry = queue_.Pop();
  if (!entry) {
    lastError_ = receiveFailed_ ? SocketError::Other : SocketError::WouldBlock;
    receiveFailed_ = false;
    return std::nullopt;
  }
  // An over-long datagram is taken and lost, never handed on cut.
  if (entry->tooLong || entry->bytes.size() > maxSize) {
    lastError_ = SocketError::Other;
    return std::nullopt;
  }
  lastError_ = SocketError::None;
  return ReceivedDatagram{std::move(entry->bytes), DottedSender(entry->sender), entry->port};
}

void PosixEndpoint::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  queue_.Clear();
}

}  // namespace pelinor
