/*
 * Turns search answers into events: a board appeared, changed or is gone. Answer compares each
 * record with the one held for its MAC and marks the board as heard; SearchEnded uses up that
 * mark, so it has to run once after each search's answers.
 */
#include "tools/pelinor-cli/commands/board_watch.h"

namespace pelinor::cli {

namespace {

std::vector<FieldChange> Changes(const BoardRecord& before, const BoardRecord& after) {
  std::vector<FieldChange> changes;
  const auto compare = [&](const char* field, std::string a, std::string b) {
    if (a != b) changes.push_back({field, std::move(a), std::move(b)});
  };
  const auto ip = [](const BoardRecord& r) {
    return r.UsesDhcp() ? std::string("0.0.0.0") : DottedText(r.IpAddress());
  };
  compare("ip", ip(before), ip(after));
  compare("mask", DottedText(before.NetMask()), DottedText(after.NetMask()));
  compare("gateway", DottedText(before.Gateway()), DottedText(after.Gateway()));
  compare("dhcp", before.UsesDhcp() ? "true" : "false", after.UsesDhcp() ? "true" : "false");
  compare("description", before.Description(), after.Description());
  return changes;
}

}  // namespace

std::vector<WatchEvent> BoardWatch::Answer(const BoardRecord& record) {
  const auto [at, isNew] = boards_.try_emplace(record.Mac());
  Seen& seen = at->second;
  // Copied before the overwrite below, or the comparison would find no change.
  const BoardRecord before = seen.board;
  seen.board = record;
  seen.answered = true;
  seen.missed = 0;
  if (isNew) return {{WatchEvent::Kind::Appeared, record, {}, 0}};
  auto changes = Changes(before, record);
  if (changes.empty()) return {};
  return {{WatchEvent::Kind::Changed, record, std::move(changes), 0}};
}

std::vector<WatchEvent> BoardWatch::SearchEnded() {
  std::vector<WatchEvent> events;
  for (auto it = boards_.begin(); it != boards_.end();) {
    Seen& seen = it->second;
    if (seen.answered) {
      seen.answered = false;
      ++it;
      continue;
    }
    // With a limit of 3, two silent searches count 1 and 2 and keep the board; the third drops it.
    if (++seen.missed < missedLimit_) {
      ++it;
      continue;
    }
    events.push_back({WatchEvent::Kind::Gone, seen.board, {}, seen.missed});
    it = boards_.erase(it);
  }
  return events;
}

}  // namespace pelinor::cli
