#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "exchange/board_exchange.h"
#include "bench/typical_reply.h"
#include "tests/support/fake_endpoint.h"

namespace pelinor {
namespace {

using testing::FakeEndpoint;
using testing::FakeSystem;

// What a front end does on RefreshLog: nothing (the command line), or take
// the whole text as the window's log control does.
class Hooks final : public ExchangeHooks {
 public:
  explicit Hooks(bool copyLog) : copyLog_(copyLog) {}
  void Attach(const BoardExchange& exchange) { exchange_ = &exchange; }
  void RefreshLog() override {
    if (!copyLog_) return;
    shown_ = exchange_->LogText();
    benchmark::DoNotOptimize(shown_.data());
  }
  void ShowMessage(const std::string&) override {}
  int ChooseBoard(const std::vector<std::string>&) override { return -1; }
  bool EditSettings(ConfigFormValues&) override { return false; }

 private:
  bool copyLog_;
  const BoardExchange* exchange_ = nullptr;
  std::string shown_;
};

// One tick that takes a waiting reply and logs it. The log and the board
// table grow with every tick, so a run of millions of ticks would measure
// ever larger reallocations (and use gigabytes). Every `replies` ticks the
// exchange searches again, outside the timed part, which empties both; the
// argument is therefore the largest number of boards logged while measuring.
void RunTicks(benchmark::State& state, bool copyLog) {
  const auto replies = static_cast<std::size_t>(state.range(0));
  const auto reply = TypicalIdentityReply();
  FakeEndpoint::State endpointState;
  FakeSystem system;
  Hooks hooks(copyLog);
  BoardExchange exchange(std::make_unique<FakeEndpoint>(endpointState), system, hooks);
  hooks.Attach(exchange);
  exchange.Tick();  // the first tick searches by itself

  std::size_t left = 0;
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
    exchange.Tick();
    --left;
  }
}

void BM_TickLogsReply(benchmark::State& state) { RunTicks(state, false); }
void BM_TickLogsReplyAndCopiesLog(benchmark::State& state) { RunTicks(state, true); }

BENCHMARK(BM_TickLogsReply)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_TickLogsReplyAndCopiesLog)->Arg(64)->Arg(1024)->Arg(16384);

}  // namespace
}  // namespace pelinor
