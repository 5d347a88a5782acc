#include "tools/pelinor-board/log_output.h"

#include "platform/console.h"

namespace pelinor {

namespace {

constexpr std::size_t kLogBuffer = 1 << 16;

class LogBuffer {
 public:
  LogBuffer() { lines_.reserve(kLogBuffer); }
  ~LogBuffer() { Flush(); }
  LogBuffer(const LogBuffer&) = delete;
  LogBuffer& operator=(const LogBuffer&) = delete;

  void Add(const std::string& line) {
    lines_ += line;
    lines_ += '\n';
    if (lines_.size() >= kLogBuffer) Flush();
  }
  // A log that cannot be written is no reason to stop playing the boards.
  void Flush() {
    WriteText(kStandardError, lines_);
    lines_.clear();
  }

 private:
  std::string lines_;
};

LogBuffer& TheLog() {
  static LogBuffer log;
  return log;
}

}  // namespace

void Log(const std::string& line) {
  TheLog().Add(line);
}

void FlushLog() {
  TheLog().Flush();
}

void WriteText(int fd, const std::string& text) {
  if (!text.empty()) (void)WriteAll(fd, text.data(), text.size());
}

}  // namespace pelinor
