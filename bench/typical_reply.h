#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/board_reply.h"

namespace pelinor {

// The reply the benchmarks measure: a manual board with a short text.
inline std::vector<std::uint8_t> TypicalIdentityReply() {
  testing::BoardReply board;
  board.mac = {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f};
  board.ip = {198, 18, 0, 10};
  board.description = "VARKEL-26 rev C, bench rack 3";
  return board.Bytes();
}

}  // namespace pelinor
