#include <benchmark/benchmark.h>

#include <vector>

#include "protocol/datagram.h"
#include "bench/typical_reply.h"

namespace pelinor {
namespace {

void BM_DecodeIdentityReply(benchmark::State& state) {
  const auto datagram = TypicalIdentityReply();
  for (auto _ : state) {
    auto decoded = DecodeDatagram(datagram, "127.0.0.2");
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_DecodeIdentityReply);

}  // namespace
}  // namespace pelinor
