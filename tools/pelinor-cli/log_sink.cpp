#include "tools/pelinor-cli/log_sink.h"

namespace pelinor::cli {

void LogSink::Write(std::string_view text) {
  if (out_ == nullptr || text.empty()) return;
  if (lineEnds_ == LineEnds::AsHeld) {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    out_->flush();
    return;
  }
  // A "\r\n" may in principle be split between two pieces, so a trailing
  // carriage return waits for the next piece to decide.
  std::string converted;
  converted.reserve(text.size() + 1);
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
  out_->write(converted.data(), static_cast<std::streamsize>(converted.size()));
  out_->flush();
}

void LogSink::Finish() {
  if (out_ != nullptr && carriageReturnHeld_) {
    out_->put('\r');
    out_->flush();
  }
  carriageReturnHeld_ = false;
}

}  // namespace pelinor::cli
