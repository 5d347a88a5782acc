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

// The text cut into pieces at every place, as the log is written a piece at
// a time: the converted bytes do not depend on where the pieces end.
TEST(LogSink, LineEndsAreTheSameWhereverThePiecesEnd) {
  const std::vector<std::string> texts = {
      "Response from 127.0.0.2: board\r\n    Mac addr: 02:00:00:00:00:01\r\n",
      "a\rb\r\r\nc\n\r\n\r",
      "\r\r\r\n\n\r",
      "no line end",
      "",
  };
  for (const std::string& text : texts) {
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      for (std::size_t second = cut; second <= text.size(); ++second) {
        SCOPED_TRACE(testing::PrintToString(text) + " cut at " + std::to_string(cut) + ", " +
                     std::to_string(second));
        std::ostringstream out;
        LogSink sink(&out, LogSink::LineEnds::Unix);
        sink.Write(std::string_view(text).substr(0, cut));
        sink.Write(std::string_view(text).substr(cut, second - cut));
        sink.Write(std::string_view(text).substr(second));
        sink.Finish();
        EXPECT_EQ(out.str(), UnixLineEnds(text));
      }
    }
  }
}

}  // namespace
}  // namespace pelinor::cli
