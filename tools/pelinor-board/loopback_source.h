#pragma once

#include <cstddef>
#include <cstdint>

namespace pelinor {

// The loopback address board i answers from, as an IPv4 value in host order:
// 127.0.0.2, 127.0.0.3, ... 127.0.0.254, then 127.0.1.1 ... 127.0.1.254 and so
// on. Host bytes 0 and 255 are skipped so that every sender looks like an
// ordinary station, and 127.0.0.1 (where the program usually sits) is never used.
std::uint32_t LoopbackSource(std::size_t board);

}  // namespace pelinor
