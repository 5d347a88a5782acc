#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/output/log_sink.h"
#include "tools/pelinor-cli/run/steady_tick_clock.h"
#include "tools/pelinor-cli/run/verbose_endpoint.h"

namespace pelinor::cli {

inline constexpr std::chrono::milliseconds kTickInterval{100};
// How long a search goes on reading after "Search Complete" at most.
inline constexpr std::chrono::milliseconds kFinalDrainTime{1000};
// Datagrams taken in one go at most, so that a run ends even on a clock
// that does not move while it reads.
inline constexpr std::size_t kMostPerDrain = 100000;

enum class BoardAnswer { ConfigureAck, BadMacReply, None };

// Whose answers count: with `sender`, only those from that address (dotted
// text); an answer naming the board from elsewhere is passed to `other`
// and not taken as the board's.
struct AnswerFrom {
  std::optional<std::string> sender;
  std::function<void(const std::string& from)> other;
};

// When a search may end before "Search Complete". `done` is asked after
// every tick and, with --fast, after every datagram taken in between, so
// that the search ends at the reply it was waiting for; it must be cheap.
struct SearchStop {
  std::function<bool()> done;
  // Whether a stop still takes the replies that are waiting; not when the
  // stop is an interrupt that ends the command.
  bool takeWaiting = true;
};

enum class SearchEnd { Complete, Stopped };

// Drives a BoardExchange on a steady 100 ms tick (tick k at start + k * 100
// ms, so fifty ticks take five seconds however long each one works) and
// passes the exchange's events to a sink, which writes them at each flush.
//
// A search tick takes one waiting datagram, then steps the search
// countdown; with `fast` every datagram is taken as it arrives, between the
// ticks too, so that the receive queue stays a guard against floods and
// never what limits how many boards are listed. Either way
// "Search Complete" comes with the last tick of the search (the fiftieth
// unless asked otherwise); then whatever is waiting
// is taken at once, for at most kFinalDrainTime, and the search ends. No
// flood of datagrams can make a search last longer than that, nor a wait
// for an answer longer than its time plus one tick.
class ExchangeDriver final : private ExchangeListener {
 public:
  // A search runs `searchTicks` ticks before "Search Complete" (the
  // exchange's own fifty when left at that): the exchange's countdown is
  // stepped evenly over them.
  ExchangeDriver(BoardExchange& exchange, VerboseEndpoint& endpoint, TickClock& clock, bool fast,
                 const Printer& printer, long searchTicks = kSearchTicks);
  ~ExchangeDriver() override;
  ExchangeDriver(const ExchangeDriver&) = delete;
  ExchangeDriver& operator=(const ExchangeDriver&) = delete;

  // Searches (the first tick), ticks until "Search Complete", then takes
  // what is waiting. Ends early when the log can no longer be written, or
  // when `stop` says so (Stopped), then too after taking what is waiting.
  SearchEnd RunSearch(LogSink& log, const SearchStop& stop = {});

  // Ticks until a ConfigureAck or BadMacReply naming one of `macs` is taken,
  // or until `wait` has passed, taking every waiting datagram on each tick.
  // That answer's log lines go to answerLog, everything else logged
  // meanwhile to otherLog. Once `interrupted` says so, one more tick is
  // given to what is in flight, and then no more.
  BoardAnswer WaitForAnswer(const std::vector<MacAddress>& macs, std::chrono::duration<double> wait,
                            LogSink& answerLog, LogSink& otherLog,
                            const std::function<bool()>& interrupted = {},
                            const AnswerFrom& from = {});
  // The same for several boards at once, each named by its group of MACs:
  // ticks until every group has its answer or `wait` has passed.
  std::vector<BoardAnswer> WaitForAnswers(const std::vector<std::vector<MacAddress>>& groups,
                                          std::chrono::duration<double> wait, LogSink& answerLog,
                                          LogSink& otherLog,
                                          const std::function<bool()>& interrupted = {},
                                          const AnswerFrom& from = {});

  // The last drain after "Search Complete" stopped at its bound with
  // datagrams still coming.
  bool FinalDrainCut() const { return finalDrainCut_; }

 private:
  // What one receive found: a datagram the exchange acted on, an empty
  // queue, an over-long datagram that was taken and lost, or an error.
  enum class Take { Datagram, NothingWaiting, TooLong, Lost };
  Take TakeOne();
  SearchEnd StopSearch(LogSink& log, bool takeWaiting);
  enum class DrainEnd { NothingWaiting, Bound, Answer };
  // Takes datagrams until none is waiting, `until` has come, kMostPerDrain
  // were taken or a run of errors; with `macs`, also at an answer naming one.
  DrainEnd Drain(TickClock::TimePoint until, const std::vector<MacAddress>* macs = nullptr,
                 const AnswerFrom* from = nullptr);
  void OnEvent(const ExchangeEvent& event) override;
  // Whether an answer naming `mac`, from `sender`, is one being awaited.
  bool Awaited(const MacAddress& mac, std::string_view sender) const;
  // Sleeps until `moment` in slices, taking what arrives; true when `done`.
  bool TakeAsTheyCome(TickClock::TimePoint moment, const std::function<bool()>& done, LogSink& log);

  BoardExchange& exchange_;
  VerboseEndpoint& endpoint_;
  TickClock& clock_;
  bool fast_;
  const Printer& printer_;
  long searchTicks_;
  // Where the events go: everything to log_, except, while answers are
  // awaited, an answer naming one of *awaited_ (from awaitedFrom_'s sender,
  // when it names one), which goes to answerLog_.
  LogSink* log_ = nullptr;
  LogSink* answerLog_ = nullptr;
  const std::vector<MacAddress>* awaited_ = nullptr;
  const AnswerFrom* awaitedFrom_ = nullptr;
  // The answer (ConfigureAck or BadMacReply) the last datagram taken was, if it was one.
  struct Answer {
    DatagramKind kind;
    MacAddress mac;
    std::string sender;
  };
  std::optional<Answer> lastAnswer_;
  bool finalDrainCut_ = false;
};

}  // namespace pelinor::cli
