// The endpoint's own queue: what a full one costs in memory, for replies and
// for full-size junk, and what one datagram in and out costs in time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "platform/receive_queue.h"
#include "protocol/datagram.h"

namespace pelinor {
namespace {

std::size_t HeapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mappings of their own
}

// Fills a queue with datagrams of range(0) bytes until it refuses one; the
// counters give what it then holds and the heap it takes.
void BM_FullQueue(benchmark::State& state) {
  const std::vector<std::uint8_t> datagram(static_cast<std::size_t>(state.range(0)), 0x5a);
  std::size_t held = 0, heap = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    {
      ReceiveQueue queue;
      while (queue.Push(datagram, 0x7F000002u, 9999)) {
      }
      held = queue.Size();
      heap = HeapInUse() - before;
      benchmark::DoNotOptimize(queue);
    }
  }
  state.counters["datagrams"] = static_cast<double>(held);
  state.counters["heap_MiB"] = static_cast<double>(heap) / (1 << 20);
  state.counters["heap_per_datagram"] = static_cast<double>(heap) / static_cast<double>(held);
}
BENCHMARK(BM_FullQueue)
    ->Arg(kIdentityReplySize)
    ->Arg(kMaxDatagramSize)
    ->Unit(benchmark::kMillisecond);

// One reply into a queue that holds a burst, and one out.
void BM_PushPop(benchmark::State& state) {
  const std::vector<std::uint8_t> reply(kIdentityReplySize, 0x5a);
  ReceiveQueue queue;
  for (int i = 0; i < 512; ++i) queue.Push(reply, 0x7F000002u, 9999);
  for (auto _ : state) {
    queue.Push(reply, 0x7F000002u, 9999);
    benchmark::DoNotOptimize(queue.Pop());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushPop);

}  // namespace
}  // namespace pelinor
