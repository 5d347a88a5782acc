// Pours random datagrams at a UDP port on this host, or sends one well-formed
// identity reply. For bench/flood-window.sh, inside a private network
// namespace only.
//
//   window_flood_sender flood PORT COUNT SEED   COUNT datagrams of random type,
//                                               length (0 to 2,000) and bytes
//   window_flood_sender reply PORT TEXT         one identity reply from 127.0.0.9
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace {

int OpenFrom(const char* address) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, address, &local.sin_addr);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    std::perror("window_flood_sender: socket");
    std::exit(1);
  }
  return fd;
}

sockaddr_in To(int port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  return to;
}

bool Send(int fd, const sockaddr_in& to, const std::vector<std::uint8_t>& bytes) {
  for (;;) {
    if (sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0) {
      return true;
    }
    if (errno != ENOBUFS && errno != EAGAIN && errno != EINTR) return false;
  }
}

int Flood(int port, long count, unsigned seed) {
  const int fd = OpenFrom("127.0.0.5");
  const sockaddr_in to = To(port);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(0, 2000);
  std::uniform_int_distribution<int> byte(0, 255);
  long failed = 0;
  std::vector<std::uint8_t> bytes;
  for (long i = 0; i < count; ++i) {
    bytes.resize(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    if (!Send(fd, to, bytes)) ++failed;
  }
  close(fd);
  std::fprintf(stderr, "window_flood_sender: %ld datagrams sent to port %d, %ld refused\n", count - failed, port,
               failed);
  return 0;
}

int Reply(int port, const std::string& text) {
  pelinor::BoardRecord record;
  record.SetMac({0x02, 0xf1, 0x00, 0xd0, 0x00, 0x01});
  record.SetIpAddress(0xC6120063u);  // 198.18.0.99
  record.SetNetMask(0xFFFFFF00u);
  record.SetDescription(std::string_view(text).substr(0, pelinor::kTextFieldSize - 1));
  const std::vector<std::uint8_t> bytes = pelinor::EncodeIdentityReply(record);
  const int fd = OpenFrom("127.0.0.9");
  const bool sent = Send(fd, To(port), bytes);
  close(fd);
  return sent ? 0 : 1;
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
