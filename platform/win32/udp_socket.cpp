#include "platform/udp_socket.h"

#include <climits>
#include <cstring>
#include <utility>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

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

Failure FailedCall(const char* call, int code = WSAGetLastError()) {
  return {win32::ErrorMessage(code), code, call};
}

SOCKET Handle(int fd) {
  return win32::AsSocket(fd);
}

// A datagram sent to a port where nobody listens makes the system report
// WSAECONNRESET on the next receive of a Windows UDP socket; the program
// never wants that (a board that went away is no error of ours).
void StopConnectionResets(SOCKET socket) {
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
           nullptr);
}

}  // namespace

bool IsWouldBlockError(int error) {
  return error == WSAEWOULDBLOCK;
}

bool IsNoBuffersError(int error) {
  return error == WSAENOBUFS;
}

std::string SocketErrorText(int error) {
  return win32::ErrorMessage(error);
}

UdpSocket::~UdpSocket() {
  Close();
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Status UdpSocket::Open(const UdpPeer& local, const UdpSocketOptions& options) {
  Close();
  // Not inherited: a program this one starts must not keep the port open.
  const SOCKET socket =
      WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) return Status::Fail(FailedCall("WSASocketW"));
  fd_ = static_cast<int>(socket);
  u_long nonBlocking = options.nonBlocking ? 1 : 0;
  if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
    const Failure failed = FailedCall("ioctlsocket");
    Close();
    return Status::Fail(failed);
  }
  StopConnectionResets(socket);
  // Without SO_EXCLUSIVEADDRUSE Windows lets another program's SO_REUSEADDR
  // socket take over the port; sharing is only for those that ask for it.
  const BOOL on = TRUE;
  const int option = options.reuseAddress ? SO_REUSEADDR : SO_EXCLUSIVEADDRUSE;
  setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&on), sizeof on);
  const sockaddr_in address = ToSockaddr(local);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const Failure failed = FailedCall("bind");
    closesocket(socket);
    fd_ = -1;
    return Status::Fail(failed);
  }
  return Done();
}

void UdpSocket::Close() {
  if (fd_ >= 0) closesocket(Handle(fd_));
  fd_ = -1;
}

Status UdpSocket::SetBroadcast() {
  const BOOL on = TRUE;
  if (fd_ < 0) return Status::Fail(FailedCall("setsockopt", WSAENOTSOCK));
  if (setsockopt(Handle(fd_), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on),
                 sizeof on) != 0) {
    return Status::Fail(FailedCall("setsockopt"));
  }
  return Done();
}

Result<UdpPeer> UdpSocket::LocalAddress() {
  using Got = Result<UdpPeer>;
  sockaddr_in local{};
  int length = sizeof local;
  if (fd_ < 0) return Got::Fail(FailedCall("getsockname", WSAENOTSOCK));
  if (getsockname(Handle(fd_), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return Got::Fail(FailedCall("getsockname"));
  }
  return Got::Ok(FromSockaddr(local));
}

// Windows has no forced variant, and sets the size asked for, where Linux
// grants twice that (its bookkeeping counted in). The sizes asked for are
// written for Linux: asked for what Linux would grant, Windows keeps at
// least the same burst (under Wine, whose socket is Linux's, the same).
int UdpSocket::Grow(int option, int, int bytes, bool) {
  if (fd_ < 0) return 0;
  const int asked = bytes > INT_MAX / 2 ? INT_MAX : 2 * bytes;
  setsockopt(Handle(fd_), SOL_SOCKET, option, reinterpret_cast<const char*>(&asked), sizeof asked);
  int granted = 0;
  int length = sizeof granted;
  if (getsockopt(Handle(fd_), SOL_SOCKET, option, reinterpret_cast<char*>(&granted), &length) !=
      0) {
    return 0;
  }
  return granted;
}

int UdpSocket::GrowReceiveBuffer(int bytes, bool force) {
  return Grow(SO_RCVBUF, SO_RCVBUF, bytes, force);
}

int UdpSocket::GrowSendBuffer(int bytes, bool force) {
  return Grow(SO_SNDBUF, SO_SNDBUF, bytes, force);
}

Status UdpSocket::SendTo(std::span<const std::uint8_t> bytes, const UdpPeer& to,
                         std::optional<std::uint32_t> source) {
  if (fd_ < 0) return Status::Fail(FailedCall("WSASendMsg", WSAENOTSOCK));
  sockaddr_in address = ToSockaddr(to);
  WSABUF part{static_cast<ULONG>(bytes.size()),
              reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()))};
  WSAMSG message{};
  message.name = reinterpret_cast<sockaddr*>(&address);
  message.namelen = sizeof address;
  message.lpBuffers = &part;
  message.dwBufferCount = 1;

  // IP_PKTINFO's address sets the source of this one datagram, as on Linux.
  alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
  if (source) {
    message.Control.buf = control;
    message.Control.len = sizeof control;
    WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
    IN_PKTINFO info{};
    info.ipi_addr.s_addr = htonl(*source);
    std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
  }
  DWORD sent = 0;
  if (WSASendMsg(Handle(fd_), &message, 0, &sent, nullptr, nullptr) == 0) return Done();
  return Status::Fail(FailedCall("WSASendMsg"));
}

Result<UdpReceipt> UdpSocket::Receive(std::span<std::uint8_t> buffer) {
  using Got = Result<UdpReceipt>;
  if (fd_ < 0) return Got::Fail(FailedCall("recvfrom", WSAENOTSOCK));
  sockaddr_in from{};
  int fromLength = sizeof from;
  const int got =
      recvfrom(Handle(fd_), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()),
               0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (got >= 0) return Got::Ok({static_cast<std::size_t>(got), FromSockaddr(from), false});
  // A longer datagram fills the buffer, is consumed, and says so by this error.
  const int error = WSAGetLastError();
  if (error == WSAEMSGSIZE) return Got::Ok({buffer.size(), FromSockaddr(from), true});
  return Got::Fail(FailedCall("recvfrom", error));
}

Result<std::size_t> UdpSocket::ReceiveBatch(std::span<UdpBatchSlot> slots) {
  using Got = Result<std::size_t>;
  std::size_t taken = 0;
  for (UdpBatchSlot& slot : slots) {
    const Result<UdpReceipt> got = Receive(slot.bytes);
    if (!got) {
      // What was taken is given; the failure comes again with the next call.
      if (taken > 0) break;
      return Got::Fail(got.Why());
    }
    slot.receipt = *got;
    ++taken;
  }
  return Got::Ok(taken);
}

// Windows keeps no count of a socket's drops.
std::optional<std::uint64_t> UdpSocket::ReceiveDrops() const {
  return std::nullopt;
}

}  // namespace pelinor
