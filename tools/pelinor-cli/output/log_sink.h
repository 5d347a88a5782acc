#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// Where a piece of the log text goes. The log holds "\r\n" line ends; a
// terminal wants "\n", unless the bytes are asked for as they are held.
// Going to a terminal, the bytes that boards chose are made safe to show
// (see TerminalSafe); elsewhere every byte stays as held.
class LogSink {
 public:
  enum class LineEnds { Unix, AsHeld };

  LogSink(std::ostream* out, LineEnds lineEnds,
          std::optional<TerminalEncoding> terminal = std::nullopt)
      : out_(out), lineEnds_(lineEnds), terminal_(terminal) {}
  static LogSink Discard() { return LogSink(nullptr, LineEnds::AsHeld); }

  // boardText: offsets into `text`, in order and apart, of what boards sent.
  void Write(std::string_view text, std::span<const LogSpan> boardText = {});
  // Writes a carriage return still held back at the end of a piece.
  void Finish();
  // A write to the stream failed; nothing more is written to it.
  bool Failed() const { return failed_; }

 private:
  void AppendOwn(std::string& converted, std::string_view text);
  void Emit(const std::string& converted);

  std::ostream* out_;
  LineEnds lineEnds_;
  std::optional<TerminalEncoding> terminal_;
  bool carriageReturnHeld_ = false;
  bool failed_ = false;
};

}  // namespace pelinor::cli
