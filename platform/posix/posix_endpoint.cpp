#include "platform/posix/posix_endpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
int GrowReceiveBuffer(int fd) {
  const int wanted = kWantedReceiveBuffer;
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted) != 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
  }
  int granted = 0;
  socklen_t length = sizeof granted;
  if (getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) return 0;
  return granted;
}

}  // namespace

std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint() { return std::make_unique<PosixEndpoint>(); }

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
  receiveBufferSize_ = GrowReceiveBuffer(fd_);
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

std::optional<ReceivedDatagram> PosixEndpoint::ReceiveFrom(std::size_t maxSize) {
  if (fd_ < 0) {
    lastError_ = SocketError::Other;
    return std::nullopt;
  }
  // One byte more than allowed: MSG_TRUNC then reports the real length, so a
  // cut datagram is recognised and dropped rather than handed on.
  ReceivedDatagram datagram;
  datagram.bytes.resize(maxSize + 1);
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  const ssize_t length = recvfrom(fd_, datagram.bytes.data(), datagram.bytes.size(), MSG_TRUNC,
                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (length < 0) {
    lastError_ = Classify(errno);
    return std::nullopt;
  }
  if (static_cast<std::size_t>(length) > maxSize) {
    lastError_ = SocketError::Other;
    return std::nullopt;
  }
  datagram.bytes.resize(static_cast<std::size_t>(length));
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  datagram.senderAddress = text;
  datagram.senderPort = ntohs(from.sin_port);
  lastError_ = SocketError::None;
  return datagram;
}

void PosixEndpoint::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace pelinor
