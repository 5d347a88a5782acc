#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "exchange/exchange_events.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// Where the log lines of the exchange's events go, written from the events
// themselves (never from the window's log text). Lines end in "\n", or as
// the log holds them ("\r\n") when the bytes are asked for as held. Going to
// a terminal, the board's text (a field of its own) is made safe to show
// (see TerminalSafe); elsewhere its bytes stay as they came, "\r\n" pairs in
// it ending lines like the program's own.
class LogSink {
 public:
  enum class LineEnds { Unix, AsHeld };

  LogSink(std::ostream* out, LineEnds lineEnds,
          std::optional<TerminalEncoding> terminal = std::nullopt)
      : out_(out), lineEnds_(lineEnds), terminal_(terminal) {}
  static LogSink Discard() { return LogSink(nullptr, LineEnds::AsHeld); }

  // The lines of one event, held until the next Flush.
  void Add(const ExchangeEvent& event);
  // Writes what was added since the last flush, in one piece.
  void Flush();
  // A write to the stream failed; nothing more is written to it.
  bool Failed() const { return failed_; }

 private:
  struct Pieces;

  std::ostream* out_;
  LineEnds lineEnds_;
  std::optional<TerminalEncoding> terminal_;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace pelinor::cli
