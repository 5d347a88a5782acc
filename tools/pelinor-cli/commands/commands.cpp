/*
 * Runs the search and configure commands, each on a Session of its own, and turns the outcome into
 * an exit status. Both search first and then read the exchange's board table: search prints and
 * counts it, while configure picks one entry, sends the request, waits for the answer and may
 * search again to verify. WriteFailure is asked after the searches, the table output and the wait,
 * so output that could not be written ends the run before the next step.
 */
#include "tools/pelinor-cli/commands/commands.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <unordered_set>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/commands/send_checks.h"
#include "tools/pelinor-cli/output/fd_output.h"
#include "tools/pelinor-cli/output/log_sink.h"
#include "tools/pelinor-cli/output/table_output.h"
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
      // Packs the MAC into one integer, first byte highest: 00:90:e2:1a:2b:3d becomes
      // 0x0090e21a2b3d. Its six bytes fit in 64 bits, so two different MACs cannot share a key.
      for (const std::uint8_t byte : table[looked_].Mac()) key = (key << 8) | byte;
      seen_.insert(key);
    }
    return seen_.size();
  }

 private:
  std::unordered_set<std::uint64_t> seen_;
  std::size_t looked_ = 0;
};

// A one-off count with a fresh counter, for runs that kept none while the replies came in.
std::size_t DistinctBoards(const std::vector<BoardRecord>& table) {
  return DistinctMacs().Count(table);
}

// The values are matched by position, so their order here has to follow that of SettingsChange.
SettingsChange ChangeOf(const ConfigureSettings& settings) {
  return {settings.ip,   settings.mask,   settings.gateway,
          settings.dhcp, settings.newMac, settings.reset};
}

// Searches again and compares the board's new answer with the record that was sent. Success needs
// both an entry that FindConfigured accepts and an empty list of differences.
int Verify(const ConfigureSettings& settings, Session& session, const BoardRecord& sent,
           CliEnvironment& env, const SearchStop& stop, const Interrupts& interrupts) {
  LogSink searchLog = session.Print().ErrLog();
  session.Driver().RunSearch(searchLog, stop);
  if (const auto failed = WriteFailure(env)) return *failed;
  // Asked before the table is read: the interrupt also ends the search early, so a board missing
  // from the table would prove nothing.
  if (interrupts.check()) {
    session.Print().Error("interrupted: board " + MacText(sent.Mac()) +
                          " acknowledged the request; it was not verified");
    return interrupts.Status();
  }
  const auto& table = session.Exchange().BoardTable();
  const auto found = FindConfigured(table, sent, settings.sender);
  // After a MAC change the board is expected under its new MAC, so the failure message names that
  // one.
  const std::string name = MacText(sent.NewMac());
  if (!found) {
    session.Print().Error(
        "verify failed: board " + name + " did not answer the second search" +
        (settings.sender ? " from " + DottedText(*settings.sender) : std::string()));
    return kExitFailure;
  }
  const BoardRecord& now = table[*found];
  const auto differences = Differences(sent, now, settings.mask.has_value());
  if (!differences.empty()) {
    session.Print().VerifyFailed(now.Mac(), differences);
    return kExitFailure;
  }
  session.Print().Verified(now);
  return kExitSuccess;
}

}  // namespace

// The search runs to its end, or to the expected count with --fast, before the table is judged and
// printed. Without --expect an empty table is reported but still ends with success, because no
// count is below 0.
int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env) {
  Session session(settings.common, env);
  // --raw promises the bytes as held, wherever they go.
  LogSink log = settings.format != TableFormat::Log ? LogSink::Discard()
                                                    : session.Print().OutLog(settings.raw);
  // With --fast, --expect N ends the search at the reply that makes N
  // distinct boards, asked after every datagram.
  SearchStop stop;
  // Lives outside the lambda because the lambda holds it by reference and is called during the
  // search; the final count uses it again.
  DistinctMacs answered;
  // Without the test for a count above 0, zero boards would already satisfy the condition and end
  // the search at once.
  if (settings.common.fast && settings.expect > 0) {
    stop.done = [&] {
      // Count goes on from the entry it reached last time, so each call looks at the new entries
      // only. With --expect 3, entries with MACs A, B, A, C give 1, 2, 2, 3 and stop the search at
      // the fourth.
      return answered.Count(session.Exchange().BoardTable()) >=
             static_cast<std::size_t>(settings.expect);
    };
  }
  // The host's networks, for the conflict checks, are read before the
  // search rather than after its last reply, which would then wait for them.
  const InterfaceInventory host = env.readInventory();
  // Taken after the inventory is read, so the time reported for an early stop covers the search
  // alone.
  const auto start = env.clock.Now();
  const SearchEnd end = session.Driver().RunSearch(log, stop);
  if (const auto failed = WriteFailure(env)) return *failed;
  if (ReportNoSocket(session)) return kExitFailure;
  ReportCutDrain(session);

  const auto& table = session.Exchange().BoardTable();
  const ConflictReport conflicts = FindConflicts(table, host.ipv4);
  // In the Log format none of the three table outputs runs, since the log itself was the output.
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
  if (table.empty()) ReportNoAnswer(session);
  // With --fast --expect the count was kept as the replies came.
  const std::size_t boards = stop.done ? answered.Count(table) : DistinctBoards(table);
  if (boards < static_cast<std::size_t>(settings.expect)) {
    session.Print().Error("expected at least " + std::to_string(settings.expect) + " boards, " +
                          std::to_string(boards) + " answered");
    return kExitFailure;
  }
  return kExitSuccess;
}

// Goes through search, choice, checks, sending, waiting and, if asked, verifying. The request
// leaves in ConfigureEntry, so each return before it ends the run with the board's settings
// untouched.
int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env) {
  const Interrupts interrupts(env);
  SearchStop stop;
  // The same check ends the first search, the wait and the search in Verify, which is handed this
  // SearchStop.
  stop.done = interrupts.check;
  stop.takeWaiting = false;
  Session session(settings.common, env);
  LogSink errLog = session.Print().ErrLog();
  LogSink outLog = session.Print().OutLog();
  session.Driver().RunSearch(errLog, stop);
  // Nothing is sent when the search's log could not be written.
  if (const auto failed = WriteFailure(env)) return *failed;
  if (ReportNoSocket(session)) return kExitFailure;
  if (interrupts.check()) {
    session.Print().Error("interrupted during the search; nothing was sent");
    return interrupts.Status();
  }
  ReportCutDrain(session);

  const auto& table = session.Exchange().BoardTable();
  if (table.empty()) ReportNoAnswer(session);
  const EntryChoice chosen = ChooseEntry(table, settings.mac, settings.sender, SenderUse::Always);
  if (!chosen.index) {
    // An error from the choice itself is shown as it is. Without one, no entry had the MAC, and
    // the message lists the boards that did answer, if there were some.
    session.Print().Error(
        (chosen.error.empty()
             ? "no board with MAC " + MacText(settings.mac) + " answered the search" +
                   (table.empty()
                        ? std::string()
                        : "; the boards that answered: " + FirstNames(AnsweredMacs(table)))
             : chosen.error) +
        "; nothing was sent");
    return kExitFailure;
  }

  const SettingsChange change = ChangeOf(settings);
  const BoardRecord requested = RequestedRecord(table[*chosen.index], change);
  // --force skips both steps below, so it also sends a request that would change nothing.
  if (!settings.force) {
    if (AlreadyApplied(table[*chosen.index], requested)) {
      session.Print().Unchanged(settings.mac);
      // Nothing to change counts as success, unless the message saying so could not be written.
      return WriteFailure(env).value_or(kExitSuccess);
    }
    // The same checks as a plan's, for a plan of this one board.
    const PlannedRequest request{"",
                                 *chosen.index,
                                 settings.sender,
                                 requested,
                                 {settings.mask.has_value(), settings.newMac.has_value()}};
    const Status verdict = CheckRequests(table, {request}).front();
    if (!verdict) {
      session.Print().Error(verdict.error + "; " + kForceHint);
      return kExitFailure;
    }
  }
  const auto configured = ConfigureEntry(
      session, *chosen.index, [&](ConfigFormValues& form) { ApplyChange(change, form); },
      settings.sender);
  if (!configured) {
    session.Print().Error("the board could not be chosen; nothing was sent");
    return kExitFailure;
  }
  // From here on the record that ConfigureEntry gave back counts; `requested` served the checks
  // only.
  const BoardRecord sent = *configured;

  // A board that is given a new MAC may answer under the old or the new one, so the wait gets
  // both.
  const std::vector<MacAddress> names{sent.Mac(), sent.NewMac()};
  // With --sender, only the board at that address may answer for it.
  AnswerFrom from;
  if (settings.sender) {
    from.sender = DottedText(*settings.sender);
    // Holds `from` and `sent` by reference, so both have to stay alive until the wait returns.
    from.other = [&](const std::string& other) {
      session.Print().Note("an answer for board " + MacText(sent.Mac()) + " came from " + other +
                           ", not from " + *from.sender + " (--sender); it is not taken");
    };
  }
  const auto answer =
      session.Driver().WaitForAnswer(names, std::chrono::duration<double>(settings.waitSeconds),
                                     outLog, errLog, interrupts.check, from);
  if (const auto failed = WriteFailure(env)) return *failed;
  // An interrupt outranks the answer: even after an acknowledgement the run ends with the
  // interrupt's status and skips --verify. The message still tells which answer had come, since
  // the request is already out.
  if (interrupts.check()) {
    session.Print().Error(
        "interrupted: the configure request to board " + MacText(sent.Mac()) + " was sent; " +
        (answer == BoardAnswer::ConfigureAck  ? "the board acknowledged it"
         : answer == BoardAnswer::BadMacReply ? "the board refused it (bad MAC address)"
                                              : "no answer had come"));
    return interrupts.Status();
  }
  switch (answer) {
    case BoardAnswer::ConfigureAck:
      return settings.verify ? Verify(settings, session, sent, env, stop, interrupts)
                             : kExitSuccess;
    case BoardAnswer::BadMacReply:
      session.Print().Error("board " + MacText(sent.Mac()) +
                            " refused the request (bad MAC address " + MacText(sent.NewMac()) +
                            ")");
      return kExitFailure;
    case BoardAnswer::None:
      break;
  }
  // The stream prints 5 as "5" and 2.5 as "2.5", where std::to_string would add zeros up to six
  // decimals.
  std::ostringstream seconds;
  seconds << settings.waitSeconds;
  session.Print().Error("no answer from board " + MacText(sent.Mac()) + " within " + seconds.str() +
                        " s");
  // Where the system keeps no count of its drops, a flood may have
  // crowded the answer out without a word in the loss report.
  if (!session.Endpoint().Losses().systemKnown) {
    session.Print().Note(
        "its answer may have been lost unseen: this system does not count the datagrams it "
        "drops; a search (pelinor-cli search) shows whether the board took the settings, and a "
        "longer --wait or a network without floods of other datagrams gives its answer a better "
        "chance");
  }
  return kExitFailure;
}

}  // namespace pelinor::cli
