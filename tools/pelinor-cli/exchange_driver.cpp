/*
 * Runs searches and waits for answers on a fixed grid of ticks, taking datagrams through the
 * exchange and passing the log text they cause to sinks. Receiving goes through TakeOne, whose
 * three results decide whether a tick goes on receiving. Flush keeps one offset, flushed_, for
 * whatever sink it is given, so new log text goes to the sink flushed first, and a flush must come
 * before the next receive if the lines of two datagrams are to go to different sinks.
 */
#include "tools/pelinor-cli/exchange_driver.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace pelinor::cli {

namespace {

// Losses in a row after which a fast tick stops draining until the next tick.
constexpr int kLossesPerTick = 64;

bool NamesOneOf(const DecodedDatagram& datagram, const std::vector<MacAddress>& macs) {
  return std::find(macs.begin(), macs.end(), datagram.mac) != macs.end();
}

}  // namespace

ExchangeDriver::ExchangeDriver(BoardExchange& exchange, CliEndpoint& endpoint, TickClock& clock,
                               bool fast)
    : exchange_(exchange), endpoint_(endpoint), clock_(clock), fast_(fast) {}

// A false from TakeDatagram covers both an empty queue and a lost datagram; the endpoint's last
// error tells them apart, so it has to be read before another receive.
ExchangeDriver::Take ExchangeDriver::TakeOne() {
  if (exchange_.TakeDatagram()) return Take::Datagram;
  return endpoint_.LastError() == SocketError::WouldBlock ? Take::NothingWaiting : Take::Lost;
}

void ExchangeDriver::TakeRest() {
  for (int losses = 0; losses < kLossesPerTick;) {
    const Take take = TakeOne();
    if (take == Take::NothingWaiting) return;
    // Only losses in a row count: 63 losses, one good datagram and 63 more losses do not end the
    // loop.
    losses = take == Take::Lost ? losses + 1 : 0;
  }
}

void ExchangeDriver::Flush(LogSink& log) {
  const std::string& text = exchange_.LogText();
  // A text shorter than the offset was begun anew: with 120 characters flushed and 80 now held,
  // the 80 are written from the start. Without the reset, substr would throw on an offset past the
  // end.
  if (flushed_ > text.size()) flushed_ = 0;
  log.Write(std::string_view(text).substr(flushed_));
  flushed_ = text.size();
}

bool ExchangeDriver::PollUntil(TickClock::TimePoint moment, const std::function<bool()>& done,
                               LogSink& log) {
  // Stops within a slice of the moment; RunSearch sleeps the remainder.
  for (auto now = clock_.Now(); now + kPollSlice < moment; now = clock_.Now()) {
    clock_.SleepUntil(now + kPollSlice);
    if (TakeOne() == Take::NothingWaiting) continue;
    TakeRest();
    Flush(log);
    if (done()) return true;
  }
  return false;
}

SearchEnd ExchangeDriver::RunSearch(LogSink& log, const SearchStop& stop) {
  const auto start = clock_.Now();
  flushed_ = 0;  // Search starts the log afresh
  exchange_.Search();
  Flush(log);
  if (endpoint_.CreateFailed()) {  // nothing went out, so nothing can come back
    log.Finish();
    return SearchEnd::Complete;
  }
  const auto stopped = [&] {
    log.Finish();
    return SearchEnd::Stopped;
  };
  bool complete = false;
  for (long tick = 0;; ++tick) {
    if (tick > 0) {
      const auto moment = start + tick * kTickInterval;
      if (stop.done && stop.pollBetweenTicks && PollUntil(moment, stop.done, log)) {
        return stopped();
      }
      clock_.SleepUntil(moment);
    }
    const bool waiting = TakeOne() != Take::NothingWaiting;
    if (fast_ && waiting) TakeRest();
    Flush(log);
    if (stop.done && stop.done()) return stopped();
    // Completion alone does not end the search: at least one more tick follows the one that set
    // complete, and a lost datagram counts as waiting too.
    if (complete && !waiting) break;
    const bool counting = exchange_.SearchCountdown() != 0;
    exchange_.StepCountdown();
    Flush(log);
    if (counting && exchange_.SearchCountdown() == 0) complete = true;
  }
  log.Finish();
  return SearchEnd::Complete;
}

void ExchangeDriver::Configure(LogSink& log) {
  exchange_.Configure();
  Flush(log);
}

BoardAnswer ExchangeDriver::WaitForAnswer(const std::vector<MacAddress>& macs,
                                          std::chrono::duration<double> wait, LogSink& answerLog,
                                          LogSink& otherLog) {
  return WaitForAnswers({macs}, wait, answerLog, otherLog).front();
}

std::vector<BoardAnswer> ExchangeDriver::WaitForAnswers(
    const std::vector<std::vector<MacAddress>>& groups, std::chrono::duration<double> wait,
    LogSink& answerLog, LogSink& otherLog) {
  // None means still waiting as well as never answered; open counts the groups at None, so an
  // empty list of groups runs no tick.
  std::vector<BoardAnswer> answers(groups.size(), BoardAnswer::None);
  std::size_t open = groups.size();
  // The first group still waiting that this datagram answers, if any.
  const auto answered = [&](const DecodedDatagram& taken) -> std::optional<std::size_t> {
    if (taken.kind != DatagramKind::ConfigureAck && taken.kind != DatagramKind::BadMacReply) {
      return std::nullopt;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // An answered group is passed over, so a repeated answer from its board goes to otherLog
      // unless another open group names the same MAC.
      if (answers[g] == BoardAnswer::None && NamesOneOf(taken, groups[g])) return g;
    }
    return std::nullopt;
  };
  const auto start = clock_.Now();
  for (long tick = 1; open > 0; ++tick) {
    const auto moment = start + tick * kTickInterval;
    // Checked before sleeping: a wait of 0.25 s gives ticks at 100 and 200 ms and ends without
    // sleeping until 300.
    if (moment - start > wait) break;
    clock_.SleepUntil(moment);
    for (int losses = 0; losses < kLossesPerTick && open > 0;) {
      const Take take = TakeOne();
      if (take == Take::NothingWaiting) break;
      if (take == Take::Lost) {
        ++losses;
      } else {
        losses = 0;
        const auto& taken = endpoint_.LastReceived();
        const auto group = taken ? answered(*taken) : std::nullopt;
        if (group) {
          answers[*group] = taken->kind == DatagramKind::ConfigureAck ? BoardAnswer::ConfigureAck
                                                                      : BoardAnswer::BadMacReply;
          --open;
          Flush(answerLog);
        } else {
          Flush(otherLog);
        }
      }
      // Without fast a tick makes one receive, even if that one was a loss.
      if (!fast_) break;
    }
    if (open == 0) break;
    exchange_.StepCountdown();
    Flush(otherLog);
  }
  answerLog.Finish();
  otherLog.Finish();
  return answers;
}

}  // namespace pelinor::cli
