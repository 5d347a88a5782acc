// Boards that misbehave for the end-to-end tests, beside the stand-in
// boards: each answers every identify request as a board does, but
//
//   silent:MAC:IP   never answers a configure request, nor takes it;
//   old-mac:MAC:IP  takes a request naming it, and acknowledges under the
//                   MAC the request named, not under the new MAC it took.
//
//   fake_board READY_FILE BOARD...
//
// Runs until it is killed; READY_FILE appears once the port is open. One
// line on stderr per request it acts on.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/udp_socket.h"
#include "protocol/datagram.h"

namespace {

struct FakeBoard {
  bool silent = false;
  pelinor::BoardRecord record{};
};

bool ReadBoard(std::string_view text, FakeBoard& board) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view mode = text.substr(0, colon);
  if (mode != "silent" && mode != "old-mac") return false;
  board.silent = mode == "silent";
  unsigned mac[6], ip[4];
  char end = 0;
  const std::string rest(text.substr(colon + 1));
  if (std::sscanf(rest.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x:%u.%u.%u.%u%c", &mac[0], &mac[1], &mac[2],
                  &mac[3], &mac[4], &mac[5], &ip[0], &ip[1], &ip[2], &ip[3], &end) != 10) {
    return false;
  }
  pelinor::MacAddress bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(mac[i]);
  board.record.SetMac(bytes);
  board.record.SetNewMac(bytes);
  board.record.SetIpAddress(ip[0] << 24 | ip[1] << 16 | ip[2] << 8 | ip[3]);
  board.record.SetNetMask(0xFFFFFF00u);
  board.record.SetDescription(board.silent ? "silent fake board" : "old-mac fake board");
  return true;
}

// Takes a configure request as a board does; gives the acknowledgement.
std::vector<std::uint8_t> Take(FakeBoard& board, const pelinor::BoardRecord& request) {
  const pelinor::MacAddress named = request.Mac();
  const bool changed = request.NewMac() != named;
  board.record.SetMac(request.NewMac());
  board.record.SetNewMac(request.NewMac());
  board.record.SetIpAddress(request.IpAddress());
  board.record.SetNetMask(request.NetMask());
  board.record.SetGateway(request.Gateway());
  return pelinor::EncodeMacReply(pelinor::DatagramKind::ConfigureAck, named, changed);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<FakeBoard> boards(argc > 2 ? argc - 2 : 0);
  bool read = argc > 2;
  for (int i = 2; read && i < argc; ++i) read = ReadBoard(argv[i], boards[i - 2]);
  if (!read) {
    std::fprintf(stderr, "usage: fake_board READY_FILE silent|old-mac:MAC:A.B.C.D...\n");
    return 2;
  }
  pelinor::UdpSocket socket;
  if (const pelinor::Status opened =
          socket.Open({pelinor::kAnyAddress, pelinor::kBoardPort}, {false, true});
      !opened) {
    std::fprintf(stderr, "fake_board: %s\n", opened.Error().c_str());
    return 1;
  }
  if (std::FILE* ready = std::fopen(argv[1], "w")) std::fclose(ready);
  std::vector<std::uint8_t> buffer(2048);
  for (;;) {
    const auto receipt = socket.Receive(buffer);
    if (!receipt) continue;
    const auto datagram = std::span(buffer).first(receipt->size);
    if (pelinor::IsIdentifyRequest(datagram)) {
      for (const FakeBoard& board : boards) {
        socket.SendTo(pelinor::EncodeIdentityReply(board.record), receipt->sender);
      }
      continue;
    }
    const pelinor::DecodedRequest request = pelinor::DecodeRequest(datagram);
    if (request.kind != pelinor::RequestKind::ConfigureRequest) continue;
    for (FakeBoard& board : boards) {
      if (board.record.Mac() != request.record.Mac()) continue;
      const std::string mac = pelinor::MacText(board.record.Mac());
      if (board.silent) {
        std::fprintf(stderr, "fake_board: %s stays silent\n", mac.c_str());
        continue;
      }
      socket.SendTo(Take(board, request.record), receipt->sender);
      std::fprintf(stderr, "fake_board: %s took the request, acknowledged as %s\n", mac.c_str(),
                   mac.c_str());
    }
  }
}
