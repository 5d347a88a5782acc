/*
 * Wraps one IPv4 UDP socket, owned through fd_, where -1 means closed. Open makes and binds the
 * descriptor; the other operations check for -1 first and report EBADF, or an empty result,
 * without making a system call. Addresses and ports are in host order in UdpPeer and are converted
 * only where they enter or leave a sockaddr. Sends and receives start again when a signal
 * interrupts them, so EINTR does not reach the caller from them; other failures are returned with
 * the name of the call.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix/failed_call.h"

namespace pelinor {

namespace {

using posix::FailedCall;

sockaddr_in ToSockaddr(const UdpPeer& peer) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(peer.address);
  address.sin_port = htons(peer.port);
  return address;
}

UdpPeer FromSockaddr(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

}  // namespace

bool IsWouldBlockError(int error) {
  // POSIX lets the two codes differ, so both are tested even where they are the same number.
  return error == EAGAIN || error == EWOULDBLOCK;
}

bool IsNoBuffersError(int error) {
  return error == ENOBUFS;
}

std::string SocketErrorText(int error) {
  return std::strerror(error);
}

UdpSocket::~UdpSocket() {
  Close();
}

// The source is left at -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  // Without this test, moving a socket onto itself would close the descriptor it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Status UdpSocket::Open(const UdpPeer& local, const UdpSocketOptions& options) {
  // Opening again replaces the old socket, which is gone even if the new one fails to open.
  Close();
  const int type = SOCK_DGRAM | SOCK_CLOEXEC | (options.nonBlocking ? SOCK_NONBLOCK : 0);
  const int fd = socket(AF_INET, type, 0);
  if (fd < 0) return Status::Fail(FailedCall("socket"));
  fd_ = fd;
  const int on = 1;
  // This has to come before bind, which is where address reuse is decided.
  if (options.reuseAddress) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = ToSockaddr(local);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The failure is captured before close, which may overwrite errno.
    const Failure failed = FailedCall("bind");
    close(fd_);
    fd_ = -1;
    return Status::Fail(failed);
  }
  return Done();
}

void UdpSocket::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

Status UdpSocket::SetBroadcast() {
  const int on = 1;
  if (fd_ < 0) return Status::Fail(FailedCall("setsockopt", EBADF));
  if (setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    return Status::Fail(FailedCall("setsockopt"));
  }
  return Done();
}

Result<UdpPeer> UdpSocket::LocalAddress() {
  using Got = Result<UdpPeer>;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (fd_ < 0) return Got::Fail(FailedCall("getsockname", EBADF));
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return Got::Fail(FailedCall("getsockname"));
  }
  return Got::Ok(FromSockaddr(local));
}

// Tries the forced option first, which can pass the system's limit but needs privilege, and falls
// back to the plain one if it is refused. The result is what the kernel reports afterwards, not
// what was asked: Linux doubles the request for its own bookkeeping, so 65,536 reads back as
// 131,072 when the limit allows it. Zero means closed or unreadable.
int UdpSocket::Grow(int option, int forcedOption, int bytes, bool force) {
  if (fd_ < 0) return 0;
  if (!force || setsockopt(fd_, SOL_SOCKET, forcedOption, &bytes, sizeof bytes) != 0) {
    setsockopt(fd_, SOL_SOCKET, option, &bytes, sizeof bytes);
  }
  int granted = 0;
  socklen_t length = sizeof granted;
  if (getsockopt(fd_, SOL_SOCKET, option, &granted, &length) != 0) return 0;
  return granted;
}

int UdpSocket::GrowReceiveBuffer(int bytes, bool force) {
  return Grow(SO_RCVBUF, SO_RCVBUFFORCE, bytes, force);
}

int UdpSocket::GrowSendBuffer(int bytes, bool force) {
  return Grow(SO_SNDBUF, SO_SNDBUFFORCE, bytes, force);
}

Status UdpSocket::SendTo(std::span<const std::uint8_t> bytes, const UdpPeer& to,
                         std::optional<std::uint32_t> source) {
  if (fd_ < 0) return Status::Fail(FailedCall("sendmsg", EBADF));
  sockaddr_in address = ToSockaddr(to);
  // iovec has no const form; sendmsg only reads through this pointer.
  iovec part{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
  msghdr message{};
  message.msg_name = &address;
  message.msg_namelen = sizeof address;
  message.msg_iov = &part;
  message.msg_iovlen = 1;

  // IP_PKTINFO's ipi_spec_dst sets the source address of this one datagram;
  // every 127/8 address is local on lo, so one socket speaks for many.
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  if (source) {
    // Both control fields must be set before CMSG_FIRSTHDR, which gives null when the length has
    // no room for a header. Without a source they stay zero and the system picks the address.
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    // CMSG_LEN leaves out the padding at the end, while the buffer and msg_controllen use
    // CMSG_SPACE, which counts it.
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(*source);
    // Copied rather than written through a cast, as CMSG_DATA is not promised to be aligned for
    // in_pktinfo.
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
  }
  for (;;) {
    if (sendmsg(fd_, &message, 0) >= 0) return Done();
    if (errno != EINTR) return Status::Fail(FailedCall("sendmsg"));
  }
}

Result<UdpReceipt> UdpSocket::Receive(std::span<std::uint8_t> buffer) {
  using Got = Result<UdpReceipt>;
  if (fd_ < 0) return Got::Fail(FailedCall("recvmsg", EBADF));
  sockaddr_in from{};
  iovec part{buffer.data(), buffer.size()};
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  for (;;) {
    const ssize_t got = recvmsg(fd_, &message, 0);
    if (got >= 0) {
      // Here the size is the bytes stored, at most the buffer's length, because MSG_TRUNC is not
      // asked for; the flag alone tells that the rest was cut. A size of zero is a valid empty
      // datagram, not an end of stream.
      return Got::Ok({static_cast<std::size_t>(got), FromSockaddr(from),
                      (message.msg_flags & MSG_TRUNC) != 0});
    }
    if (errno != EINTR) return Got::Fail(FailedCall("recvmsg"));
  }
}

// Takes up to kMostBatchSlots datagrams in one call without waiting, whatever mode the socket was
// opened in. The first slots, as many as the returned count, have their receipts filled; later
// receipts are left as they were. An empty queue comes back as a failure with the would-block
// code, not as a count of zero.
Result<std::size_t> UdpSocket::ReceiveBatch(std::span<UdpBatchSlot> slots) {
  using Got = Result<std::size_t>;
  if (fd_ < 0) return Got::Fail(FailedCall("recvmmsg", EBADF));
  // On the stack: the headers of one batch.
  const std::size_t count = std::min(slots.size(), kMostBatchSlots);
  std::array<sockaddr_in, kMostBatchSlots> senders;
  std::array<iovec, kMostBatchSlots> parts;
  std::array<mmsghdr, kMostBatchSlots> headers;
  for (std::size_t i = 0; i < count; ++i) {
    parts[i] = {slots[i].bytes.data(), slots[i].bytes.size()};
    headers[i] = {};
    // The kernel writes through these pointers, so the senders, parts and slot buffers must stay
    // in place until the call returns.
    headers[i].msg_hdr.msg_name = &senders[i];
    headers[i].msg_hdr.msg_namelen = sizeof senders[i];
    headers[i].msg_hdr.msg_iov = &parts[i];
    headers[i].msg_hdr.msg_iovlen = 1;
  }
  // MSG_TRUNC: a cut datagram's length is then its whole one.
  int got = -1;
  do {
    got = recvmmsg(fd_, headers.data(), static_cast<unsigned>(count), MSG_DONTWAIT | MSG_TRUNC,
                   nullptr);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Got::Fail(FailedCall("recvmmsg"));
  for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
    const msghdr& header = headers[i].msg_hdr;
    UdpReceipt& receipt = slots[i].receipt;
    // This can exceed the slot's buffer: a 1,500-byte datagram read into 1,024 bytes gives size
    // 1,500 and truncated true, so a reader must bound its access by the buffer.
    receipt.size = headers[i].msg_len;
    receipt.truncated = (header.msg_flags & MSG_TRUNC) != 0;
    // senders starts out unset, so an entry is read only when the kernel reports a whole address
    // for it.
    receipt.sender =
        header.msg_namelen >= sizeof(sockaddr_in) ? FromSockaddr(senders[i]) : UdpPeer{};
  }
  return Got::Ok(static_cast<std::size_t>(got));
}

// The same count that SO_RXQ_OVFL would attach to every datagram, read once
// when it is wanted rather than built by the kernel for each one.
std::optional<std::uint64_t> UdpSocket::ReceiveDrops() const {
  std::uint32_t info[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof info;
  // The kernel shortens length to what it filled in, so the drops entry counts only if length
  // reaches past its start; otherwise the zero from the initialiser would pass for a real count.
  if (fd_ < 0 || getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, info, &length) != 0 ||
      length <= SK_MEMINFO_DROPS * sizeof info[0]) {
    return std::nullopt;
  }
  return info[SK_MEMINFO_DROPS];
}

}  // namespace pelinor
