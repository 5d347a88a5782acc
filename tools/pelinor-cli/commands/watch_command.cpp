#include "tools/pelinor-cli/commands/watch_command.h"

#include <optional>
#include <set>

#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/board_watch.h"
#include "tools/pelinor-cli/output/table_output.h"
#include "tools/pelinor-cli/run/interrupt_flag.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

class EventWriter {
 public:
  EventWriter(const WatchSettings& settings, CliEnvironment& env, const Printer& printer)
      : settings_(settings), env_(env), printer_(printer) {}

  // False once stdout cannot be written any more.
  bool Write(const std::vector<WatchEvent>& events, const std::vector<std::string>* flags) {
    if (failed_) return false;
    for (const WatchEvent& event : events) {
      printer_.WatchEvent(event, env_.wallClock(), flags, settings_.json);
      if ((failed_ = WriteFailure(env_))) return false;
    }
    return true;
  }
  const std::optional<int>& Failed() const { return failed_; }

 private:
  const WatchSettings& settings_;
  CliEnvironment& env_;
  const Printer& printer_;
  std::optional<int> failed_;
};

}  // namespace

int RunWatchCommand(const WatchSettings& settings, CliEnvironment& env) {
  std::function<bool()> interrupted = env.interrupted;
  if (!interrupted) {
    CatchInterrupts();
    interrupted = Interrupted;
  }
  Session session(settings.common, env);
  if (!session.Open()) return kExitFailure;
  BoardWatch watch(settings.missed);
  EventWriter writer(settings, env, session.Print());
  LogSink discard = LogSink::Discard();
  const auto interval = std::chrono::duration_cast<TickClock::TimePoint::duration>(
      std::chrono::duration<double>(settings.intervalSeconds));
  std::set<std::string> reported;  // conflicts said and still there

  while (!interrupted()) {
    const auto roundStart = env.clock.Now();
    const auto host = env.readInventory().ipv4;
    std::size_t taken = 0;
    SearchStop stop;
    // Every answer counts as it arrives, so a board plugged in shows up
    // within one interval of its plugging in.
    stop.done = [&] {
      const auto& table = session.Exchange().BoardTable();
      if (taken < table.size()) {
        const ConflictReport conflicts = FindConflicts(table, host);
        for (; taken < table.size(); ++taken) {
          writer.Write(watch.Answer(table[taken]), &conflicts.perEntry[taken]);
        }
      }
      return writer.Failed() || interrupted() || env.clock.Now() - roundStart >= interval;
    };
    session.Driver().RunSearch(discard, stop);
    stop.done();  // the answers of the search's last tick
    // Nobody reads on: watching longer would only broadcast into the void.
    if (writer.Failed()) return *writer.Failed();
    if (interrupted()) break;  // a search cut short says nothing of who is gone
    if (!writer.Write(watch.SearchEnded(), nullptr)) return *writer.Failed();

    std::set<std::string> now;
    for (const std::string& message :
         FindConflicts(session.Exchange().BoardTable(), host).messages) {
      if (reported.count(message) == 0) session.Print().Note(message);
      now.insert(message);
    }
    reported = std::move(now);
    if (const auto failed = WriteFailure(env)) return *failed;  // stderr too

    for (auto at = env.clock.Now(); !interrupted() && at < roundStart + interval;
         at = env.clock.Now()) {
      env.clock.SleepUntil(std::min(at + kTickInterval, roundStart + interval));
    }
  }
  return kExitSuccess;
}

}  // namespace pelinor::cli
