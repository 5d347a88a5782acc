#include "tools/pelinor-cli/exchange_driver.h"

#include <algorithm>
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

ExchangeDriver::Take ExchangeDriver::TakeOne() {
  if (exchange_.TakeDatagram()) return Take::Datagram;
  return endpoint_.LastError() == SocketError::WouldBlock ? Take::NothingWaiting : Take::Lost;
}

void ExchangeDriver::TakeRest() {
  for (int losses = 0; losses < kLossesPerTick;) {
    const Take take = TakeOne();
    if (take == Take::NothingWaiting) return;
    losses = take == Take::Lost ? losses + 1 : 0;
  }
}

void ExchangeDriver::Flush(LogSink& log) {
  const std::string& text = exchange_.LogText();
  if (flushed_ > text.size()) flushed_ = 0;
  log.Write(std::string_view(text).substr(flushed_));
  flushed_ = text.size();
}

void ExchangeDriver::RunSearch(LogSink& log) {
  const auto start = clock_.Now();
  flushed_ = 0;  // Search starts the log afresh
  exchange_.Search();
  Flush(log);
  if (endpoint_.CreateFailed()) {  // nothing went out, so nothing can come back
    log.Finish();
    return;
  }
  bool complete = false;
  for (long tick = 0;; ++tick) {
    if (tick > 0) clock_.SleepUntil(start + tick * kTickInterval);
    const bool waiting = TakeOne() != Take::NothingWaiting;
    if (fast_ && waiting) TakeRest();
    Flush(log);
    if (complete && !waiting) break;
    const bool counting = exchange_.SearchCountdown() != 0;
    exchange_.StepCountdown();
    Flush(log);
    if (counting && exchange_.SearchCountdown() == 0) complete = true;
  }
  log.Finish();
}

void ExchangeDriver::Configure(LogSink& log) {
  exchange_.Configure();
  Flush(log);
}

BoardAnswer ExchangeDriver::WaitForAnswer(const std::vector<MacAddress>& macs,
                                          std::chrono::duration<double> wait, LogSink& answerLog,
                                          LogSink& otherLog) {
  const auto start = clock_.Now();
  for (long tick = 1;; ++tick) {
    const auto moment = start + tick * kTickInterval;
    if (moment - start > wait) break;
    clock_.SleepUntil(moment);
    for (int losses = 0; losses < kLossesPerTick;) {
      const Take take = TakeOne();
      if (take == Take::NothingWaiting) break;
      if (take == Take::Lost) {
        ++losses;
      } else {
        losses = 0;
        const auto& taken = endpoint_.LastReceived();
        const bool answer = taken && NamesOneOf(*taken, macs) &&
                            (taken->kind == DatagramKind::ConfigureAck ||
                             taken->kind == DatagramKind::BadMacReply);
        if (answer) {
          Flush(answerLog);
          answerLog.Finish();
          otherLog.Finish();
          return taken->kind == DatagramKind::ConfigureAck ? BoardAnswer::ConfigureAck
                                                           : BoardAnswer::BadMacReply;
        }
        Flush(otherLog);
      }
      if (!fast_) break;
    }
    exchange_.StepCountdown();
    Flush(otherLog);
  }
  answerLog.Finish();
  otherLog.Finish();
  return BoardAnswer::None;
}

}  // namespace pelinor::cli
