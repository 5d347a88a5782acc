// The floor beside the command line's intake: broadcasts one identify request
// and takes the replies with nothing but a bare receive loop (recvfrom one at
// a time, or recvmmsg in batches), on a socket set up as the program's own
// endpoint sets it up. It does nothing with what it receives.
//
//   raw_receiver recvfrom|recvmmsg EXPECTED [SECONDS]
//
// Waits until EXPECTED replies came (or SECONDS, default 10, passed); exit 0
// when they all came. Only for a private network namespace.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace {

constexpr unsigned kBatch = 64;

// Set up through the platform's socket, as the endpoint sets up its own; only
// the receive loops below are bare, since they are what is measured.
pelinor::Status OpenSocket(pelinor::UdpSocket& socket) {
  pelinor::Status made = socket.Open({pelinor::kAnyAddress, 0});
  if (made) made = socket.SetBroadcast();
  if (made) socket.GrowReceiveBuffer(pelinor::kWantedReceiveBuffer, true);
  return made;
}

// Takes what is waiting; the number of datagrams.
long DrainRecvfrom(int fd) {
  std::array<std::uint8_t, pelinor::kMaxDatagramSize + 1> buffer{};
  long taken = 0;
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    if (recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                 &fromLength) < 0) {
      return taken;
    }
    ++taken;
  }
}

long DrainRecvmmsg(int fd) {
  static std::vector<std::array<std::uint8_t, pelinor::kMaxDatagramSize + 1>> buffers(kBatch);
  std::array<iovec, kBatch> vectors{};
  std::array<sockaddr_in, kBatch> senders{};
  std::array<mmsghdr, kBatch> messages{};
  long taken = 0;
  for (;;) {
    for (unsigned i = 0; i < kBatch; ++i) {
      vectors[i] = {buffers[i].data(), buffers[i].size()};
      messages[i].msg_hdr = {};
      messages[i].msg_hdr.msg_name = &senders[i];
      messages[i].msg_hdr.msg_namelen = sizeof senders[i];
      messages[i].msg_hdr.msg_iov = &vectors[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    const int count = recvmmsg(fd, messages.data(), kBatch, 0, nullptr);
    if (count <= 0) return taken;
    taken += count;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: raw_receiver recvfrom|recvmmsg EXPECTED [SECONDS]\n");
    return 2;
  }
  const std::string_view mode = argv[1];
  const long expected = std::atol(argv[2]);
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
  if ((mode != "recvfrom" && mode != "recvmmsg") || expected <= 0 || seconds <= 0) {
    std::fprintf(stderr, "raw_receiver: bad arguments\n");
    return 2;
  }
  pelinor::UdpSocket socket;
  if (const pelinor::Status made = OpenSocket(socket); !made) {
    std::fprintf(stderr, "raw_receiver: socket: %s\n", made.Error().c_str());
    return 1;
  }
  const int fd = socket.Fd();
  const auto request = pelinor::EncodeIdentifyRequest("raw-receiver");
  if (const pelinor::Status sent =
          socket.SendTo(request, {pelinor::kLimitedBroadcast, pelinor::kBoardPort});
      !sent) {
    std::fprintf(stderr, "raw_receiver: sendto: %s\n", sent.Error().c_str());
    return 1;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long taken = 0;
  while (taken < expected && std::chrono::steady_clock::now() < end) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 50) > 0)
      taken += mode == "recvfrom" ? DrainRecvfrom(fd) : DrainRecvmmsg(fd);
  }
  socket.Close();
  std::printf("%ld\n", taken);
  return taken >= expected ? 0 : 1;
}
