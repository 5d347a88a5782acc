#include "tools/pelinor-cli/run/exchange_driver.h"

#include <algorithm>
#include <string_view>

namespace pelinor::cli {

namespace {

// Errors in a row after which a drain stops, so that an error that keeps
// coming back cannot hold it until its bound. An over-long datagram is no
// error: taking it costs what reading it costs, and whatever waits behind
// it is read on.
constexpr int kLossesInARow = 64;

const char* KindName(DatagramKind kind) {
  switch (kind) {
    case DatagramKind::IdentityReply:
      return "IdentityReply";
    case DatagramKind::ConfigureAck:
      return "ConfigureAck";
    case DatagramKind::BadMacReply:
      return "BadMacReply";
    case DatagramKind::Other:
      break;
  }
  return "other";
}

bool IsAnswer(const DecodedDatagram& datagram, const std::vector<MacAddress>& macs) {
  return (datagram.kind == DatagramKind::ConfigureAck ||
          datagram.kind == DatagramKind::BadMacReply) &&
         std::find(macs.begin(), macs.end(), datagram.mac) != macs.end();
}

}  // namespace

ExchangeDriver::ExchangeDriver(BoardExchange& exchange, FanOutLoggingEndpoint& endpoint,
                               TickClock& clock, bool fast, std::ostream* verbose)
    : exchange_(exchange), endpoint_(endpoint), clock_(clock), fast_(fast), verbose_(verbose) {}

ExchangeDriver::Take ExchangeDriver::TakeOne() {
  auto handled = exchange_.TakeDatagram();
  if (!handled) {
    switch (endpoint_.LastError()) {
      case SocketError::WouldBlock:
        return Take::NothingWaiting;
      case SocketError::TooLong:
        return Take::TooLong;
      default:
        return Take::Lost;
    }
  }
  if (verbose_ != nullptr) {
    *verbose_ << "pelinor-cli: received " << KindName(handled->decoded.kind) << " ("
              << handled->length << " bytes) from " << handled->senderAddress << ":"
              << handled->senderPort << "\n";
  }
  if (!handled->boardText.Empty()) boardText_.push_back(handled->boardText);
  lastTaken_ = std::move(handled);
  return Take::Datagram;
}

ExchangeDriver::DrainEnd ExchangeDriver::Drain(TickClock::TimePoint until,
                                               const std::vector<MacAddress>* macs,
                                               const AnswerFrom* from) {
  int losses = 0;
  for (std::size_t taken = 0; taken < kMostPerDrain; ++taken) {
    if (clock_.Now() >= until) return DrainEnd::Bound;
    const Take take = TakeOne();
    if (take == Take::NothingWaiting) return DrainEnd::NothingWaiting;
    if (take == Take::TooLong) continue;
    if (take == Take::Lost) {
      if (++losses >= kLossesInARow) return DrainEnd::Bound;
      continue;
    }
    losses = 0;
    if (macs == nullptr || !IsAnswer(lastTaken_->decoded, *macs)) continue;
    if (from != nullptr && from->sender && lastTaken_->senderAddress != *from->sender) {
      if (from->other) from->other(lastTaken_->senderAddress);
      continue;
    }
    return DrainEnd::Answer;
  }
  return DrainEnd::Bound;
}

void ExchangeDriver::FlushUpTo(LogSink& log, std::size_t end) {
  const std::string& text = exchange_.LogText();
  if (exchange_.LogGeneration() != flushedGeneration_) {  // the log was started afresh
    flushedGeneration_ = exchange_.LogGeneration();
    flushed_ = 0;
    boardText_.clear();
  }
  end = std::min(end, text.size());
  if (end <= flushed_) return;
  std::vector<LogSpan> pieceBoardText;
  auto span = boardText_.begin();
  for (; span != boardText_.end() && span->end <= end; ++span) {
    if (span->begin >= flushed_)
      pieceBoardText.push_back({span->begin - flushed_, span->end - flushed_});
  }
  boardText_.erase(boardText_.begin(), span);
  log.Write(std::string_view(text).substr(flushed_, end - flushed_), pieceBoardText);
  flushed_ = end;
}

void ExchangeDriver::Flush(LogSink& log) {
  FlushUpTo(log, exchange_.LogText().size());
}

bool ExchangeDriver::TakeAsTheyCome(TickClock::TimePoint moment, const std::function<bool()>& done,
                                    LogSink& log) {
  do {
    int losses = 0;
    for (std::size_t taken = 0; taken < kMostPerDrain && clock_.Now() < moment; ++taken) {
      const Take take = TakeOne();
      if (take == Take::NothingWaiting) break;
      if (take == Take::TooLong) continue;
      if (take == Take::Lost) {
        if (++losses >= kLossesInARow) break;
        continue;
      }
      losses = 0;
      if (done && done()) {
        Flush(log);
        return true;
      }
    }
    Flush(log);
    if (log.Failed()) return false;
  } while (clock_.WaitForDatagram(moment));
  return false;
}

SearchEnd ExchangeDriver::StopSearch(LogSink& log, bool takeWaiting) {
  // A round cut short still takes every reply that is waiting, as one that
  // reached "Search Complete" does: a board that answered in time has
  // answered, whether or not its reply's tick came.
  if (takeWaiting && !log.Failed()) {
    finalDrainCut_ = Drain(clock_.Now() + kFinalDrainTime) == DrainEnd::Bound;
    Flush(log);
  }
  log.Finish();
  return SearchEnd::Stopped;
}

SearchEnd ExchangeDriver::RunSearch(LogSink& log, const SearchStop& stop) {
  const auto start = clock_.Now();
  finalDrainCut_ = false;
  exchange_.Search();
  Flush(log);
  // Without a socket nothing went out, so nothing can come back.
  for (long tick = 0; !endpoint_.CreateFailed() && !log.Failed(); ++tick) {
    if (tick > 0) {
      const auto moment = start + tick * kTickInterval;
      if (fast_ && TakeAsTheyCome(moment, stop.done, log)) {
        return StopSearch(log, stop.takeWaiting);
      }
      clock_.SleepUntil(moment);
    }
    const auto nextTick = start + (tick + 1) * kTickInterval;
    Take take = TakeOne();
    // An over-long datagram does not use up the tick's one datagram.
    for (std::size_t skipped = 0;
         take == Take::TooLong && skipped < kMostPerDrain && clock_.Now() < nextTick; ++skipped) {
      take = TakeOne();
    }
    if (fast_ && take != Take::NothingWaiting) Drain(nextTick);
    Flush(log);
    if (stop.done && stop.done()) return StopSearch(log, stop.takeWaiting);
    const bool counting = exchange_.SearchCountdown() != 0;
    exchange_.StepCountdown();
    Flush(log);
    if (!counting) break;
    if (exchange_.SearchCountdown() == 0) {  // "Search Complete" was written
      finalDrainCut_ = Drain(clock_.Now() + kFinalDrainTime) == DrainEnd::Bound;
      Flush(log);
      break;
    }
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
                                          LogSink& otherLog,
                                          const std::function<bool()>& interrupted,
                                          const AnswerFrom& from) {
  return WaitForAnswers({macs}, wait, answerLog, otherLog, interrupted, from).front();
}

std::vector<BoardAnswer> ExchangeDriver::WaitForAnswers(
    const std::vector<std::vector<MacAddress>>& groups, std::chrono::duration<double> wait,
    LogSink& answerLog, LogSink& otherLog, const std::function<bool()>& interrupted,
    const AnswerFrom& from) {
  std::vector<BoardAnswer> answers(groups.size(), BoardAnswer::None);
  std::size_t open = groups.size();
  const auto named = [](const std::vector<MacAddress>& group, const MacAddress& mac) {
    return std::find(group.begin(), group.end(), mac) != group.end();
  };
  const auto start = clock_.Now();
  bool lastTick = false;
  for (long tick = 1; open > 0 && !otherLog.Failed(); ++tick) {
    const auto moment = start + tick * kTickInterval;
    if (moment - start > wait || lastTick) break;
    lastTick = interrupted && interrupted();
    clock_.SleepUntil(moment);
    while (open > 0) {
      std::vector<MacAddress> waiting;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (answers[g] == BoardAnswer::None)
          waiting.insert(waiting.end(), groups[g].begin(), groups[g].end());
      }
      if (Drain(moment + kTickInterval, &waiting, &from) != DrainEnd::Answer) break;
      const DecodedDatagram& taken = lastTaken_->decoded;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (answers[g] != BoardAnswer::None || !named(groups[g], taken.mac)) continue;
        answers[g] = taken.kind == DatagramKind::ConfigureAck ? BoardAnswer::ConfigureAck
                                                              : BoardAnswer::BadMacReply;
        --open;
        break;
      }
      // The answer was taken last, so its lines end the log.
      FlushUpTo(otherLog, lastTaken_->appended.begin);
      Flush(answerLog);
    }
    if (open == 0) break;
    Flush(otherLog);
    exchange_.StepCountdown();
    Flush(otherLog);
  }
  answerLog.Finish();
  otherLog.Finish();
  return answers;
}

}  // namespace pelinor::cli
