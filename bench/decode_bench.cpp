#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/typical_reply.h"
#include "protocol/datagram.h"

namespace pelinor {
namespace {

// The sender arrives as text beside the datagram, as the endpoint gives it.
const std::string kSender = "127.0.0.2";

void BM_DecodeIdentityReply(benchmark::State& state) {
  const auto datagram = TypicalIdentityReply();
  for (auto _ : state) {
    auto decoded = DecodeDatagram(datagram, kSender);
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_DecodeIdentityReply);

// Into the same storage every time, as a caller that keeps one record does.
void BM_DecodeIdentityReplyIntoKeptStorage(benchmark::State& state) {
  const auto datagram = TypicalIdentityReply();
  DecodedDatagram decoded;
  for (auto _ : state) {
    DecodeDatagram(datagram, kSender, decoded);
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_DecodeIdentityReplyIntoKeptStorage);

// The floors beside them: a zeroed record with the reply's bytes copied over,
// as decoding once did it.
void BM_ZeroRecordAndCopyBytes(benchmark::State& state) {
  const auto datagram = TypicalIdentityReply();
  for (auto _ : state) {
    BoardRecord record;
    benchmark::DoNotOptimize(record);
    std::copy_n(datagram.begin() + 1, kRecordSize, record.bytes.begin());
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_ZeroRecordAndCopyBytes);

// The copy alone, into a record that is kept.
void BM_CopyBytesIntoKeptRecord(benchmark::State& state) {
  const auto datagram = TypicalIdentityReply();
  BoardRecord record;
  for (auto _ : state) {
    std::copy_n(datagram.begin() + 1, kRecordSize, record.bytes.begin());
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_CopyBytesIntoKeptRecord);

}  // namespace
}  // namespace pelinor
