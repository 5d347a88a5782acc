#include "tools/pelinor-cli/commands/apply_command.h"

#include <algorithm>

#include "tools/pelinor-cli/commands/apply_plan.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/commands/plan_decision.h"
#include "tools/pelinor-cli/commands/send_checks.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// A row that goes out: where it is in the table, what was sent, and the
// rows whose boards must have acknowledged first.
struct Pending {
  ApplyResult* result;
  std::size_t index;
  std::optional<std::uint32_t> sender;  // the request goes there alone
  BoardRecord sent;
  std::vector<Prerequisite> prerequisites;  // by index into the pending rows
  bool sentOut = false;
  bool done = false;  // sent and answered, or given up
};

// The rows that need a request, in plan order; with a dry run none, each
// row then showing what it would send.
std::vector<Pending> Decide(const ApplySettings& settings, const std::vector<BoardRecord>& table,
                            std::vector<ApplyResult>& results,
                            std::vector<std::vector<std::size_t>>& groups) {
  PlanDecision decision = DecidePlan(settings.plan, table, settings.force);
  results = std::move(decision.results);
  std::vector<Pending> pending;
  for (std::size_t r = 0; r < decision.requests.size(); ++r) {
    const PlannedRequest& request = decision.requests[r];
    ApplyResult& result = results[decision.rowOf[r]];
    if (settings.dryRun) {
      result.outcome = ApplyOutcome::WouldSend;
      result.request = EncodeConfigureRequest(request.requested);
      if (request.sender) result.detail = "to " + DottedText(*request.sender) + " alone";
      continue;
    }
    pending.push_back({&result, request.entry, request.sender, {}, {}});
  }
  if (settings.dryRun) return pending;
  const auto prerequisites = Prerequisites(table, decision.requests);
  for (std::size_t r = 0; r < pending.size(); ++r) pending[r].prerequisites = prerequisites[r];
  groups = SendGroups(decision.requests, prerequisites, settings.common.fast);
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

// A row whose address or MAC is given up by a board that did not
// acknowledge it: that board may still have it, so the row is not sent.
bool HeldBack(const std::vector<Pending>& pending, Pending& item) {
  for (const Prerequisite& p : item.prerequisites) {
    const Pending& other = pending[p.request];
    if (!other.done || other.result->outcome == ApplyOutcome::Configured) continue;
    item.result->outcome = ApplyOutcome::Refused;
    item.result->detail = p.what + " may still be held by board " +
                          MacText(other.result->row->mac) + ": its own row (" +
                          other.result->row->where + ") was not acknowledged (" +
                          OutcomeText(other.result->outcome) + "); " + kForceHint;
    return true;
  }
  return false;
}

constexpr const char* kNotReached = "interrupted before its request was sent";

// Each group's requests go out one after the other and are awaited
// together (without --fast a group is one request). An interrupt ends the
// sending: what is in flight gets one more tick, and the rows not reached
// stay "not sent".
void Send(const ApplySettings& settings, Session& session, std::vector<Pending>& pending,
          const std::vector<std::vector<std::size_t>>& groups, LogSink& log,
          const std::function<bool()>& interrupted) {
  const std::chrono::duration<double> wait(settings.waitSeconds);
  for (const auto& group : groups) {
    std::vector<Pending*> sent;
    for (const std::size_t r : group) {
      if (interrupted()) break;
      Pending& item = pending[r];
      if (!settings.force && HeldBack(pending, item)) {
        item.done = true;
        continue;
      }
      const SettingsChange& change = item.result->row->change;
      const auto configured = ConfigureEntry(
          session, item.index, [&](ConfigFormValues& form) { ApplyChange(change, form); },
          item.sender);
      if (!configured) {
        item.result->outcome = ApplyOutcome::NotFound;
        item.result->detail = "the board could not be chosen; nothing was sent";
        item.done = true;
        continue;
      }
      item.sent = *configured;
      item.sentOut = true;
      sent.push_back(&item);
    }
    if (!sent.empty()) {
      std::vector<std::vector<MacAddress>> names;
      for (const Pending* item : sent) names.push_back({item->sent.Mac(), item->sent.NewMac()});
      const auto answers = session.Driver().WaitForAnswers(names, wait, log, log, interrupted);
      for (std::size_t i = 0; i < sent.size(); ++i) {
        Record(*sent[i], answers[i]);
        sent[i]->done = true;
      }
    }
    if (interrupted()) break;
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
  if (!session.Open()) return kExitFailure;
  LogSink log = session.Print().ErrLog();
  session.Driver().RunSearch(log, stop);
  // Nothing is sent when the search's log could not be written.
  if (const auto failed = WriteFailure(env)) return *failed;
  ReportCutDrain(session);
  const auto& table = session.Exchange().BoardTable();
  const InterfaceInventory host = env.readInventory();
  if (table.empty()) ReportNoAnswer(session, env, host);
  session.Print().Conflicts(FindConflicts(table, host.ipv4).messages);

  std::vector<ApplyResult> results;
  std::vector<Pending> pending;
  std::vector<std::vector<std::size_t>> groups;
  const bool interruptedInSearch = interrupts.check();
  if (interruptedInSearch) {
    // The table of an interrupted search is not the network's: nothing is decided from it.
    for (const PlanRow& row : settings.plan.rows) {
      ApplyResult result;
      result.row = &row;
      result.asked = DescribeChange(row.change);
      result.outcome = ApplyOutcome::NotSent;
      result.detail = "interrupted during the search";
      results.push_back(std::move(result));
    }
  } else {
    pending = Decide(settings, table, results, groups);
  }
  if (!pending.empty()) {
    Send(settings, session, pending, groups, log, interrupts.check);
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
  if (interruptedInSearch) {
    const std::size_t rows = settings.plan.rows.size();
    session.Print().Error("interrupted during the search; " +
                          (rows == 1 ? std::string("the plan's one row was not sent")
                                     : "none of the " + std::to_string(rows) + " rows was sent"));
    return interrupts.Status();
  }
  if (interrupts.check()) {
    const auto sent =
        std::count_if(pending.begin(), pending.end(), [](const Pending& p) { return p.sentOut; });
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
