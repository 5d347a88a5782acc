#include "tools/pelinor-cli/commands/search_command.h"

#include <chrono>
#include <iomanip>
#include <sstream>
#include <unordered_set>

#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// The distinct MACs of a board table that only grows during a search,
// counted as entries are added: each entry is looked at once.
class DistinctMacs {
 public:
  std::size_t Count(const std::vector<BoardRecord>& table) {
    if (table.size() < looked_) {  // a new search started the table afresh
      seen_.clear();
      looked_ = 0;
    }
    for (; looked_ < table.size(); ++looked_) {
      std::uint64_t key = 0;
      for (const std::uint8_t byte : table[looked_].Mac()) key = (key << 8) | byte;
      seen_.insert(key);
    }
    return seen_.size();
  }

 private:
  std::unordered_set<std::uint64_t> seen_;
  std::size_t looked_ = 0;
};

std::size_t DistinctBoards(const std::vector<BoardRecord>& table) {
  return DistinctMacs().Count(table);
}

}  // namespace

int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env) {
  Session session(settings.common, env);
  if (!session.Open()) return kExitFailure;
  // --raw promises the bytes as held, wherever they go.
  LogSink log = settings.format != TableFormat::Log ? LogSink::Discard()
                                                    : session.Print().OutLog(settings.raw);
  // With --fast, --expect N ends the search at the reply that makes N
  // distinct boards, asked after every datagram.
  SearchStop stop;
  DistinctMacs answered;
  if (settings.common.fast && settings.expect > 0) {
    stop.done = [&] {
      return answered.Count(session.Exchange().BoardTable()) >=
             static_cast<std::size_t>(settings.expect);
    };
  }
  // The host's networks, for the conflict checks, are read before the
  // search rather than after its last reply, which would then wait for them.
  const InterfaceInventory host = env.readInventory();
  const auto start = env.clock.Now();
  const SearchEnd end = session.Driver().RunSearch(log, stop);
  if (const auto failed = WriteFailure(env)) return *failed;
  ReportCutDrain(session);

  const auto& table = session.Exchange().BoardTable();
  const ConflictReport conflicts = FindConflicts(table, host.ipv4);
  if (settings.format == TableFormat::Json) session.Print().TableAsJson(table, &conflicts.perEntry);
  if (settings.format == TableFormat::Csv) {
    session.Print().TableAsCsv(table, &conflicts.perEntry);
  }
  if (settings.format == TableFormat::Table) {
    session.Print().TableAsText(table, conflicts.perEntry);
  }
  if (const auto failed = WriteFailure(env)) return *failed;
  session.Print().Conflicts(conflicts.messages);
  if (end == SearchEnd::Stopped) {
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(3)
            << std::chrono::duration<double>(env.clock.Now() - start).count();
    session.Print().Note("stopped early: all " + std::to_string(settings.expect) +
                         " expected boards answered within " + seconds.str() + " s");
  }
  if (table.empty()) ReportNoAnswer(session, env, host);
  // With --fast --expect the count was kept as the replies came.
  const std::size_t boards = stop.done ? answered.Count(table) : DistinctBoards(table);
  if (boards < static_cast<std::size_t>(settings.expect)) {
    session.Print().Error("expected at least " + std::to_string(settings.expect) + " boards, " +
                          std::to_string(boards) + " answered");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace pelinor::cli
