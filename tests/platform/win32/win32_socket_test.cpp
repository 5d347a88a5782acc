// The endpoint and the socket on Windows Sockets, on the loopback of the
// private network namespace that every Windows test runs in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/socket_startup.h"
#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "platform/win32/winsock.h"

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Wine's ntdll names itself; Windows' does not.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class Win32Socket : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startup_.Succeeded()); }

  static UdpSocket Bound(std::uint16_t port = 0, UdpSocketOptions options = {}) {
    UdpSocket socket;
    const Status opened = socket.Open({kAnyAddress, port}, options);
    EXPECT_TRUE(opened) << opened.error;
    return socket;
  }
  static std::uint16_t PortOf(UdpSocket& socket) {
    return socket.LocalAddress().value.value_or(UdpPeer{}).port;
  }
  static std::uint16_t PortOf(DatagramEndpoint& endpoint) {
    std::string address;
    int port = 0;
    endpoint.GetSockName(address, port);
    return static_cast<std::uint16_t>(port);
  }

 private:
  SocketStartup startup_;
};

TEST_F(Win32Socket, ClassifiesOnlyWouldBlockAsWouldBlock) {
  struct Case {
    int error;
    SocketError kind;
  };
  for (const Case& c : {Case{WSAEWOULDBLOCK, SocketError::WouldBlock},
                        Case{WSAEMSGSIZE, SocketError::Other}, Case{WSAENOBUFS, SocketError::Other},
                        Case{WSAECONNRESET, SocketError::Other}, Case{0, SocketError::Other}}) {
    EXPECT_EQ(win32::ClassifyWinsockError(c.error), c.kind) << c.error;
  }
}

TEST_F(Win32Socket, EndpointIsOnAnyAddressNonBlockingAndNotInherited) {
  auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  std::string address = "kept";
  int port = 0;
  ASSERT_TRUE(endpoint->GetSockName(address, port));
  EXPECT_EQ(address, "0.0.0.0");
  EXPECT_GT(port, 0);
  // Nothing waiting: at once, and as would-block.
  EXPECT_FALSE(endpoint->ReceiveFrom(kMaxDatagramSize));
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
  EXPECT_FALSE(endpoint->Losses().systemKnown);

  DWORD flags = 0;
  const auto handle = reinterpret_cast<HANDLE>(win32::AsSocket(endpoint->ReadyDescriptor()));
  ASSERT_TRUE(GetHandleInformation(handle, &flags)) << GetLastError();
  EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u) << "a started program would inherit the socket";

  endpoint->Close();
  EXPECT_EQ(endpoint->SendTo(Bytes{1}, 9), kSocketError);
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
}

TEST_F(Win32Socket, BroadcastReachesASocketOnThePortWithTheSendersAddress) {
  UdpSocket board = Bound(0, {.reuseAddress = true});
  auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  ASSERT_TRUE(endpoint->SetBroadcast());
  const Bytes request{0xAA, 0x55, 0x01};
  ASSERT_EQ(endpoint->SendTo(request, PortOf(board)), 3);

  Bytes buffer(16);
  Result<UdpReceipt> got;
  for (int i = 0; i < 100 && !got; ++i) {
    got = board.Receive(buffer);
    if (!got) Sleep(10);
  }
  ASSERT_TRUE(got) << got.error;
  buffer.resize(got->size);
  EXPECT_EQ(buffer, request);
  EXPECT_EQ(got->sender.port, PortOf(*endpoint));

  // The answer comes back to the endpoint, sender in dotted text.
  ASSERT_TRUE(board.SendTo(Bytes{7, 8}, {kLoopbackAddress, PortOf(*endpoint)}));
  std::optional<ReceivedDatagram> reply;
  for (int i = 0; i < 100 && !reply; ++i) {
    reply = endpoint->ReceiveFrom(kMaxDatagramSize);
    if (!reply) Sleep(10);
  }
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, (Bytes{7, 8}));
  EXPECT_EQ(reply->senderAddress, "127.0.0.1");
  EXPECT_EQ(reply->senderPort, PortOf(board));
}

// Sends from a plain socket to the endpoint and waits until the last one has
// arrived (loopback keeps their order).
void SendAll(UdpSocket& from, DatagramEndpoint& to, std::uint16_t port,
             const std::vector<Bytes>& datagrams) {
  for (const Bytes& bytes : datagrams) ASSERT_TRUE(from.SendTo(bytes, {kLoopbackAddress, port}));
  Sleep(50);
  to.Drain();
}

TEST_F(Win32Socket, DropsADatagramOver1500BytesAndKeepsTheNextWhole) {
  auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  UdpSocket sender = Bound();
  SendAll(sender, *endpoint, PortOf(*endpoint),
          {Bytes(kMaxDatagramSize + 1, 0x11), Bytes(kMaxDatagramSize, 0x22), Bytes{3, 3, 3}});

  EXPECT_FALSE(endpoint->ReceiveFrom(kMaxDatagramSize));
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
  const auto full = endpoint->ReceiveFrom(kMaxDatagramSize);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->bytes, Bytes(kMaxDatagramSize, 0x22));
  const auto small = endpoint->ReceiveFrom(kMaxDatagramSize);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->bytes, (Bytes{3, 3, 3}));
  EXPECT_FALSE(endpoint->ReceiveFrom(kMaxDatagramSize));
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
}

// A full queue reads no more: what it has no slot for waits in the socket,
// and nothing is lost.
TEST_F(Win32Socket, DrainsIntoTheBoundedQueueAndLeavesTheRestInTheSocket) {
  UdpEndpointOptions options;
  options.queue.datagrams = 10;
  auto endpoint = MakeUdpEndpoint(options);
  ASSERT_TRUE(endpoint->Create());
  UdpSocket sender = Bound();
  std::vector<Bytes> burst;
  for (std::uint8_t i = 0; i < 25; ++i) burst.push_back(Bytes{i});
  SendAll(sender, *endpoint, PortOf(*endpoint), burst);  // 0..9 taken in
  EXPECT_EQ(endpoint->Losses().queue, 0u) << "one drain reads at most one queue's worth";

  // With room for one, a drain keeps 10 and reads no further; 11..24 wait.
  ASSERT_EQ(endpoint->ReceiveFrom(kMaxDatagramSize).value_or(ReceivedDatagram{}).bytes, Bytes{0});
  endpoint->Drain();
  EXPECT_EQ(endpoint->Losses().queue, 0u);
  EXPECT_EQ(endpoint->Losses().system, 0u);
  EXPECT_FALSE(endpoint->Losses().systemKnown);
  std::vector<int> taken;
  while (auto got = endpoint->ReceiveFrom(kMaxDatagramSize)) taken.push_back(got->bytes.at(0));
  std::vector<int> all(24);
  for (int i = 0; i < 24; ++i) all[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(taken, all);
}

TEST_F(Win32Socket, ASendToAClosedPortLeavesTheNextReceiveClean) {
  auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  std::uint16_t closedPort = 0;
  {
    UdpSocket gone = Bound();
    closedPort = PortOf(gone);
  }
  ASSERT_EQ(endpoint->SendTo(Bytes{1, 2}, closedPort, kLoopbackAddress), 2);
  Sleep(50);
  // Without SIO_UDP_CONNRESET off this would be WSAECONNRESET.
  EXPECT_FALSE(endpoint->ReceiveFrom(kMaxDatagramSize));
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
}

// What Wine cannot show: it sends from the socket's own address whatever
// IN_PKTINFO asks. Run on Windows, this checks the boards' --loopback-senders.
TEST_F(Win32Socket, SendsFromAChosenSourceAddress) {
  UdpSocket receiver = Bound();
  UdpSocket sender = Bound();
  ASSERT_TRUE(sender.SendTo(Bytes{1}, {kLoopbackAddress, PortOf(receiver)}, 0x7F000007u));
  Bytes buffer(4);
  Result<UdpReceipt> got;
  for (int i = 0; i < 100 && !got; ++i) {
    got = receiver.Receive(buffer);
    if (!got) Sleep(10);
  }
  ASSERT_TRUE(got) << got.error;
  if (UnderWine()) GTEST_SKIP() << "Wine ignores the source address of IN_PKTINFO";
  EXPECT_EQ(got->sender.address, 0x7F000007u);
}

TEST_F(Win32Socket, APortIsSharedOnlyWhenEverySocketAsks) {
  UdpSocket first = Bound(0, {.reuseAddress = true});
  const std::uint16_t port = PortOf(first);
  UdpSocket shared;
  const Status sharedOpen = shared.Open({kAnyAddress, port}, {.reuseAddress = true});
  EXPECT_TRUE(sharedOpen) << sharedOpen.error;

  UdpSocket exclusive = Bound();
  UdpSocket intruder;
  const Status refused = intruder.Open({kAnyAddress, PortOf(exclusive)}, {.reuseAddress = true});
  EXPECT_FALSE(refused) << "a sharing socket took over a port held exclusively";
  EXPECT_STREQ(refused.call, "bind");
  EXPECT_NE(refused.code, 0);
}

}  // namespace
}  // namespace pelinor
