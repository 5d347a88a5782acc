// The one UDP socket on real loopback sockets. Meant to run only inside a
// private network namespace (see CMakeLists.txt).
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Port 0 lets the system pick a free port, which PortOf reads back. A failed open is only recorded
// as a test failure, so the caller still gets a socket, though not an open one.
UdpSocket Bound(std::uint32_t address, std::uint16_t port = 0, UdpSocketOptions options = {}) {
  UdpSocket socket;
  const Status opened = socket.Open({address, port}, options);
  EXPECT_TRUE(opened) << opened.Error();
  return socket;
}

std::uint16_t PortOf(UdpSocket& socket) {
  return socket.LocalAddress().ValueOr(UdpPeer{}).port;
}

TEST(UdpSocket, SendsFromAChosenSourceAndTellsACutDatagram) {
  UdpSocket receiver = Bound(kAnyAddress);
  UdpSocket sender = Bound(kAnyAddress);
  const UdpPeer to{kLoopbackAddress, PortOf(receiver)};
  const Bytes bytes{1, 2, 3, 4, 5};
  // The socket is bound to any address, so the source is chosen for this one send; the next send
  // names none and is expected to leave from 127.0.0.1.
  ASSERT_TRUE(sender.SendTo(bytes, to, 0x7F000007u));  // from 127.0.0.7
  ASSERT_TRUE(sender.SendTo(bytes, to));

  // Two bytes short of the five sent: size then tells the 3 bytes stored, not the datagram's
  // length, and the cut rest does not come back with the next receive.
  std::vector<std::uint8_t> buffer(3);
  // Non-blocking: a datagram on loopback is there once its send returned.
  const auto cut = receiver.Receive(buffer);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->truncated);
  EXPECT_EQ(cut->size, 3u);
  EXPECT_EQ(cut->sender, (UdpPeer{0x7F000007u, PortOf(sender)}));
  EXPECT_EQ(buffer, (Bytes{1, 2, 3}));

  // An exact fit must not count as cut.
  buffer.resize(5);
  const auto whole = receiver.Receive(buffer);
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->truncated);
  EXPECT_EQ(whole->sender.address, kLoopbackAddress);
  EXPECT_EQ(buffer, bytes);

  const auto none = receiver.Receive(buffer);  // none waiting
  EXPECT_FALSE(none);
  EXPECT_TRUE(none.Code() == EAGAIN || none.Code() == EWOULDBLOCK);
  EXPECT_TRUE(IsWouldBlockError(none.Code()));
  EXPECT_STREQ(none.Call(), "recvmsg");
}

TEST(UdpSocket, APortIsSharedOnlyWhenEverySocketAsks) {
  UdpSocket first = Bound(kAnyAddress, 0, {.reuseAddress = true});
  const std::uint16_t port = PortOf(first);
  UdpSocket shared;
  EXPECT_TRUE(shared.Open({kAnyAddress, port}, {.reuseAddress = true}));
  UdpSocket plain;
  // Both holders of the port allow sharing, yet a bind that does not ask for it is still refused.
  const Status refused = plain.Open({kAnyAddress, port});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Code(), EADDRINUSE);
  EXPECT_STREQ(refused.Call(), "bind");
  EXPECT_EQ(refused.Error(), SocketErrorText(EADDRINUSE));
  EXPECT_FALSE(plain.IsOpen());
}

TEST(UdpSocket, GrowsItsBuffersAndClosesWithItsOwner) {
  int fd = -1;
  {
    UdpSocket socket = Bound(kAnyAddress);
    // The system counts its bookkeeping in: a granted size is at least the
    // one asked for, up to its limit.
    EXPECT_GE(socket.GrowReceiveBuffer(65536, false), 65536);
    EXPECT_GE(socket.GrowSendBuffer(65536, false), 65536);
    UdpSocket moved = std::move(socket);
    EXPECT_FALSE(socket.IsOpen());
    // Noted before the scope ends, since the number is compared once the owner is gone.
    fd = moved.Fd();
    EXPECT_TRUE(moved.SetBroadcast());
  }
  UdpSocket next = Bound(kAnyAddress);
  // POSIX hands out the lowest free descriptor, so the same number comes back only if the old one
  // was closed.
  EXPECT_EQ(next.Fd(), fd) << "the moved-to socket closed its descriptor";
  UdpSocket closed;
  const Status unsent = closed.SendTo(Bytes{1}, {kLoopbackAddress, 9});
  EXPECT_FALSE(unsent);
  EXPECT_EQ(unsent.Code(), EBADF);
  EXPECT_FALSE(closed.SetBroadcast());
  EXPECT_FALSE(closed.LocalAddress());
}

}  // namespace
}  // namespace pelinor
