// Real UDP sockets on loopback. Meant to run only inside a private network
// namespace (see CMakeLists.txt); every datagram goes to 127.0.0.1.
#include "platform/posix/posix_endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace pelinor {
namespace {

// What the kernel charges a 187-byte datagram on loopback, measured; the
// default buffer of 212,992 bytes holds 256 of them.
constexpr int kChargePerReply = 832;
constexpr int kBurst = 4096;
// What an unprivileged process may ask for on a stock kernel
// (net.core.rmem_max); the kernel doubles it, enough for 512 replies.
constexpr int kStockReceiveBuffer = 212992;

UdpEndpointOptions StockBuffer(ReceiveQueueLimits queue = {}) {
  return {kStockReceiveBuffer, false, queue};
}

// A plain socket playing a board at a loopback address of its own.
class Sender {
 public:
  explicit Sender(const char* address) {
    in_addr local{};
    inet_pton(AF_INET, address, &local);
    bound_ = static_cast<bool>(socket_.Open({ntohl(local.s_addr), 0}, {.nonBlocking = false}));
    if (const auto name = socket_.LocalAddress()) port_ = name->port;
  }

  bool Bound() const { return bound_; }
  std::uint16_t Port() const { return port_; }
  bool SendTo(int port, const std::vector<std::uint8_t>& bytes) {
    return static_cast<bool>(
        socket_.SendTo(bytes, {kLoopbackAddress, static_cast<std::uint16_t>(port)}));
  }

 private:
  UdpSocket socket_;
  bool bound_ = false;
  std::uint16_t port_ = 0;
};

int LocalPort(PosixEndpoint& endpoint) {
  std::string address;
  int port = 0;
  EXPECT_TRUE(endpoint.GetSockName(address, port));
  return port;
}

// Loopback delivers at once, but give the receiving side a moment anyway.
void LetArrive() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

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

TEST(PosixEndpoint, ReportsTheLargestReceiveBufferItCouldGet) {
  PosixEndpoint endpoint;
  ASSERT_TRUE(endpoint.Create());
  // Linux doubles what it is asked for, for its own bookkeeping; without the
  // privilege to force it, the request is first cut to net.core.rmem_max.
  const long asked = MayForceReceiveBuffer() ? kWantedReceiveBuffer
                                             : std::min<long>(kWantedReceiveBuffer, RmemMax());
  EXPECT_GE(endpoint.ReceiveBufferSize(), 2 * asked);
  std::printf("receive buffer granted: %d bytes (%d replies)\n", endpoint.ReceiveBufferSize(),
              endpoint.ReceiveBufferSize() / kChargePerReply);
}

TEST(PosixEndpoint, HoldsABurstOf4096Replies) {
  PosixEndpoint endpoint;
  ASSERT_TRUE(endpoint.Create());
  if (endpoint.ReceiveBufferSize() < kBurst * kChargePerReply) {
    GTEST_SKIP() << "this system grants only " << endpoint.ReceiveBufferSize()
                 << " bytes of receive buffer (not privileged, net.core.rmem_max = " << RmemMax()
                 << "); raise net.core.rmem_max to " << kWantedReceiveBuffer << " to hold "
                 << kBurst << " replies";
  }
  Sender board("127.0.0.2");
  ASSERT_TRUE(board.Bound());
  const std::vector<std::uint8_t> reply = EncodeIdentityReply(BoardRecord{});
  for (int i = 0; i < kBurst; ++i) ASSERT_TRUE(board.SendTo(LocalPort(endpoint), reply));
  LetArrive();

  int received = 0;
  while (endpoint.ReceiveFrom(kMaxDatagramSize)) ++received;
  EXPECT_EQ(received, kBurst);
  EXPECT_EQ(endpoint.LastError(), SocketError::WouldBlock);
}

TEST(PosixEndpoint, TakesWholeDatagramsUpToTheLimitWithTheirSender) {
  PosixEndpoint endpoint;
  ASSERT_TRUE(endpoint.Create());
  Sender board("127.0.0.3");
  ASSERT_TRUE(board.Bound());
  std::vector<std::uint8_t> longest(kMaxDatagramSize);
  for (std::size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> tooLong(kMaxDatagramSize + 1, 0xab);
  const int port = LocalPort(endpoint);
  ASSERT_TRUE(board.SendTo(port, tooLong));
  ASSERT_TRUE(board.SendTo(port, longest));
  ASSERT_TRUE(board.SendTo(port, {}));
  LetArrive();

  // The over-long one is taken from the queue and lost, never handed on cut.
  EXPECT_FALSE(endpoint.ReceiveFrom(kMaxDatagramSize).has_value());
  EXPECT_EQ(endpoint.LastError(), SocketError::TooLong);

  const auto whole = endpoint.ReceiveFrom(kMaxDatagramSize);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->bytes, longest);
  EXPECT_EQ(whole->senderAddress, "127.0.0.3");
  EXPECT_EQ(whole->senderPort, board.Port());

  // An empty datagram is one datagram, not "nothing waiting".
  const auto empty = endpoint.ReceiveFrom(kMaxDatagramSize);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->bytes.empty());

  EXPECT_FALSE(endpoint.ReceiveFrom(kMaxDatagramSize).has_value());
  EXPECT_EQ(endpoint.LastError(), SocketError::WouldBlock);
}

// Into storage the caller keeps: the same datagram and sender text as
// ReceiveFrom gives, octets of one to three digits, and the bytes' storage
// reused from one datagram to the next.
TEST(PosixEndpoint, ReceivesIntoKeptStorageWithTheSendersDottedText) {
  PosixEndpoint endpoint;
  ASSERT_TRUE(endpoint.Create());
  const int port = LocalPort(endpoint);
  const char* senders[] = {"127.0.0.1", "127.10.100.255", "127.255.9.99"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    Sender board(senders[i]);
    ASSERT_TRUE(board.Bound()) << senders[i];
    ASSERT_TRUE(board.SendTo(port, std::vector<std::uint8_t>(kIdentityReplySize - i, i)));
  }
  LetArrive();
  ReceivedDatagram into;
  into.bytes.reserve(kMaxDatagramSize);
  const auto* storage = into.bytes.data();
  for (std::uint8_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(senders[i]);
    ASSERT_TRUE(endpoint.ReceiveInto(into, kMaxDatagramSize));
    EXPECT_EQ(into.bytes, std::vector<std::uint8_t>(kIdentityReplySize - i, i));
    EXPECT_EQ(into.senderAddress, senders[i]);
    EXPECT_NE(into.senderPort, 0);
    EXPECT_EQ(into.bytes.data(), storage);
  }
  EXPECT_FALSE(endpoint.ReceiveInto(into, kMaxDatagramSize));
  EXPECT_EQ(endpoint.LastError(), SocketError::WouldBlock);
  EXPECT_EQ(into.senderAddress, senders[2]);  // left as it was
}

// Handed over where the queue keeps it: the same bytes, sender text and
// port as a receive into kept storage gives, each datagram once; an
// over-long one is lost without reaching the handler.
TEST(PosixEndpoint, HandsEachDatagramOverWhereItIsKept) {
  struct Seen final : DatagramHandler {
    std::vector<ReceivedDatagram> datagrams;
    void Handle(const DatagramView& d) override {
      datagrams.push_back(
          {{d.bytes.begin(), d.bytes.end()}, std::string(d.senderAddress), d.senderPort});
    }
  };
  PosixEndpoint endpoint;
  ASSERT_TRUE(endpoint.Create());
  const int port = LocalPort(endpoint);
  Sender board("127.10.100.255");
  ASSERT_TRUE(board.Bound());
  ASSERT_TRUE(board.SendTo(port, std::vector<std::uint8_t>(kIdentityReplySize, 1)));
  ASSERT_TRUE(board.SendTo(port, std::vector<std::uint8_t>(kMaxDatagramSize + 1, 2)));
  ASSERT_TRUE(board.SendTo(port, std::vector<std::uint8_t>(7, 3)));
  LetArrive();
  Seen seen;
  ReceivedDatagram scratch;
  ASSERT_TRUE(endpoint.ReceiveAndHandle(scratch, kMaxDatagramSize, seen));
  EXPECT_FALSE(endpoint.ReceiveAndHandle(scratch, kMaxDatagramSize, seen));
  EXPECT_EQ(endpoint.LastError(), SocketError::TooLong);
  ASSERT_TRUE(endpoint.ReceiveAndHandle(scratch, kMaxDatagramSize, seen));
  EXPECT_FALSE(endpoint.ReceiveAndHandle(scratch, kMaxDatagramSize, seen));
  EXPECT_EQ(endpoint.LastError(), SocketError::WouldBlock);
  ASSERT_EQ(seen.datagrams.size(), 2u);
  EXPECT_EQ(seen.datagrams[0].bytes, std::vector<std::uint8_t>(kIdentityReplySize, 1));
  EXPECT_EQ(seen.datagrams[1].bytes, std::vector<std::uint8_t>(7, 3));
  for (const ReceivedDatagram& d : seen.datagrams) {
    EXPECT_EQ(d.senderAddress, "127.10.100.255");
    EXPECT_EQ(d.senderPort, seen.datagrams[0].senderPort);
    EXPECT_NE(d.senderPort, 0);
  }
  EXPECT_TRUE(scratch.bytes.empty());  // the bytes were never copied out
}

std::vector<std::uint8_t> NumberedReply(int i) {
  std::vector<std::uint8_t> reply = EncodeIdentityReply(BoardRecord{});
  reply[1] = static_cast<std::uint8_t>(i >> 8);
  reply[2] = static_cast<std::uint8_t>(i);
  return reply;
}

TEST(PosixEndpoint, KeepsABurstOf4000RepliesWholeWithTheStockBuffer) {
  constexpr int kReplies = 4000;
  PosixEndpoint endpoint(StockBuffer());
  ASSERT_TRUE(endpoint.Create());
  if (RmemMax() < kStockReceiveBuffer) GTEST_SKIP() << "net.core.rmem_max is below the default";
  ASSERT_LE(endpoint.ReceiveBufferSize(), 2 * kStockReceiveBuffer);
  ASSERT_LT(endpoint.ReceiveBufferSize(), kReplies * kChargePerReply);
  Sender board("127.0.0.2");
  ASSERT_TRUE(board.Bound());
  const int port = LocalPort(endpoint);

  // The system holds 512 of them: drained every 256, as the window's notifier
  // or the command line's poll does when woken, none of the 4000 is lost.
  for (int i = 0; i < kReplies; ++i) {
    ASSERT_TRUE(board.SendTo(port, NumberedReply(i)));
    if (i % 256 == 255) endpoint.Drain();
  }
  LetArrive();

  int received = 0;
  while (const auto datagram = endpoint.ReceiveFrom(kMaxDatagramSize)) {
    EXPECT_EQ(datagram->bytes, NumberedReply(received));
    EXPECT_EQ(datagram->senderAddress, "127.0.0.2");
    ++received;
  }
  EXPECT_EQ(received, kReplies);
  EXPECT_EQ(endpoint.LastError(), SocketError::WouldBlock);
  EXPECT_EQ(endpoint.Losses().Total(), 0u);
}

// Every datagram sent is either handed on or counted: by the system when its
// buffer was full, by the queue past its byte bound. Past its count of
// slots the queue reads no more: the rest waits in the socket.
TEST(PosixEndpoint, CountsWhatTheSystemAndTheQueueCouldNotKeep) {
  const struct {
    const char* name;
    UdpEndpointOptions options;
    int sent;
    bool systemDrops;
    bool queueDrops;
  } cases[] = {
      {"burst past the stock buffer, not drained in time", StockBuffer(), 1000, true, false},
      {"burst past a queue of 100 slots", StockBuffer({100, 1 << 20}), 300, false, false},
      {"burst past a queue of 4 KiB", StockBuffer({100, 4096}), 300, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PosixEndpoint endpoint(c.options);
    ASSERT_TRUE(endpoint.Create());
    Sender board("127.0.0.2");
    ASSERT_TRUE(board.Bound());
    for (int i = 0; i < c.sent; ++i)
      ASSERT_TRUE(board.SendTo(LocalPort(endpoint), NumberedReply(i)));
    LetArrive();
    endpoint.Drain();
    int received = 0;
    while (endpoint.ReceiveFrom(kMaxDatagramSize)) ++received;
    const DatagramLosses losses = endpoint.Losses();
    EXPECT_EQ(received + static_cast<int>(losses.Total()), c.sent);
    EXPECT_EQ(losses.system > 0, c.systemDrops);
    EXPECT_EQ(losses.queue > 0, c.queueDrops);
  }
}

}  // namespace
}  // namespace pelinor
