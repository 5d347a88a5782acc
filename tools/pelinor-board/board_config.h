#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pelinor-board/board_settings.h"

namespace pelinor {

// Far above the largest file that can be valid (10,000 boards with every
// field, the longest descriptions written as \u escapes, are about 7 MB),
// and small enough that a wrong file is refused before it fills the memory.
inline constexpr std::size_t kMaxConfigFileSize = std::size_t{16} << 20;

struct BoardConfig {
  std::vector<BoardSettings> boards;  // empty when error is set
  std::string error;                  // names the file, the board and the field
};

// A JSON array of boards:
//   [{"mac": "02:00:00:00:00:01", "description": "Lab bench", "ip": "198.18.0.10",
//     "mask": "255.255.255.0", "gateway": "198.18.0.254", "octet6": 7}, ...]
// "mac" is required; a missing other field takes the value of the default board
// at the same position. "ip" may be "dhcp" (or "0.0.0.0"). Unknown fields,
// duplicate MACs, a field given twice in one board and MACs that are not
// unicast are refused. ReadBoardConfig refuses a file above kMaxConfigFileSize.
BoardConfig ParseBoardConfig(std::string_view text, std::string_view fileName);
BoardConfig ReadBoardConfig(const std::string& path);

// "02:00:5e:10:00:ff": six pairs of hex digits (either case) joined by colons.
std::optional<MacAddress> ParseMac(std::string_view text);
// Four decimal numbers 0..255 joined by dots, no leading zeros; host order value.
std::optional<std::uint32_t> ParseDotted(std::string_view text);

}  // namespace pelinor
