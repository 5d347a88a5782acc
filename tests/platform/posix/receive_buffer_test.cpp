// What only Linux can show of the endpoint's receive buffer: the size it
// granted, and a burst the forced size holds with nothing drained. Meant to
// run only inside a private network namespace (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"
#include "tests/support/receive_copy.h"

namespace pelinor {
namespace {

// What the kernel charges a 187-byte datagram on loopback, measured; the
// default buffer of 212,992 bytes holds 256 of them.
constexpr int kChargePerReply = 832;
constexpr int kBurst = 4096;

long RmemMax() {
  std::ifstream file("/proc/sys/net/core/rmem_max");
  long value = 0;
  file >> value;
  return value;
}

// A forced request that was refused falls back to the plain one, capped at
// net.core.rmem_max: more than twice that was granted only by force.
bool MayForceReceiveBuffer() {
  UdpSocket probe;
  if (!probe.Open({kAnyAddress, 0})) return false;
  return probe.GrowReceiveBuffer(kWantedReceiveBuffer, true) > 2 * RmemMax();
}

TEST(LinuxReceiveBuffer, ReportsTheLargestReceiveBufferItCouldGet) {
  const auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  // Linux doubles what it is asked for, for its own bookkeeping; without the
  // privilege to force it, the request is first cut to net.core.rmem_max.
  const long asked = MayForceReceiveBuffer() ? kWantedReceiveBuffer
                                             : std::min<long>(kWantedReceiveBuffer, RmemMax());
  EXPECT_GE(endpoint->ReceiveBufferSize(), 2 * asked);
  std::printf("receive buffer granted: %d bytes (%d replies)\n", endpoint->ReceiveBufferSize(),
              endpoint->ReceiveBufferSize() / kChargePerReply);
}

TEST(LinuxReceiveBuffer, HoldsABurstOf4096Replies) {
  const auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  if (endpoint->ReceiveBufferSize() < kBurst * kChargePerReply) {
    GTEST_SKIP() << "this system grants only " << endpoint->ReceiveBufferSize()
                 << " bytes of receive buffer (not privileged, net.core.rmem_max = " << RmemMax()
                 << "); raise net.core.rmem_max to " << kWantedReceiveBuffer << " to hold "
                 << kBurst << " replies";
  }
  UdpSocket board;
  ASSERT_TRUE(board.Open({0x7F000002u, 0}, {.nonBlocking = false}));  // 127.0.0.2
  std::string address;
  int port = 0;
  ASSERT_TRUE(endpoint->GetSockName(address, port));
  const std::vector<std::uint8_t> reply = EncodeIdentityReply(BoardRecord{});
  for (int i = 0; i < kBurst; ++i) {
    ASSERT_TRUE(board.SendTo(reply, {kLoopbackAddress, static_cast<std::uint16_t>(port)}));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  int received = 0;
  while (testing::ReceiveCopy(*endpoint)) ++received;
  EXPECT_EQ(received, kBurst);
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
}

}  // namespace
}  // namespace pelinor
