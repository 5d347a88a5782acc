/*
 * Computes the default boards from their position alone, so the same index gives the same board in
 * every run and program. It also holds the test for usable MACs and the step from settings to the
 * record that goes on the wire.
 */
#include "tools/pelinor-board/board_settings.h"

#include <algorithm>

namespace pelinor {

namespace {
constexpr std::size_t kHostsPerBlock = 253;  // .1 to .253; .254 is the gateway
constexpr std::uint8_t kGatewayHost = 254;
}  // namespace

BoardSettings DefaultBoard(std::size_t index) {
  const std::size_t n = index + 1;
  const std::size_t blocks = index / kHostsPerBlock;
  // Past 256 blocks of 198.18 the boards go on in 198.19: still the bench range.
  const auto second = static_cast<std::uint8_t>(18 + blocks / 256);
  const auto block = static_cast<std::uint8_t>(blocks);
  const auto host = static_cast<std::uint8_t>(index % kHostsPerBlock + 1);
  BoardSettings board;
  // The low three bytes hold n, high byte first: board 258 gets 02:00:00:00:01:02.
  board.mac = {0x02,
               0x00,
               0x00,
               static_cast<std::uint8_t>(n >> 16),
               static_cast<std::uint8_t>(n >> 8),
               static_cast<std::uint8_t>(n)};
  board.description = "Stand-in board " + std::to_string(n);
  board.ipAddress = FromDottedOctets({198, second, block, host});
  board.netMask = FromDottedOctets({255, 255, 255, 0});
  board.gateway = FromDottedOctets({198, second, block, kGatewayHost});
  board.octet6 = static_cast<std::uint8_t>(n);
  return board;
}

std::vector<BoardSettings> DefaultBoards(std::size_t count, std::size_t first) {
  std::vector<BoardSettings> boards;
  boards.reserve(count);
  // first is an index from 0, one less than the number of the first board.
  for (std::size_t i = 0; i < count; ++i) boards.push_back(DefaultBoard(first + i));
  return boards;
}

bool IsUnicastMac(const MacAddress& mac) {
  constexpr std::uint8_t kGroupBit = 0x01;
  const bool allZero = std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; });
  return (mac[0] & kGroupBit) == 0 && !allZero;  // broadcast has the group bit set too
}

BoardRecord RecordFromSettings(const BoardSettings& settings) {
  BoardRecord record;
  record.SetMac(settings.mac);
  record.SetOctet6(settings.octet6);
  record.SetIpAddress(settings.ipAddress);
  record.SetNetMask(settings.netMask);
  record.SetGateway(settings.gateway);
  record.SetNewMac(settings.mac);
  // A longer description is cut, not refused, to leave room for the terminator.
  record.SetDescription(std::string_view(settings.description).substr(0, kMaxDescriptionSize));
  return record;
}

}  // namespace pelinor
