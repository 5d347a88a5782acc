/*
 * Gives one board new settings: it searches, picks the entry with the wanted MAC, checks the
 * change, sends it and waits for the answer. RunConfigureCommand drives these steps.
 * StoppedBeforeSending may end the run early, Preview takes the place of sending for --dry-run,
 * and Concluded turns the answer into the exit status, calling Verify for a second search if
 * asked. The helpers share one Session, whose board table is filled by the search, so an entry's
 * index must not be kept across another search.
 */
#include "tools/pelinor-cli/commands/configure_command.h"

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/commands/send_checks.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// Filled by position, so a member added to or moved in SettingsChange needs the same step here.
// Both the checks and the edit of the form start from this one conversion, so they work on the
// same change.
SettingsChange ChangeOf(const ConfigureSettings& settings) {
  return {settings.ip,   settings.mask,   settings.gateway,
          settings.dhcp, settings.newMac, settings.reset};
}

// Runs only after an acknowledgement. It passes if the board is found in the second search's table
// and shows no difference from `sent`.
int Verify(const ConfigureSettings& settings, Session& session, const BoardRecord& sent,
           CliEnvironment& env, const SearchStop& stop, const Interrupts& interrupts) {
  LogSink searchLog = session.Print().ErrLog();
  session.Driver().RunSearch(searchLog, stop);
  if (const auto failed = WriteFailure(env)) return *failed;
  // The stop condition is the interrupt check, so an interrupted search may be cut short; its
  // table must not be taken as proof that the board failed.
  if (interrupts.check()) {
    session.Print().Error("interrupted: board " + MacText(sent.Mac()) +
                          " acknowledged the request; it was not verified");
    return interrupts.Status();
  }
  const auto& table = session.Exchange().BoardTable();
  const auto found = FindConfigured(table, sent, settings.sender);
  const std::string name = MacText(sent.NewMac());
  if (!found) {
    session.Print().Error(
        "verify failed: board " + name + " did not answer the second search" +
        (settings.sender ? " from " + DottedText(*settings.sender) : std::string()));
    return kExitFailure;
  }
  const BoardRecord& now = table[*found];
  // Differences is also told whether a mask was asked for, as the user may have left it out.
  const auto differences = Differences(sent, now, settings.mask.has_value());
  if (!differences.empty()) {
    session.Print().VerifyFailed(now.Mac(), differences);
    return kExitFailure;
  }
  session.Print().Verified(now);
  return kExitSuccess;
}

// The board already has what was asked (the end, with success), or the
// checks before sending stop the request: the status to end with then.
// The same checks as a plan's, for a plan of this one board.
std::optional<int> StoppedBeforeSending(const ConfigureSettings& settings, Session& session,
                                        std::size_t entry, CliEnvironment& env) {
  const auto& table = session.Exchange().BoardTable();
  const BoardRecord requested = RequestedRecord(table[entry], ChangeOf(settings));
  // Comes before the checks, so a request that changes nothing ends with success and is never
  // judged by them.
  if (AlreadyApplied(table[entry], requested)) {
    session.Print().Unchanged(settings.mac);
    return WriteFailure(env).value_or(kExitSuccess);
  }
  const PlannedRequest request{"",
                               entry,
                               settings.sender,
                               requested,
                               {settings.mask.has_value(), settings.newMac.has_value()}};
  const Status verdict = CheckRequests(table, {request}).front();
  // An empty result lets the run go on. Each other result is a final status, including the success
  // for an unchanged board, so the caller has to test for a value and not for failure.
  if (verdict) return std::nullopt;
  session.Print().Error(verdict.Error() + "; " + kForceHint);
  return kExitFailure;
}

// How the wait for the answer to `sent` ended, as the exit status.
int Concluded(const ConfigureSettings& settings, Session& session, const BoardRecord& sent,
              BoardAnswer answer, CliEnvironment& env, const SearchStop& stop,
              const Interrupts& interrupts) {
  // The interrupt is looked at first, so it decides the status whatever the answer was, and no
  // second search is started. The answer only chooses the wording, which tells the user what state
  // the board may be in.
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
  std::ostringstream seconds;
  // Streamed and not passed to std::to_string, so a wait of 2.5 reads "2.5" and not "2.500000".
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

// --dry-run: the request the run would send, where it would go, and nothing sent.
int Preview(const ConfigureSettings& settings, Session& session, std::size_t entry,
            const std::function<void(ConfigFormValues&)>& edit, CliEnvironment& env) {
  // Given the same edit that ConfigureEntry would get, so the bytes shown carry the same change.
  const auto record = PreviewEntry(session, entry, edit);
  if (!record) {
    session.Print().Error("the board could not be chosen; nothing was sent");
    return kExitFailure;
  }
  // With --sender the request would go to that address alone; otherwise the text describes the
  // session's targets.
  const std::string destinations = settings.sender ? DottedText(*settings.sender) + " alone"
                                                   : DescribeTargets(session.Targets());
  session.Print().ConfigurePreview(EncodeConfigureRequest(*record), destinations);
  // Asked before the closing note, so a preview that could not be written does not end as a
  // success.
  if (const auto failed = WriteFailure(env)) return *failed;
  session.Print().Note("dry run: the configure request was not sent");
  return kExitSuccess;
}

}  // namespace

// The steps that can end the run without touching the board come first; ConfigureEntry is the
// point after which a request may be out. Messages before it can therefore say that nothing was
// sent, and those after it cannot.
int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env) {
  const Interrupts interrupts(env);
  SearchStop stop;
  // One stop condition serves both searches, as Concluded passes it on to Verify.
  stop.done = interrupts.check;
  stop.takeWaiting = false;
  Session session(settings.common, env);
  if (!session.Open()) return kExitFailure;
  LogSink errLog = session.Print().ErrLog();
  LogSink outLog = session.Print().OutLog();
  session.Driver().RunSearch(errLog, stop);
  // Nothing is sent when the search's log could not be written.
  if (const auto failed = WriteFailure(env)) return *failed;
  if (interrupts.check()) {
    session.Print().Error("interrupted during the search; nothing was sent");
    return interrupts.Status();
  }
  ReportCutDrain(session);

  const auto& table = session.Exchange().BoardTable();
  // The inventory is read only when no board answered, as an argument of this call.
  if (table.empty()) ReportNoAnswer(session, env, env.readInventory());
  const EntryChoice chosen = ChooseEntry(table, settings.mac, settings.sender, SenderUse::Always);
  if (!chosen.index) {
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

  // Also runs for --dry-run, so a request that the checks would stop is reported and not
  // previewed. With --force the preview shows it all the same.
  if (!settings.force) {
    if (const auto stopped = StoppedBeforeSending(settings, session, *chosen.index, env)) {
      return *stopped;
    }
  }
  const SettingsChange change = ChangeOf(settings);
  // Holds `change` by reference, so it may be used only while this function runs, as the two calls
  // below do.
  const auto edit = [&](ConfigFormValues& form) { ApplyChange(change, form); };
  if (settings.dryRun) return Preview(settings, session, *chosen.index, edit, env);
  const auto configured = ConfigureEntry(session, *chosen.index, edit, settings.sender);
  if (!configured) {
    session.Print().Error("the board could not be chosen; nothing was sent");
    return kExitFailure;
  }
  const BoardRecord sent = *configured;

  // The answer may carry the MAC the board had or the one it was given, so both are waited for.
  const std::vector<MacAddress> names{sent.Mac(), sent.NewMac()};
  // With --sender, only the board at that address may answer for it.
  AnswerFrom from;
  if (settings.sender) {
    from.sender = DottedText(*settings.sender);
    // Reports an answer from another address, so the user can tell a silent board from one
    // answering elsewhere.
    from.other = [&](const std::string& other) {
      session.Print().Note("an answer for board " + MacText(sent.Mac()) + " came from " + other +
                           ", not from " + *from.sender + " (--sender); it is not taken");
    };
  }
  const auto answer =
      session.Driver().WaitForAnswer(names, std::chrono::duration<double>(settings.waitSeconds),
                                     outLog, errLog, interrupts.check, from);
  // Output that could not be written decides the status before the board's answer is looked at.
  if (const auto failed = WriteFailure(env)) return *failed;
  return Concluded(settings, session, sent, answer, env, stop, interrupts);
}

}  // namespace pelinor::cli
