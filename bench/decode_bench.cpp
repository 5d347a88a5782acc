#include <benchmark/benchmark.h>

#include <vector>

#include "protocol/datagram.h"
#include "tests/support/board_reply.h"

namespace pelinor {
namespace {

// A typical reply: a manual board with a short text.
std::vector<std::uint8_t> IdentityReply() {
  testing::BoardReply board;
  board.mac = {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f};
  board.ip = {198, 18, 0, 10};
  board.description = "VARKEL-26 rev C, bench rack 3";
  return board.Bytes();
}

void BM_DecodeIdentityReply(benchmark::State& state) {
  const auto datagram = IdentityReply();
  for (auto _ : state) {
    auto decoded = DecodeDatagram(datagram, "127.0.0.2");
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_DecodeIdentityReply);

}  // namespace
}  // namespace pelinor
