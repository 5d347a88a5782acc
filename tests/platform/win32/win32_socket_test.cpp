// What only Windows Sockets have of the endpoint and the socket, on the
// loopback of the private network namespace that every Windows test runs in.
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
    EXPECT_TRUE(opened) << opened.Error();
    return socket;
  }
  static std::uint16_t PortOf(UdpSocket& socket) {
    return socket.LocalAddress().ValueOr(UdpPeer{}).port;
  }

 private:
  SocketStartup startup_;
};

// Would-block is the one error the exchange acts on (the send retry).
TEST_F(Win32Socket, TakesOnlyWouldBlockForWouldBlock) {
  for (const int error : {WSAEMSGSIZE, WSAENOBUFS, WSAECONNRESET, 0}) {
    EXPECT_FALSE(IsWouldBlockError(error)) << error;
  }
  EXPECT_TRUE(IsWouldBlockError(WSAEWOULDBLOCK));
  EXPECT_TRUE(IsNoBuffersError(WSAENOBUFS));
}

// The endpoint's cases common to every system are in udp_endpoint_test.cpp.
TEST_F(Win32Socket, TheEndpointsSocketIsNotInherited) {
  auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  DWORD flags = 0;
  const auto handle = reinterpret_cast<HANDLE>(win32::AsSocket(endpoint->ReadyDescriptor()));
  ASSERT_TRUE(GetHandleInformation(handle, &flags)) << GetLastError();
  EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u) << "a started program would inherit the socket";

  endpoint->Close();
  EXPECT_EQ(endpoint->SendTo(Bytes{1}, 9), kSocketError);
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
}

// What Wine cannot show: it sends from the socket's own address whatever
// IN_PKTINFO asks. Run on Windows, this checks the boards' --loopback-senders.
TEST_F(Win32Socket, SendsFromAChosenSourceAddress) {
  UdpSocket receiver = Bound();
  UdpSocket sender = Bound();
  ASSERT_TRUE(sender.SendTo(Bytes{1}, {kLoopbackAddress, PortOf(receiver)}, 0x7F000007u));
  Bytes buffer(4);
  Result<UdpReceipt> got = Result<UdpReceipt>::Fail("nothing received");
  for (int i = 0; i < 100 && !got; ++i) {
    got = receiver.Receive(buffer);
    if (!got) Sleep(10);
  }
  ASSERT_TRUE(got) << got.Error();
  if (UnderWine()) GTEST_SKIP() << "Wine ignores the source address of IN_PKTINFO";
  EXPECT_EQ(got->sender.address, 0x7F000007u);
}

TEST_F(Win32Socket, APortIsSharedOnlyWhenEverySocketAsks) {
  UdpSocket first = Bound(0, {.reuseAddress = true});
  const std::uint16_t port = PortOf(first);
  UdpSocket shared;
  const Status sharedOpen = shared.Open({kAnyAddress, port}, {.reuseAddress = true});
  EXPECT_TRUE(sharedOpen) << sharedOpen.Error();

  UdpSocket exclusive = Bound();
  UdpSocket intruder;
  const Status refused = intruder.Open({kAnyAddress, PortOf(exclusive)}, {.reuseAddress = true});
  EXPECT_FALSE(refused) << "a sharing socket took over a port held exclusively";
  EXPECT_STREQ(refused.Call(), "bind");
  EXPECT_NE(refused.Code(), 0);
}

}  // namespace
}  // namespace pelinor
