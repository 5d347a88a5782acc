#include "tools/pelinor-cli/output/log_sink.h"

namespace pelinor::cli {

void LogSink::AppendOwn(std::string& converted, std::string_view text) {
  if (lineEnds_ == LineEnds::AsHeld) {
    converted.append(text);
    return;
  }
  // Copied in blocks between carriage returns. A "\r\n" may in principle be
  // split between two pieces, so a trailing carriage return waits for the
  // next piece to decide.
  if (carriageReturnHeld_ && !text.empty()) {
    carriageReturnHeld_ = false;
    if (text.front() != '\n') converted += '\r';
  }
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t carriageReturn = text.find('\r', at);
    if (carriageReturn == std::string_view::npos) {
      converted.append(text.substr(at));
      return;
    }
    converted.append(text.substr(at, carriageReturn - at));
    if (carriageReturn + 1 == text.size()) {
      carriageReturnHeld_ = true;
      return;
    }
    if (text[carriageReturn + 1] != '\n') converted += '\r';
    at = carriageReturn + 1;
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
