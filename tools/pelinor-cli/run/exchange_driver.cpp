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

bool Names(const std::vector<MacAddress>& macs, const MacAddress& mac) {
  return std::find(macs.begin(), macs.end(), mac) != macs.end();
}

// The kind of datagram an event tells of, and where it came from.
struct Received {
  DatagramKind kind;
  const DatagramOrigin* from;
};

std::optional<Received> ReceivedOf(const ExchangeEvent& event) {
  if (const auto* e = std::get_if<BoardAnswered>(&event)) {
    return Received{DatagramKind::IdentityReply, &e->from};
  }
  if (const auto* e = std::get_if<BoardReconfigured>(&event)) {
    return Received{DatagramKind::ConfigureAck, &e->from};
  }
  if (const auto* e = std::get_if<BadMacReported>(&event)) {
    return Received{DatagramKind::BadMacReply, &e->from};
  }
  if (const auto* e = std::get_if<DatagramIgnored>(&event)) {
    return Received{DatagramKind::Other, &e->from};
  }
  return std::nullopt;
}

}  // namespace

ExchangeDriver::ExchangeDriver(BoardExchange& exchange, VerboseEndpoint& endpoint, TickClock& clock,
                               bool fast, const Printer& printer, long searchTicks)
    : exchange_(exchange),
      endpoint_(endpoint),
      clock_(clock),
      fast_(fast),
      printer_(printer),
      searchTicks_(std::max(1L, searchTicks)) {
  exchange_.AddListener(*this);
}

ExchangeDriver::~ExchangeDriver() {
  exchange_.RemoveListener(*this);
}

bool ExchangeDriver::Awaited(const MacAddress& mac, std::string_view sender) const {
  if (awaited_ == nullptr || !Names(*awaited_, mac)) return false;
  return awaitedFrom_ == nullptr || !awaitedFrom_->sender || *awaitedFrom_->sender == sender;
}

void ExchangeDriver::OnEvent(const ExchangeEvent& event) {
  const auto received = ReceivedOf(event);
  if (received) printer_.Received(received->kind, *received->from);
  if (const auto* acked = std::get_if<BoardReconfigured>(&event)) {
    lastAnswer_ = Answer{DatagramKind::ConfigureAck, acked->mac, std::string(acked->from.address)};
  } else if (const auto* refused = std::get_if<BadMacReported>(&event)) {
    lastAnswer_ =
        Answer{DatagramKind::BadMacReply, refused->mac, std::string(refused->from.address)};
  } else if (received) {
    lastAnswer_.reset();
  }
  LogSink* sink = log_;
  if (received && lastAnswer_ && Awaited(lastAnswer_->mac, lastAnswer_->sender)) {
    sink = answerLog_;
  }
  if (sink != nullptr) sink->Add(event);
}

ExchangeDriver::Take ExchangeDriver::TakeOne() {
  lastAnswer_.reset();
  if (!exchange_.TakeDatagram()) {
    switch (endpoint_.LastError()) {
      case SocketError::WouldBlock:
        return Take::NothingWaiting;
      case SocketError::TooLong:
        return Take::TooLong;
      default:
        return Take::Lost;
    }
  }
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
    if (macs == nullptr || !lastAnswer_ || !Names(*macs, lastAnswer_->mac)) continue;
    if (from != nullptr && from->sender && lastAnswer_->sender != *from->sender) {
      if (from->other) from->other(lastAnswer_->sender);
      continue;
    }
    return DrainEnd::Answer;
  }
  return DrainEnd::Bound;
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
        log.Flush();
        return true;
      }
    }
    log.Flush();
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
    log.Flush();
  }
  log.Flush();
  return SearchEnd::Stopped;
}

SearchEnd ExchangeDriver::RunSearch(LogSink& log, const SearchStop& stop) {
  const auto start = clock_.Now();
  finalDrainCut_ = false;
  log_ = &log;
  answerLog_ = nullptr;
  awaited_ = nullptr;
  awaitedFrom_ = nullptr;
  exchange_.Search();
  log.Flush();
  long steps = 0;  // of the countdown so far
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
    log.Flush();
    if (stop.done && stop.done()) return StopSearch(log, stop.takeWaiting);
    const bool counting = exchange_.SearchCountdown() != 0;
    // The countdown's steps due by the end of this tick, spread evenly.
    const long due = std::min<long>(kSearchTicks, (tick + 1) * kSearchTicks / searchTicks_);
    for (; steps < due; ++steps) exchange_.StepCountdown();
    log.Flush();
    if (!counting) break;
    if (exchange_.SearchCountdown() == 0) {  // "Search Complete" was written
      finalDrainCut_ = Drain(clock_.Now() + kFinalDrainTime) == DrainEnd::Bound;
      log.Flush();
      break;
    }
  }
  log.Flush();
  return SearchEnd::Complete;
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
  std::vector<MacAddress> waiting;
  log_ = &otherLog;
  answerLog_ = &answerLog;
  awaited_ = &waiting;
  awaitedFrom_ = &from;
  for (long tick = 1; open > 0 && !otherLog.Failed(); ++tick) {
    const auto moment = start + tick * kTickInterval;
    if (moment - start > wait || lastTick) break;
    lastTick = interrupted && interrupted();
    clock_.SleepUntil(moment);
    while (open > 0) {
      waiting.clear();
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (answers[g] == BoardAnswer::None)
          waiting.insert(waiting.end(), groups[g].begin(), groups[g].end());
      }
      if (Drain(moment + kTickInterval, &waiting, &from) != DrainEnd::Answer) break;
      const Answer taken = *lastAnswer_;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (answers[g] != BoardAnswer::None || !named(groups[g], taken.mac)) continue;
        answers[g] = taken.kind == DatagramKind::ConfigureAck ? BoardAnswer::ConfigureAck
                                                              : BoardAnswer::BadMacReply;
        --open;
        break;
      }
      // The answer was taken last: what came before it is written first.
      otherLog.Flush();
      answerLog.Flush();
    }
    if (open == 0) break;
    otherLog.Flush();
    exchange_.StepCountdown();
    otherLog.Flush();
  }
  answerLog.Flush();
  otherLog.Flush();
  awaited_ = nullptr;
  awaitedFrom_ = nullptr;
  answerLog_ = nullptr;
  return answers;
}

}  // namespace pelinor::cli
