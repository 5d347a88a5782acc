// A hostile host for the end-to-end tests: it listens on the board port
// beside the stand-in boards and answers every request of one kind with a
// flood of junk datagrams to whoever sent it, so that the flood arrives in
// front of the real boards' late replies.
//
//   junk_sender identify|configure COUNT MIN_BYTES MAX_BYTES READY_FILE
//   junk_sender forge-bad-mac DELAY_MS MAC_BYTE6 READY_FILE
//
// The second form forges an answer instead: DELAY_MS after each identify
// request it sends a BadMacReply for board 02:00:00:00:00:MAC_BYTE6 from
// its own address. Runs until it is killed; READY_FILE appears once the
// port is open.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace {

bool ReadCount(std::string_view text, std::size_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

bool Triggers(std::string_view kind, std::span<const std::uint8_t> datagram) {
  if (kind == "identify") return pelinor::IsIdentifyRequest(datagram);
  return pelinor::DecodeRequest(datagram).kind == pelinor::RequestKind::ConfigureRequest;
}

}  // namespace

void Ready(const char* path) {
  if (std::FILE* ready = std::fopen(path, "w")) std::fclose(ready);
}

int ForgeBadMac(int argc, char** argv) {
  std::size_t delayMs = 0, byte6 = 0;
  if (argc != 5 || !ReadCount(argv[2], delayMs) || !ReadCount(argv[3], byte6) || byte6 > 255) {
    std::fprintf(stderr, "usage: junk_sender forge-bad-mac DELAY_MS MAC_BYTE6 READY_FILE\n");
    return 2;
  }
  // Bound to the broadcast address, so that a request sent to one board
  // alone still reaches that board and not this socket; the forged reply
  // leaves from a socket of its own, from this host's address.
  pelinor::UdpSocket socket, sender;
  pelinor::Status opened = socket.Open({0xFFFFFFFFu, pelinor::kBoardPort}, {false, true});
  if (opened) opened = sender.Open({pelinor::kAnyAddress, 0}, {false, false});
  if (!opened) {
    std::fprintf(stderr, "junk_sender: %s failed: %s\n", opened.Call(), opened.Error().c_str());
    return 1;
  }
  Ready(argv[4]);
  const pelinor::MacAddress mac{0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(byte6)};
  const auto forged = pelinor::EncodeMacReply(pelinor::DatagramKind::BadMacReply, mac);
  std::vector<std::uint8_t> buffer(2048);
  for (;;) {
    const auto receipt = socket.Receive(buffer);
    if (!receipt || !pelinor::IsIdentifyRequest(std::span(buffer).first(receipt->size))) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    sender.SendTo(forged, receipt->sender);
    std::fprintf(stderr, "junk_sender: forged a BadMacReply to port %u\n", receipt->sender.port);
  }
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "forge-bad-mac") return ForgeBadMac(argc, argv);
  std::size_t count = 0, shortest = 0, longest = 0;
  const std::string_view kind = argc > 1 ? argv[1] : "";
  if (argc != 6 || (kind != "identify" && kind != "configure") || !ReadCount(argv[2], count) ||
      !ReadCount(argv[3], shortest) || !ReadCount(argv[4], longest) || shortest > longest ||
      longest > 65000) {
    std::fprintf(stderr, "usage: junk_sender identify|configure COUNT MIN MAX READY_FILE\n");
    return 2;
  }
  pelinor::UdpSocket socket;
  if (const pelinor::Status opened =
          socket.Open({pelinor::kAnyAddress, pelinor::kBoardPort}, {false, true});
      !opened) {
    std::fprintf(stderr, "junk_sender: %s\n", opened.Error().c_str());
    return 1;
  }
  Ready(argv[5]);
  std::vector<std::uint8_t> buffer(2048);
  const std::vector<std::uint8_t> junk(longest, 0x5a);
  for (;;) {
    const auto receipt = socket.Receive(buffer);
    if (!receipt) continue;
    if (!Triggers(kind, std::span(buffer).first(receipt->size))) continue;
    std::size_t sent = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t size = shortest + i % (longest - shortest + 1);
      sent += socket.SendTo(std::span(junk).first(size), receipt->sender) ? 1 : 0;
    }
    std::fprintf(stderr, "junk_sender: %zu of %zu junk datagrams sent to port %u\n", sent, count,
                 receipt->sender.port);
  }
}
