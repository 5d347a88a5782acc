// Pours random datagrams at a UDP port on this host, or sends one well-formed
// identity reply. For bench/flood-window.sh, inside a private network
// namespace only.
//
//   window_flood_sender flood PORT COUNT SEED   COUNT datagrams of random type,
//                                               length (0 to 2,000) and bytes
//   window_flood_sender reply PORT TEXT         one identity reply from 127.0.0.9
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace {

// A blocking socket bound to one loopback address (host order).
pelinor::UdpSocket OpenFrom(std::uint32_t address) {
  pelinor::UdpSocket socket;
  if (const pelinor::Status opened = socket.Open({address, 0}, {.nonBlocking = false}); !opened) {
    std::fprintf(stderr, "window_flood_sender: socket: %s\n", opened.Error().c_str());
    std::exit(1);
  }
  return socket;
}

pelinor::UdpPeer To(int port) {
  return {pelinor::kLoopbackAddress, static_cast<std::uint16_t>(port)};
}

bool Send(pelinor::UdpSocket& socket, const pelinor::UdpPeer& to,
          const std::vector<std::uint8_t>& bytes) {
  for (;;) {
    const pelinor::Status sent = socket.SendTo(bytes, to);
    if (sent) return true;
    if (sent.Code() != ENOBUFS && sent.Code() != EAGAIN) return false;
  }
}

int Flood(int port, long count, unsigned seed) {
  pelinor::UdpSocket socket = OpenFrom(0x7F000005u);  // 127.0.0.5
  const pelinor::UdpPeer to = To(port);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(0, 2000);
  std::uniform_int_distribution<int> byte(0, 255);
  long failed = 0;
  std::vector<std::uint8_t> bytes;
  for (long i = 0; i < count; ++i) {
    bytes.resize(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    if (!Send(socket, to, bytes)) ++failed;
  }
  socket.Close();
  std::fprintf(stderr, "window_flood_sender: %ld datagrams sent to port %d, %ld refused\n",
               count - failed, port, failed);
  return 0;
}

int Reply(int port, const std::string& text) {
  pelinor::BoardRecord record;
  record.SetMac({0x02, 0xf1, 0x00, 0xd0, 0x00, 0x01});
  record.SetIpAddress(0xC6120063u);  // 198.18.0.99
  record.SetNetMask(0xFFFFFF00u);
  record.SetDescription(std::string_view(text).substr(0, pelinor::kTextFieldSize - 1));
  const std::vector<std::uint8_t> bytes = pelinor::EncodeIdentityReply(record);
  pelinor::UdpSocket socket = OpenFrom(0x7F000009u);  // 127.0.0.9
  return Send(socket, To(port), bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "flood") == 0) {
    return Flood(std::atoi(argv[2]), std::atol(argv[3]), static_cast<unsigned>(std::atol(argv[4])));
  }
  if (argc == 4 && std::strcmp(argv[1], "reply") == 0) return Reply(std::atoi(argv[2]), argv[3]);
  std::fprintf(stderr, "usage: %s flood PORT COUNT SEED | reply PORT TEXT\n", argv[0]);
  return 2;
}
