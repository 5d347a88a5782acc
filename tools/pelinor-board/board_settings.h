#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/board_record.h"

namespace pelinor {

// What one stand-in board reports about itself when it starts.
struct BoardSettings {
  MacAddress mac{};
  std::string description;      // the bytes that go on the wire, without the terminator
  std::uint32_t ipAddress = 0;  // 0: the board takes its settings from DHCP
  std::uint32_t netMask = 0;
  std::uint32_t gateway = 0;
  std::uint8_t octet6 = 0;

  friend bool operator==(const BoardSettings&, const BoardSettings&) = default;
};

// The description field keeps one byte for the terminator.
inline constexpr std::size_t kMaxDescriptionSize = kTextFieldSize - 1;
inline constexpr std::size_t kMaxBoards = 10000;
// Several programs together may play a whole /16 of boards (--first-board).
inline constexpr std::size_t kMaxBoardNumber = 65536;

// Board n (counted from 1) of the default set: MAC 02:00:00:UU:HH:LL with UUHHLL = n,
// address 198.S.B.H with B = (n-1)/253 taken modulo 256, S = 18 + (n-1)/253/256 and
// H = (n-1)%253 + 1, mask 255.255.255.0, gateway 198.S.B.254, octet6 = n mod 256,
// description "Stand-in board n".
BoardSettings DefaultBoard(std::size_t index);
// `count` boards numbered from first + 1.
std::vector<BoardSettings> DefaultBoards(std::size_t count, std::size_t first = 0);

// A board only ever takes an address that can name one station: not a group
// address (bit 0 of the first byte), not all zeros, not the broadcast address.
bool IsUnicastMac(const MacAddress& mac);

// The record the board sends in its identity replies; the new-MAC field holds
// its own MAC, so a program that leaves it alone asks for no change.
BoardRecord RecordFromSettings(const BoardSettings& settings);

}  // namespace pelinor
