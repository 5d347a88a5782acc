// The one endpoint on real UDP sockets, the same cases on Linux and under
// Wine. Meant to run only inside a private network namespace (see
// CMakeLists.txt); every datagram goes to 127.0.0.1.
#include "platform/udp_endpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/udp_socket.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tests/support/receive_copy.h"

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReceiveCopy;

// Windows counts no drops for a socket.
#ifdef _WIN32
constexpr bool kSystemCountsDrops = false;
#else
constexpr bool kSystemCountsDrops = true;
#endif

// What an unprivileged process may ask for on a stock kernel
// (net.core.rmem_max), which holds a few hundred replies.
constexpr int kStockReceiveBuffer = 212992;

UdpEndpointOptions StockBuffer(ReceiveQueueLimits queue = {}) {
  return {kStockReceiveBuffer, false, queue};
}

Bytes NumberedReply(int i) {
  Bytes reply = EncodeIdentityReply(BoardRecord{});
  reply[1] = static_cast<std::uint8_t>(i >> 8);
  reply[2] = static_cast<std::uint8_t>(i);
  return reply;
}

std::uint32_t AddressOf(const char* dotted) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d);
  return FromDottedOctets({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                           static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)});
}

// Loopback delivers at once; give the receiving side a moment anyway.
void LetArrive() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

class UdpEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startup_.Succeeded()); }

  // A plain socket playing a board. Only at 127.0.0.1: Wine sends from there
  // whatever loopback address the socket is bound to (the sender's text is
  // the protocol's dotted writer, tested there for every octet).
  static UdpSocket Board(const char* address = "127.0.0.1", bool nonBlocking = false) {
    UdpSocket socket;
    const Status opened = socket.Open({AddressOf(address), 0}, {.nonBlocking = nonBlocking});
    EXPECT_TRUE(opened) << address << ": " << opened.Error();
    return socket;
  }
  static std::uint16_t PortOf(UdpSocket& socket) {
    return socket.LocalAddress().ValueOr(UdpPeer{}).port;
  }
  static std::uint16_t PortOf(DatagramEndpoint& endpoint) {
    std::string address;
    int port = 0;
    EXPECT_TRUE(endpoint.GetSockName(address, port));
    return static_cast<std::uint16_t>(port);
  }
  static void SendAll(UdpSocket& from, DatagramEndpoint& to, const std::vector<Bytes>& datagrams) {
    const UdpPeer at{kLoopbackAddress, PortOf(to)};
    for (const Bytes& bytes : datagrams) ASSERT_TRUE(from.SendTo(bytes, at));
  }

 private:
  SocketStartup startup_;
};

// What one receive gives: a datagram (None) or why not.
struct Taken {
  SocketError error = SocketError::None;
  Bytes bytes;
};

Taken Datagram(Bytes bytes) {
  return {SocketError::None, std::move(bytes)};
}
const Taken kTooLong{SocketError::TooLong, {}};
const Taken kNothingWaiting{SocketError::WouldBlock, {}};

std::vector<Bytes> Numbered(int count, Bytes (*make)(int)) {
  std::vector<Bytes> all;
  for (int i = 0; i < count; ++i) all.push_back(make(i));
  return all;
}
Bytes OneByte(int i) {
  return Bytes{static_cast<std::uint8_t>(i)};
}
std::vector<Taken> DatagramsThenNothing(const std::vector<Bytes>& datagrams) {
  std::vector<Taken> taken;
  for (const Bytes& bytes : datagrams) taken.push_back(Datagram(bytes));
  taken.push_back(kNothingWaiting);
  return taken;
}

// What the queue keeps and what it refuses, in the order of arrival, with the
// sender: the cases of every system.
TEST_F(UdpEndpointTest, TakesWhatTheQueueKeepsInOrderAndSaysWhyNot) {
  const std::vector<Bytes> twentyFive = Numbered(25, OneByte);
  const std::vector<Bytes> replies = Numbered(30, NumberedReply);
  const struct {
    const char* name;
    ReceiveQueueLimits queue;
    std::vector<Bytes> sent;
    bool roomLeft;  // what a drain says once they arrived
    std::vector<Taken> taken;
    std::uint64_t queueLosses;
  } cases[] = {
      {"nothing waiting: would-block at once", {}, {}, true, {kNothingWaiting}, 0},
      {"an over-long datagram is lost whole, the next kept",
       {},
       {Bytes(kMaxDatagramSize + 1, 0x11), Bytes(kMaxDatagramSize, 0x22), Bytes{3, 3, 3}, Bytes{}},
       true,
       {kTooLong, Datagram(Bytes(kMaxDatagramSize, 0x22)), Datagram({3, 3, 3}), Datagram({}),
        kNothingWaiting},
       0},
      {"over-long datagrams in a row, each lost alone",
       {},
       {Bytes(kMaxDatagramSize + 1, 1), Bytes(4000, 2), Bytes(kMaxDatagramSize + 1, 3), Bytes{4}},
       true,
       {kTooLong, kTooLong, kTooLong, Datagram({4}), kNothingWaiting},
       0},
      // The rest waits in the socket, and comes once receives make room.
      {"a full queue reads no more and loses nothing",
       {10, 1 << 20},
       twentyFive,
       false,
       DatagramsThenNothing(twentyFive),
       0},
      // 21 replies of 187 bytes fit in 4 KiB.
      {"past the byte bound a datagram is read and refused",
       {100, 4096},
       replies,
       true,
       DatagramsThenNothing(std::vector<Bytes>(replies.begin(), replies.begin() + 21)),
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UdpEndpointOptions options;
    options.queue = c.queue;
    const auto endpoint = MakeUdpEndpoint(options);
    ASSERT_TRUE(endpoint->Create());
    UdpSocket board = Board();
    SendAll(board, *endpoint, c.sent);
    LetArrive();
    EXPECT_EQ(endpoint->Drain(), c.roomLeft);
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
      SCOPED_TRACE("receive " + std::to_string(i));
      const auto got = ReceiveCopy(*endpoint);
      const Taken& expected = c.taken[i];
      EXPECT_EQ(endpoint->LastError(), expected.error);
      ASSERT_EQ(got.has_value(), expected.error == SocketError::None);
      if (!got) continue;
      EXPECT_EQ(got->bytes, expected.bytes);
      EXPECT_EQ(got->senderAddress, "127.0.0.1");
      EXPECT_EQ(got->senderPort, PortOf(board));
    }
    EXPECT_EQ(endpoint->Losses().queue, c.queueLosses);
    EXPECT_EQ(endpoint->Losses().systemKnown, kSystemCountsDrops);
  }
}

// Only would-block is retried by the exchange: any other refusal must not
// be reported as one.
TEST_F(UdpEndpointTest, SaysWhyASendFailed) {
  const auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  UdpSocket board = Board();
  const Bytes request{0xAA, 0x55, 0x01};
  // Refused by the system: broadcast was not allowed yet.
  EXPECT_EQ(endpoint->SendTo(request, PortOf(board)), kSocketError);
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
  ASSERT_TRUE(endpoint->SetBroadcast());
  EXPECT_EQ(endpoint->SendTo(request, PortOf(board)), 3);
  EXPECT_EQ(endpoint->LastError(), SocketError::None);
  endpoint->Close();
  EXPECT_EQ(endpoint->SendTo(request, PortOf(board), kLoopbackAddress), kSocketError);
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
  EXPECT_FALSE(ReceiveCopy(*endpoint));
  EXPECT_EQ(endpoint->LastError(), SocketError::Other);
}

TEST_F(UdpEndpointTest, BroadcastsFromAnyAddressAndHearsTheAnswer) {
  UdpSocket board = Board("0.0.0.0", true);
  const auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  std::string address = "kept";
  int port = 0;
  ASSERT_TRUE(endpoint->GetSockName(address, port));
  EXPECT_EQ(address, "0.0.0.0");
  EXPECT_GT(port, 0);
  ASSERT_TRUE(endpoint->SetBroadcast());
  const Bytes request{0xAA, 0x55, 0x01};
  ASSERT_EQ(endpoint->SendTo(request, PortOf(board)), 3);

  Bytes buffer(16);
  Result<UdpReceipt> got = Result<UdpReceipt>::Fail("nothing received");
  for (int i = 0; i < 100 && !got; ++i) {
    got = board.Receive(buffer);
    if (!got) LetArrive();
  }
  ASSERT_TRUE(got) << got.Error();
  buffer.resize(got->size);
  EXPECT_EQ(buffer, request);
  EXPECT_EQ(got->sender.port, port);

  ASSERT_TRUE(board.SendTo(Bytes{7, 8}, {kLoopbackAddress, PortOf(*endpoint)}));
  std::optional<ReceivedDatagram> reply;
  for (int i = 0; i < 100 && !reply; ++i) {
    reply = ReceiveCopy(*endpoint);
    if (!reply) LetArrive();
  }
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, (Bytes{7, 8}));
  EXPECT_EQ(reply->senderAddress, "127.0.0.1");
  EXPECT_EQ(reply->senderPort, PortOf(board));
}

// A send to a port where nobody listens is no error of the next receive
// (Windows reports one unless told not to).
TEST_F(UdpEndpointTest, ASendToAClosedPortLeavesTheNextReceiveClean) {
  const auto endpoint = MakeUdpEndpoint();
  ASSERT_TRUE(endpoint->Create());
  std::uint16_t closedPort = 0;
  {
    UdpSocket gone = Board();
    closedPort = PortOf(gone);
  }
  ASSERT_EQ(endpoint->SendTo(Bytes{1, 2}, closedPort, kLoopbackAddress), 2);
  LetArrive();
  EXPECT_FALSE(ReceiveCopy(*endpoint));
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
}

// The system holds a few hundred replies: drained every 256, as the window's
// watch or the command line's wait does when woken, none of 4000 is lost.
TEST_F(UdpEndpointTest, KeepsABurstOf4000RepliesWholeWithTheStockBuffer) {
  constexpr int kReplies = 4000;
  const auto endpoint = MakeUdpEndpoint(StockBuffer());
  ASSERT_TRUE(endpoint->Create());
  UdpSocket board = Board();
  const UdpPeer to{kLoopbackAddress, PortOf(*endpoint)};
  for (int i = 0; i < kReplies; ++i) {
    ASSERT_TRUE(board.SendTo(NumberedReply(i), to));
    if (i % 256 == 255) endpoint->Drain();
  }
  LetArrive();

  int received = 0;
  while (const auto datagram = ReceiveCopy(*endpoint)) {
    EXPECT_EQ(datagram->bytes, NumberedReply(received));
    EXPECT_EQ(datagram->senderAddress, "127.0.0.1");
    ++received;
  }
  EXPECT_EQ(received, kReplies);
  EXPECT_EQ(endpoint->LastError(), SocketError::WouldBlock);
  EXPECT_EQ(endpoint->Losses().Total(), 0u);
}

// Every datagram sent is either handed on or counted: by the system when its
// buffer was full (where it counts them), by the queue past its byte bound.
// Past its count of slots the queue reads no more: the rest waits in the
// socket.
TEST_F(UdpEndpointTest, CountsWhatTheSystemAndTheQueueCouldNotKeep) {
  const struct {
    const char* name;
    UdpEndpointOptions options;
    int sent;
    bool systemDrops;
    bool queueDrops;
  } cases[] = {
      {"burst past the stock buffer, not drained in time", StockBuffer(), 3000, true, false},
      {"burst past a queue of 100 slots", StockBuffer({100, 1 << 20}), 300, false, false},
      {"burst past a queue of 4 KiB", StockBuffer({100, 4096}), 300, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto endpoint = MakeUdpEndpoint(c.options);
    ASSERT_TRUE(endpoint->Create());
    UdpSocket board = Board();
    SendAll(board, *endpoint, Numbered(c.sent, NumberedReply));
    LetArrive();
    endpoint->Drain();
    int received = 0;
    while (ReceiveCopy(*endpoint)) ++received;
    const DatagramLosses losses = endpoint->Losses();
    EXPECT_EQ(losses.systemKnown, kSystemCountsDrops);
    EXPECT_EQ(losses.queue > 0, c.queueDrops);
    if (losses.systemKnown) {
      EXPECT_EQ(received + static_cast<int>(losses.Total()), c.sent);
      EXPECT_EQ(losses.system > 0, c.systemDrops);
    } else {
      EXPECT_EQ(losses.system, 0u);
      EXPECT_EQ(received + static_cast<int>(losses.queue) < c.sent, c.systemDrops);
    }
    // The count outlives the socket.
    endpoint->Close();
    EXPECT_EQ(endpoint->Losses().Total(), losses.Total());
  }
}

}  // namespace
}  // namespace pelinor
