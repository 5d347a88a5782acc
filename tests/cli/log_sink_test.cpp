#include "tools/pelinor-cli/output/log_sink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pelinor::cli {
namespace {

// Line ends as the log's Unix form has them: "\r\n" one "\n", any other
// carriage return kept, byte by byte over the whole text.
std::string UnixLineEnds(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// A board's text is converted in blocks between carriage returns: the same
// bytes as one byte at a time, wherever its carriage returns stand.
TEST(LogSink, ABoardsLineEndsAreConvertedAsByteByByte) {
  const std::vector<std::string> texts = {
      "board\r\nsecond line", "a\rb\r\r\nc\n\r\n\r", "\r\r\r\n\n\r", "no line end", "", "\r",
      "ends in a pair\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    BoardRecord record;
    record.SetDescription(text);
    record.SetSenderAddress("127.0.0.2");
    std::ostringstream out;
    LogSink sink(&out, LogSink::LineEnds::Unix);
    sink.Add(BoardAnswered{record, 0, {"127.0.0.2", 9999, 187}});
    sink.Flush();
    const std::string line = out.str().substr(0, out.str().find("    Mac addr:"));
    EXPECT_EQ(line, "Response from 127.0.0.2: " + UnixLineEnds(text) + "\n");
  }
}

}  // namespace
}  // namespace pelinor::cli
