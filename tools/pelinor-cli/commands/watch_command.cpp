#include "tools/pelinor-cli/commands/watch_command.h"

#include <ctime>
#include <optional>
#include <set>

#include "platform/calendar.h"
#include "tools/pelinor-cli/commands/board_watch.h"
#include "tools/pelinor-cli/output/table_output.h"
#include "tools/pelinor-cli/run/interrupt_flag.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// "2026-12-31T08:40:00.123Z"
std::string TimeStamp(std::chrono::system_clock::time_point when) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  const std::tm utc = UtcCalendarTime(seconds);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis % 1000));
  return text;
}

const char* KindText(WatchEvent::Kind kind) {
  switch (kind) {
    case WatchEvent::Kind::Appeared:
      return "appeared";
    case WatchEvent::Kind::Changed:
      return "changed";
    case WatchEvent::Kind::Gone:
      return "gone";
  }
  return "?";
}

// A board's text inside one line of events, quoted: on a terminal as every
// board text is shown there, elsewhere its Latin-1 bytes as UTF-8; control
// bytes and quotes escaped either way, so that no board can break or forge
// a line.
std::string LineText(const std::string& latin1, std::optional<TerminalEncoding> terminal) {
  std::string safe;
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    const std::string_view one(&c, 1);
    if (IsControlByte(byte) || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      safe += escaped;
    } else {
      safe += terminal ? TerminalSafe(one, *terminal) : Latin1ToUtf8(one);
    }
  }
  return "\"" + safe + "\"";
}

std::string SettingsText(const BoardRecord& board, std::optional<TerminalEncoding> terminal) {
  return (board.UsesDhcp() ? std::string("DHCP") : "ip " + DottedText(board.IpAddress())) +
         ", mask " + DottedText(board.NetMask()) + ", gateway " + DottedText(board.Gateway()) +
         ", " + LineText(board.Description(), terminal);
}

std::string EventLine(const WatchEvent& event, const std::string& time,
                      const std::vector<std::string>* flags,
                      std::optional<TerminalEncoding> terminal) {
  std::string line = time + " " + KindText(event.kind) + " " + MacText(event.board.Mac());
  switch (event.kind) {
    case WatchEvent::Kind::Appeared:
      line += " from " + event.board.SenderAddress() + ": " + SettingsText(event.board, terminal);
      break;
    case WatchEvent::Kind::Changed:
      line += ":";
      for (std::size_t i = 0; i < event.changes.size(); ++i) {
        const FieldChange& change = event.changes[i];
        const bool text = change.field == "description";
        line += (i == 0 ? " " : ", ") + change.field + " " +
                (text ? LineText(change.before, terminal) : change.before) + " -> " +
                (text ? LineText(change.after, terminal) : change.after);
      }
      break;
    case WatchEvent::Kind::Gone:
      line += ": no answer to " + std::to_string(event.missed) + " searches in a row";
      break;
  }
  if (flags != nullptr && !flags->empty()) {
    line += " [";
    for (std::size_t i = 0; i < flags->size(); ++i) line += (i == 0 ? "" : " ") + (*flags)[i];
    line += "]";
  }
  return line + "\n";
}

std::string EventJson(const WatchEvent& event, const std::string& time,
                      const std::vector<std::string>* flags) {
  nlohmann::ordered_json line{
      {"time", time}, {"event", KindText(event.kind)}, {"board", BoardJson(event.board, flags)}};
  if (event.kind == WatchEvent::Kind::Changed) {
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    for (const FieldChange& change : event.changes) {
      changes.push_back({{"field", change.field},
                         {"old", Latin1ToUtf8(change.before)},
                         {"new", Latin1ToUtf8(change.after)}});
    }
    line["changes"] = std::move(changes);
  }
  if (event.kind == WatchEvent::Kind::Gone) line["missed"] = event.missed;
  return line.dump() + "\n";
}

class EventWriter {
 public:
  EventWriter(const WatchSettings& settings, CliEnvironment& env)
      : settings_(settings), env_(env) {}

  // False once stdout cannot be written any more.
  bool Write(const std::vector<WatchEvent>& events, const std::vector<std::string>* flags) {
    if (failed_) return false;
    for (const WatchEvent& event : events) {
      const std::string time = TimeStamp(env_.wallClock());
      // One write per line, so that an interrupt never leaves half of one.
      if (!settings_.json) {
        env_.out << EventLine(event, time, flags, env_.outTerminal);
      } else if (env_.outTerminal) {
        env_.out << TerminalSafeJson(EventJson(event, time, flags));
      } else {
        env_.out << EventJson(event, time, flags);
      }
      if ((failed_ = WriteFailure(env_))) return false;
    }
    return true;
  }
  const std::optional<int>& Failed() const { return failed_; }

 private:
  const WatchSettings& settings_;
  CliEnvironment& env_;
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
  BoardWatch watch(settings.missed);
  EventWriter writer(settings, env);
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
    if (ReportNoSocket(session, env.err)) return kExitFailure;
    stop.done();  // the answers of the search's last tick
    // Nobody reads on: watching longer would only broadcast into the void.
    if (writer.Failed()) return *writer.Failed();
    if (interrupted()) break;  // a search cut short says nothing of who is gone
    if (!writer.Write(watch.SearchEnded(), nullptr)) return *writer.Failed();

    std::set<std::string> now;
    for (const std::string& message :
         FindConflicts(session.Exchange().BoardTable(), host).messages) {
      if (reported.count(message) == 0) env.err << "pelinor-cli: " << message << "\n";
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
