#include "tools/pelinor-cli/output/log_sink.h"

namespace pelinor::cli {

void LogSink::AppendOwn(std::string& converted, std::string_view text) {
  if (lineEnds_ == LineEnds::AsHeld) {
    converted.append(text);
    return;
  }
  // A "\r\n" may in principle be split between two pieces, so a trailing
  // carriage return waits for the next piece to decide.
  for (const char c : text) {
    if (carriageReturnHeld_) {
      carriageReturnHeld_ = false;
      if (c != '\n') converted += '\r';
    }
    if (c == '\r') {
      carriageReturnHeld_ = true;
      continue;
    }
    converted += c;
  }
}

void LogSink::Emit(const std::string& converted) {
  if (converted.empty()) return;
  out_->write(converted.data(), static_cast<std::streamsize>(converted.size()));
  out_->flush();
  if (!*out_) failed_ = true;
}

void LogSink::Write(std::string_view text, std::span<const LogSpan> boardText) {
  if (out_ == nullptr || failed_ || text.empty()) return;
  std::string converted;
  converted.reserve(text.size() + 1);
  std::size_t done = 0;
  if (terminal_) {
    for (const LogSpan& span : boardText) {
      if (span.begin < done || span.end > text.size() || span.begin > span.end) continue;
      AppendOwn(converted, text.substr(done, span.begin - done));
      if (carriageReturnHeld_) {  // what follows is the board's, so no line end
        carriageReturnHeld_ = false;
        converted += "\\x0d";
      }
      converted += TerminalSafe(text.substr(span.begin, span.end - span.begin), *terminal_);
      done = span.end;
    }
  }
  AppendOwn(converted, text.substr(done));
  Emit(converted);
}

void LogSink::Finish() {
  if (out_ == nullptr || failed_ || !carriageReturnHeld_) return;
  carriageReturnHeld_ = false;
  // A lone carriage return left at the end is the log's own only off a
  // terminal; on one it would move the cursor, so it is shown instead.
  Emit(terminal_ ? std::string("\\x0d") : std::string("\r"));
}

}  // namespace pelinor::cli
