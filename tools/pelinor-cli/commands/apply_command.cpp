#include "tools/pelinor-cli/commands/apply_command.h"

#include <algorithm>
#include <set>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/commands/send_checks.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// A row that goes out: where it is in the table and what was sent.
struct Pending {
  ApplyResult* result;
  std::size_t index;
  std::optional<std::uint32_t> sender;  // the request goes there alone
  BoardRecord sent;
};

// Decides each row against the table; gives the rows that need a request.
// The boards that the plan gives another address, whose addresses are
// therefore free for other rows.
std::set<MacAddress> MovingAway(const std::vector<BoardRecord>& table,
                                const std::vector<ApplyResult>& results) {
  std::set<MacAddress> moving;
  for (const ApplyResult& result : results) {
    const PlanRow& row = *result.row;
    const EntryChoice choice = ChooseEntry(table, row.mac, row.sender, SenderUse::WhenAmbiguous);
    if (!choice.index) continue;
    const BoardRecord& board = table[*choice.index];
    if (RequestedRecord(board, row.change).IpAddress() != board.IpAddress()) {
      moving.insert(board.Mac());
    }
  }
  return moving;
}

std::vector<Pending> Decide(const ApplySettings& settings, const std::vector<BoardRecord>& table,
                            std::vector<ApplyResult>& results) {
  std::vector<Pending> pending;
  const std::set<MacAddress> movingAway = MovingAway(table, results);
  for (ApplyResult& result : results) {
    const PlanRow& row = *result.row;
    result.asked = DescribeChange(row.change);
    const EntryChoice choice = ChooseEntry(table, row.mac, row.sender, SenderUse::WhenAmbiguous);
    if (!choice.index) {
      result.outcome = choice.error.empty() ? ApplyOutcome::NotFound : ApplyOutcome::Refused;
      result.detail =
          choice.error.empty() ? "no board with this MAC answered the search" : choice.error;
      continue;
    }
    const BoardRecord& board = table[*choice.index];
    const BoardRecord requested = RequestedRecord(board, row.change);
    result.asked = DescribeRequest(requested);
    if (AlreadyApplied(board, requested)) {
      result.outcome = ApplyOutcome::Unchanged;
      result.detail = "the board already has these settings; nothing was sent";
      continue;
    }
    const auto refusal =
        settings.force ? std::nullopt
                       : RefuseRequest(table, *choice.index, requested,
                                       {row.change.mask.has_value(), row.change.newMac.has_value()},
                                       movingAway);
    if (refusal) {
      result.outcome = ApplyOutcome::Refused;
      result.detail = *refusal + "; " + kForceHint;
      continue;
    }
    // A sender named in the plan counts only where it settles which answer
    // is meant; the request then goes to that sender alone.
    const auto sender = choice.ambiguous ? row.sender : std::nullopt;
    if (settings.dryRun) {
      result.outcome = ApplyOutcome::WouldSend;
      result.request = EncodeConfigureRequest(requested);
      if (sender) result.detail = "to " + DottedText(*sender) + " alone";
      continue;
    }
    // Not sent until it is: an interrupt may come first.
    result.outcome = ApplyOutcome::NotSent;
    pending.push_back({&result, *choice.index, sender, {}});
  }
  return pending;
}

void Record(Pending& item, BoardAnswer answer) {
  ApplyResult& result = *item.result;
  switch (answer) {
    case BoardAnswer::ConfigureAck:
      result.outcome = ApplyOutcome::Configured;
      break;
    case BoardAnswer::BadMacReply:
      result.outcome = ApplyOutcome::BadMac;
      result.detail = "the board refused the new MAC " + MacText(item.sent.NewMac());
      break;
    case BoardAnswer::None:
      result.outcome = ApplyOutcome::NoAnswer;
      break;
  }
}

constexpr const char* kNotReached = "interrupted before its request was sent";

// An interrupt ends the sending: what is in flight gets one more tick, and
// the rows not reached stay "not sent".
void Send(const ApplySettings& settings, Session& session, std::vector<Pending>& pending,
          LogSink& log, const std::function<bool()>& interrupted) {
  const std::chrono::duration<double> wait(settings.waitSeconds);
  std::vector<Pending*> sent;
  for (Pending& item : pending) {
    if (interrupted()) break;
    const SettingsChange& change = item.result->row->change;
    const auto configured = ConfigureEntry(
        session, item.index, [&](ConfigFormValues& form) { ApplyChange(change, form); },
        item.sender);
    if (!configured) {
      item.result->outcome = ApplyOutcome::NotFound;
      item.result->detail = "the board could not be chosen; nothing was sent";
      continue;
    }
    item.sent = *configured;
    if (settings.common.fast) {
      sent.push_back(&item);
      continue;
    }
    Record(item, session.Driver().WaitForAnswer({item.sent.Mac(), item.sent.NewMac()}, wait, log,
                                                log, interrupted));
  }
  if (!sent.empty()) {
    std::vector<std::vector<MacAddress>> groups;
    for (const Pending* item : sent) groups.push_back({item->sent.Mac(), item->sent.NewMac()});
    const auto answers = session.Driver().WaitForAnswers(groups, wait, log, log, interrupted);
    for (std::size_t i = 0; i < sent.size(); ++i) Record(*sent[i], answers[i]);
  }
  if (!interrupted()) return;
  for (Pending& item : pending) {
    if (item.result->outcome == ApplyOutcome::NotSent) item.result->detail = kNotReached;
    if (item.result->outcome == ApplyOutcome::NoAnswer) {
      item.result->detail = "interrupted before its answer came";
    }
  }
}

void Verify(Session& session, std::vector<Pending>& pending, LogSink& log, const SearchStop& stop) {
  session.Driver().RunSearch(log, stop);
  // A search cut short says nothing of who did not answer it.
  if (stop.done()) {
    for (Pending& item : pending) {
      if (item.result->outcome == ApplyOutcome::Configured) {
        item.result->detail = "not verified: interrupted";
      }
    }
    return;
  }
  const auto& table = session.Exchange().BoardTable();
  for (Pending& item : pending) {
    ApplyResult& result = *item.result;
    if (result.outcome != ApplyOutcome::Configured) continue;
    const auto found = FindConfigured(table, item.sent, item.sender);
    if (!found) {
      result.outcome = ApplyOutcome::VerifyFailed;
      result.detail = "did not answer the second search";
      continue;
    }
    const auto differences =
        Differences(item.sent, table[*found], result.row->change.mask.has_value());
    if (differences.empty()) {
      result.detail = "verified";
      continue;
    }
    result.outcome = ApplyOutcome::VerifyFailed;
    for (const std::string& difference : differences) {
      result.detail += (result.detail.empty() ? "" : "; ") + difference;
    }
  }
}

}  // namespace

int RunApplyCommand(const ApplySettings& settings, CliEnvironment& env) {
  const Interrupts interrupts(env);
  SearchStop stop;
  stop.done = interrupts.check;
  stop.takeWaiting = false;
  Session session(settings.common, env);
  LogSink log = session.Print().ErrLog();
  session.Driver().RunSearch(log, stop);
  // Nothing is sent when the search's log could not be written.
  if (const auto failed = WriteFailure(env)) return *failed;
  if (ReportNoSocket(session)) return kExitFailure;
  ReportCutDrain(session);
  const auto& table = session.Exchange().BoardTable();
  if (table.empty()) ReportNoAnswer(session);
  session.Print().Conflicts(HostConflicts(table, env).messages);

  std::vector<ApplyResult> results;
  for (const PlanRow& row : settings.plan.rows) {
    ApplyResult result;
    result.row = &row;
    results.push_back(std::move(result));
  }
  std::vector<Pending> pending;
  if (interrupts.check()) {
    // The table of an interrupted search is not the network's: nothing is decided from it.
    for (ApplyResult& result : results) {
      result.asked = DescribeChange(result.row->change);
      result.outcome = ApplyOutcome::NotSent;
      result.detail = "interrupted during the search";
    }
  } else {
    pending = Decide(settings, table, results);
  }
  if (!settings.dryRun && !pending.empty()) {
    Send(settings, session, pending, log, interrupts.check);
    const bool anyConfigured = std::any_of(pending.begin(), pending.end(), [](const Pending& p) {
      return p.result->outcome == ApplyOutcome::Configured;
    });
    if (settings.verify && anyConfigured) Verify(session, pending, log, stop);
  }

  const bool anyNotFound = std::any_of(results.begin(), results.end(), [](const ApplyResult& r) {
    return r.outcome == ApplyOutcome::NotFound;
  });
  if (anyNotFound && !table.empty()) {
    session.Print().Error("the boards that answered: " + FirstNames(AnsweredMacs(table)));
  }
  session.Print().ApplySummary(results, settings.json);
  if (const auto failed = WriteFailure(env)) return *failed;
  if (interrupts.check()) {
    const auto sent = std::count_if(pending.begin(), pending.end(), [](const Pending& p) {
      return p.result->outcome != ApplyOutcome::NotSent;
    });
    session.Print().Error("interrupted: " + std::to_string(sent) + " of " +
                          std::to_string(pending.size()) + " configure requests were sent");
    return interrupts.Status();
  }
  const bool allGood = std::all_of(results.begin(), results.end(),
                                   [](const ApplyResult& r) { return Succeeded(r.outcome); });
  if (settings.dryRun) session.Print().Note("dry run: no configure request was sent");
  return allGood ? kExitSuccess : kExitFailure;
}

}  // namespace pelinor::cli
