#pragma once

#include <ostream>
#include <string_view>

namespace pelinor::cli {

// Where a piece of the log text goes. The log holds "\r\n" line ends; a
// terminal wants "\n", unless the bytes are asked for as they are held.
class LogSink {
 public:
  enum class LineEnds { Unix, AsHeld };

  LogSink(std::ostream* out, LineEnds lineEnds) : out_(out), lineEnds_(lineEnds) {}
  static LogSink Discard() { return LogSink(nullptr, LineEnds::AsHeld); }

  void Write(std::string_view text);
  // Writes a carriage return still held back at the end of a piece.
  void Finish();

 private:
  std::ostream* out_;
  LineEnds lineEnds_;
  bool carriageReturnHeld_ = false;
};

}  // namespace pelinor::cli
