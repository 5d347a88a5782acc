#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/cli_endpoint.h"
#include "tools/pelinor-cli/log_sink.h"
#include "tools/pelinor-cli/tick_clock.h"

namespace pelinor::cli {

inline constexpr std::chrono::milliseconds kTickInterval{100};
// How often a search that may end early looks for replies between ticks.
inline constexpr std::chrono::milliseconds kPollSlice{1};

enum class BoardAnswer { ConfigureAck, BadMacReply, None };

// When a search may end before its fiftieth tick. `done` is asked after
// every tick and, with `pollBetweenTicks`, after every datagram taken in
// between (every kPollSlice), so that it can end within a few milliseconds
// of the reply it was waiting for.
struct SearchStop {
  std::function<bool()> done;
  bool pollBetweenTicks = false;
};

enum class SearchEnd { Complete, Stopped };

// Drives a BoardExchange on a steady 100 ms tick (tick k at start + k * 100
// ms, so fifty ticks take five seconds however long each one works) and
// passes every piece of new log text to a sink.
//
// A tick takes one waiting datagram, or with `fast` every waiting one, then
// steps the search countdown. Either way "Search Complete" comes with the
// fiftieth tick; fast only lets every reply that arrived before it be logged
// above it.
class ExchangeDriver {
 public:
  ExchangeDriver(BoardExchange& exchange, CliEndpoint& endpoint, TickClock& clock, bool fast);

  // Searches (the first tick), then ticks until the first tick after
  // "Search Complete" on which no datagram was waiting.
  SearchEnd RunSearch(LogSink& log, const SearchStop& stop = {});

  // Runs Configure, whose hooks decide what is sent.
  void Configure(LogSink& log);

  // Ticks until a ConfigureAck or BadMacReply naming one of `macs` is taken,
  // or until `wait` has passed. That answer's log lines go to answerLog,
  // everything else logged meanwhile to otherLog.
  BoardAnswer WaitForAnswer(const std::vector<MacAddress>& macs, std::chrono::duration<double> wait,
                            LogSink& answerLog, LogSink& otherLog);
  // The same for several boards at once, each named by its group of MACs:
  // ticks until every group has its answer or `wait` has passed.
  std::vector<BoardAnswer> WaitForAnswers(const std::vector<std::vector<MacAddress>>& groups,
                                          std::chrono::duration<double> wait, LogSink& answerLog,
                                          LogSink& otherLog);

 private:
  // What one receive found: a datagram the exchange acted on, an empty
  // queue, or a datagram that was waiting but lost (over-long, or an error).
  enum class Take { Datagram, NothingWaiting, Lost };
  Take TakeOne();
  // With fast, the rest of what is waiting; a run of losses ends it, so that
  // an error that keeps coming back cannot hold the tick for ever.
  void TakeRest();
  void Flush(LogSink& log);
  // Sleeps until `moment` in slices, taking what arrives; true when `done`.
  bool PollUntil(TickClock::TimePoint moment, const std::function<bool()>& done, LogSink& log);

  BoardExchange& exchange_;
  CliEndpoint& endpoint_;
  TickClock& clock_;
  bool fast_;
  std::size_t flushed_ = 0;  // how much of the log text the sinks have had
};

}  // namespace pelinor::cli
