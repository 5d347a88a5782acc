// The real clock on a real socket: meant to run only inside a private
// network namespace (see CMakeLists.txt); every datagram goes to 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"
#include "tests/support/receive_copy.h"
#include "tools/pelinor-cli/run/steady_tick_clock.h"

namespace pelinor::cli {
namespace {

// A burst of 4,000 replies at the buffer an unprivileged process gets on a
// stock kernel (212,992 asked, 512 replies held): the ticks sleep through it,
// and what the clock drained while sleeping is all there afterwards. The
// queue loses nothing; a machine under load may still see the system drop a
// few, which it counts where it can (not on Windows), but a clock that did
// not drain would keep little more than the buffer's 512.
TEST(SteadyTickClock, DrainsTheWatchedEndpointWhileItSleeps) {
  constexpr int kReplies = 4000;
  SocketStartup startup;
  ASSERT_TRUE(startup.Succeeded());
  const auto made = MakeUdpEndpoint({212992, false, {}});
  DatagramEndpoint& endpoint = *made;
  ASSERT_TRUE(endpoint.Create());
  std::string address;
  int port = 0;
  ASSERT_TRUE(endpoint.GetSockName(address, port));

  UdpSocket board;
  ASSERT_TRUE(board.Open({kAnyAddress, 0}, {.nonBlocking = false}));
  const UdpPeer to{kLoopbackAddress, static_cast<std::uint16_t>(port)};
  std::atomic<bool> done{false};
  std::thread sender([&] {
    const std::vector<std::uint8_t> reply = EncodeIdentityReply(BoardRecord{});
    // As boards on a wire do, in runs with short gaps, fast enough that the
    // system's buffer alone would overflow within one tick.
    for (int i = 0; i < kReplies; ++i) {
      board.SendTo(reply, to);
      if (i % 64 == 63) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });

  SteadyTickClock clock;
  clock.Watch(&endpoint);
  for (auto tick = clock.Now(); !done;) clock.SleepUntil(tick += std::chrono::milliseconds(100));
  sender.join();
  clock.SleepUntil(clock.Now() + std::chrono::milliseconds(50));
  clock.Watch(nullptr);
  board.Close();

  int received = 0;
  while (testing::ReceiveCopy(endpoint)) ++received;
  const DatagramLosses losses = endpoint.Losses();
  EXPECT_EQ(losses.queue, 0u);
  EXPECT_GT(received, 2 * 512);
  if (losses.systemKnown) {
    EXPECT_EQ(received + losses.system, std::uint64_t{kReplies});
  } else {
    EXPECT_LE(received, kReplies);
  }
}

}  // namespace
}  // namespace pelinor::cli
