#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "protocol/datagram.h"

namespace pelinor {
namespace {

std::vector<std::uint8_t> IdentityReply() {
  BoardRecord record;
  record.WriteMac(record_offset::kMac, {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f});
  record.SetIpAddress(FromDottedOctets({198, 18, 0, 10}));
  record.SetNetMask(FromDottedOctets({255, 255, 255, 0}));
  constexpr char kText[] = "VARKEL-26 rev C, bench rack 3";
  std::memcpy(record.bytes.data() + record_offset::kDescription, kText, sizeof kText);
  std::vector<std::uint8_t> datagram{type_byte::kIdentify};
  datagram.insert(datagram.end(), record.bytes.begin(), record.bytes.end());
  return datagram;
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
