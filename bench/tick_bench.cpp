#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/typical_reply.h"
#include "exchange/board_exchange.h"
#include "tests/support/fake_endpoint.h"

namespace pelinor {
namespace {

using testing::FakeEndpoint;
using testing::FakeSystem;

// The command line's hooks: the log is read from the exchange when it is
// written out, so a refresh itself costs nothing.
class Hooks final : public ExchangeHooks {
 public:
  void RefreshLog() override {}
  void ShowMessage(const std::string&) override {}
  int ChooseBoard(const std::vector<std::string>&) override { return -1; }
  bool EditSettings(ConfigFormValues&) override { return false; }
};

// One tick that takes a waiting reply and logs it. The log and the board
// table grow with every tick, so a run of millions of ticks would measure
// ever larger reallocations (and use gigabytes). Every `replies` ticks the
// exchange searches again, outside the timed part, which empties both; the
// argument is therefore the largest number of boards logged while measuring.
//
// Counters: heap allocations per tick, and how many of them the log's and the
// table's own growth explain (a capacity that changed); the rest would be a
// tick's own temporaries.
void BM_TickLogsReply(benchmark::State& state) {
  const auto replies = static_cast<std::size_t>(state.range(0));
  const auto reply = TypicalIdentityReply();
  FakeEndpoint::State endpointState;
  FakeSystem system;
  Hooks hooks;
  BoardExchange exchange(std::make_unique<FakeEndpoint>(endpointState), system, hooks);
  exchange.Tick();  // the first tick searches by itself
  // One search's worth of ticks beforehand gives the log the capacity that
  // every later search keeps; the table starts afresh with each search.
  for (std::size_t i = 0; i < replies; ++i) {
    endpointState.incoming.push_back(testing::Incoming(reply, "127.0.0.2"));
    exchange.Tick();
  }

  std::size_t left = 0;
  std::size_t allocations = 0;
  std::size_t growths = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      exchange.Search();
      endpointState.sent.clear();
      for (std::size_t i = 0; i < replies; ++i) {
        endpointState.incoming.push_back(testing::Incoming(reply, "127.0.0.2"));
      }
      left = replies;
      state.ResumeTiming();
    }
    const std::size_t logCapacity = exchange.LogText().capacity();
    const std::size_t tableCapacity = exchange.BoardTable().capacity();
    const std::size_t allocationsBefore = bench::Allocations();
    exchange.Tick();
    allocations += bench::Allocations() - allocationsBefore;
    growths += (exchange.LogText().capacity() != logCapacity) +
               (exchange.BoardTable().capacity() != tableCapacity);
    --left;
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["allocs_per_tick"] = static_cast<double>(allocations) / ticks;
  state.counters["growth_allocs_per_tick"] = static_cast<double>(growths) / ticks;
  state.counters["other_allocs"] = static_cast<double>(allocations) - static_cast<double>(growths);
}

BENCHMARK(BM_TickLogsReply)->Arg(64)->Arg(1024)->Arg(16384);

}  // namespace
}  // namespace pelinor
