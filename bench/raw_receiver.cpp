// The yardstick of bench/cli-expect-early.sh: the least a program can do to
// learn of N boards. One identify request, then a blocking read until N
// distinct MAC addresses answered; the time from just before the send to the
// last reply. Prints the median of RUNS runs, in seconds.
//
//   bench_raw_receiver N RUNS        (inside a private network namespace only)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace {

double OneRun(std::size_t boards) {
  using Clock = std::chrono::steady_clock;
  pelinor::UdpSocket socket;
  pelinor::Status made = socket.Open({pelinor::kAnyAddress, 0}, {.nonBlocking = false});
  if (made) made = socket.SetBroadcast();
  if (!made) {
    std::fprintf(stderr, "bench_raw_receiver: socket: %s\n", made.Error().c_str());
    std::exit(1);
  }
  const auto request = pelinor::EncodeIdentifyRequest("bench");
  std::vector<std::uint8_t> buffer(pelinor::kMaxDatagramSize);
  std::set<pelinor::MacAddress> macs;
  const auto start = Clock::now();
  if (const pelinor::Status sent =
          socket.SendTo(request, {pelinor::kLimitedBroadcast, pelinor::kBoardPort});
      !sent) {
    std::fprintf(stderr, "bench_raw_receiver: send: %s\n", sent.Error().c_str());
    std::exit(1);
  }
  while (macs.size() < boards) {
    const auto receipt = socket.Receive(buffer);
    if (!receipt) {
      std::fprintf(stderr, "bench_raw_receiver: receive: %s\n", receipt.Error().c_str());
      std::exit(1);
    }
    if (receipt->truncated || receipt->size != pelinor::kIdentityReplySize) continue;
    const auto decoded = pelinor::DecodeDatagram({buffer.data(), receipt->size}, {});
    if (decoded.kind == pelinor::DatagramKind::IdentityReply) macs.insert(decoded.record.Mac());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 1 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: %s N RUNS\n", argv[0]);
    return 2;
  }
  const auto boards = static_cast<std::size_t>(std::atoi(argv[1]));
  std::vector<double> times;
  for (int run = 0; run < std::atoi(argv[2]); ++run) times.push_back(OneRun(boards));
  std::sort(times.begin(), times.end());
  std::printf("%.6f\n", times[times.size() / 2]);
  return 0;
}
