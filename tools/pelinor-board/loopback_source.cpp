#include "tools/pelinor-board/loopback_source.h"

namespace pelinor {

std::uint32_t LoopbackSource(std::size_t board) {
  constexpr std::uint32_t kLoopbackNet = 0x7F000000u;  // 127.0.0.0/8
  constexpr std::size_t kHostsPerBlock = 254;          // .1 to .254
  const std::size_t slot = board + 1;                  // slot 0 would be 127.0.0.1
  const std::size_t block = (slot / kHostsPerBlock) % (1u << 16);
  const std::size_t host = slot % kHostsPerBlock + 1;
  return kLoopbackNet | static_cast<std::uint32_t>(block << 8) | static_cast<std::uint32_t>(host);
}

}  // namespace pelinor
