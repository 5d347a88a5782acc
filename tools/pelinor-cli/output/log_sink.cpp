/*
 * Gathers the log lines of exchange events in pending_ and writes them to the stream in one piece
 * on Flush. Add hands a Pieces to WriteLogLines, which keeps the program's text, the board's text
 * and the line ends apart.
 */
#include "tools/pelinor-cli/output/log_sink.h"

#include "exchange/log_writer.h"

namespace pelinor::cli {

struct LogSink::Pieces {
  LogSink& sink;
  void Own(std::string_view text) { sink.pending_.append(text); }
  void Board(std::string_view text) {
    if (sink.terminal_) {
      sink.pending_ += TerminalSafe(text, *sink.terminal_);
    } else if (sink.lineEnds_ == LineEnds::AsHeld) {
      sink.pending_.append(text);
    } else {
      // A "\r\n" the board sent ends a line as the program's own do; the
      // bytes between carriage returns are copied in blocks.
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t carriageReturn = text.find('\r', at);
        if (carriageReturn == std::string_view::npos) {
          sink.pending_.append(text.substr(at));
          break;
        }
        sink.pending_.append(text.substr(at, carriageReturn - at));
        // Only the '\r' of a pair is dropped: "a\r\nb" is copied as "a" and then "\nb". A lone
        // '\r' is put back.
        const bool pair = carriageReturn + 1 < text.size() && text[carriageReturn + 1] == '\n';
        if (!pair) sink.pending_ += '\r';
        at = carriageReturn + 1;
      }
    }
  }
  void EndLine() { sink.pending_.append(sink.lineEnds_ == LineEnds::AsHeld ? "\r\n" : "\n"); }
};

void LogSink::Add(const ExchangeEvent& event) {
  if (out_ == nullptr || failed_) return;
  Pieces pieces{*this};
  WriteLogLines(event, pieces);
}

void LogSink::Flush() {
  if (out_ == nullptr || failed_ || pending_.empty()) return;
  out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out_->flush();
  pending_.clear();
  // pending_ is already empty here, so a piece that failed is not tried again.
  if (!*out_) failed_ = true;
}

}  // namespace pelinor::cli
