#include "tools/pelinor-cli/exchange_driver.h"

#include <algorithm>
#include <string_view>

namespace pelinor::cli {

namespace {

bool NamesOneOf(const DecodedDatagram& datagram, const std::vector<MacAddress>& macs) {
  return std::find(macs.begin(), macs.end(), datagram.mac) != macs.end();
}

}  // namespace

ExchangeDriver::ExchangeDriver(BoardExchange& exchange, CliEndpoint& endpoint, TickClock& clock,
                               bool fast)
    : exchange_(exchange), endpoint_(endpoint), clock_(clock), fast_(fast) {}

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
    bool tookAny = TakeOne();
    if (fast_ && tookAny) {
      while (TakeOne()) {
      }
    }
    Flush(log);
    if (complete && !tookAny) break;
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
    for (bool more = true; more;) {
      if (!TakeOne()) break;
      const auto& taken = endpoint_.LastReceived();
      const bool answer =
          taken && NamesOneOf(*taken, macs) &&
          (taken->kind == DatagramKind::ConfigureAck || taken->kind == DatagramKind::BadMacReply);
      if (answer) {
        Flush(answerLog);
        answerLog.Finish();
        otherLog.Finish();
        return taken->kind == DatagramKind::ConfigureAck ? BoardAnswer::ConfigureAck
                                                         : BoardAnswer::BadMacReply;
      }
      Flush(otherLog);
      more = fast_;
    }
    exchange_.StepCountdown();
    Flush(otherLog);
  }
  answerLog.Finish();
  otherLog.Finish();
  return BoardAnswer::None;
}

}  // namespace pelinor::cli
