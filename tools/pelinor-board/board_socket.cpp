#include "tools/pelinor-board/board_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelinor {

namespace {

// A whole burst of replies must fit while the kernel hands them to the
// receiver; 4000 replies of 187 bytes take about 4 MB of socket memory.
constexpr int kWantedBuffer = 8 * 1024 * 1024;
constexpr std::size_t kLargestUdpPayload = 65535;

void GrowBuffer(int fd, int option, int forcedOption) {
  // The forced form passes the system's limit where the process may.
  if (setsockopt(fd, SOL_SOCKET, forcedOption, &kWantedBuffer, sizeof kWantedBuffer) != 0) {
    setsockopt(fd, SOL_SOCKET, option, &kWantedBuffer, sizeof kWantedBuffer);
  }
}

}  // namespace

BoardSocket::~BoardSocket() {
  if (fd_ >= 0) close(fd_);
}

bool BoardSocket::Open(std::uint16_t port, std::string& error) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot make a UDP socket: ") + std::strerror(errno);
    return false;
  }
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  GrowBuffer(fd, SO_SNDBUF, SO_SNDBUFFORCE);
  GrowBuffer(fd, SO_RCVBUF, SO_RCVBUFFORCE);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    error = "cannot bind UDP port " + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  fd_ = fd;
  buffer_.resize(kLargestUdpPayload);
  return true;
}

std::optional<Incoming> BoardSocket::Receive() {
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  for (;;) {
    const ssize_t got = recvfrom(fd_, buffer_.data(), buffer_.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got >= 0) {
      Incoming incoming;
      incoming.bytes.assign(buffer_.begin(), buffer_.begin() + got);
      incoming.sender = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
      return incoming;
    }
    // Any other error (an ICMP report of an earlier send, say) is not about
    // a waiting datagram: the caller's poll tells when to look again.
    if (errno != EINTR) return std::nullopt;
  }
}

SendResult BoardSocket::Send(std::span<const std::uint8_t> bytes, const Peer& destination,
                             std::optional<std::uint32_t> source, int& error) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(destination.address);
  to.sin_port = htons(destination.port);
  iovec part{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
  msghdr message{};
  message.msg_name = &to;
  message.msg_namelen = sizeof to;
  message.msg_iov = &part;
  message.msg_iovlen = 1;

  // IP_PKTINFO's ipi_spec_dst sets the source address of this one datagram;
  // every 127/8 address is local on lo, so each board gets its own.
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  if (source) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(*source);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
  }
  for (;;) {
    if (sendmsg(fd_, &message, 0) >= 0) return SendResult::Sent;
    if (errno == EINTR) continue;
    error = errno;
    // ENOBUFS is a full queue further down, not a fault of the datagram: it
    // is worth another try as much as a full socket is.
    const bool full = errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS;
    return full ? SendResult::WouldBlock : SendResult::Failed;
  }
}

}  // namespace pelinor
