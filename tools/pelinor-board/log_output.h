#pragma once

#include <string>

namespace pelinor {

// The log on stderr. Lines are gathered and written once per round, since a
// burst of thousands of replies must not cost a write each: Log adds a line
// (and its "\n"), FlushLog writes what waits, and so does the end of the
// program. Written through WriteAll, so that a console shows a name beyond
// ASCII (a configuration file's, a ready file's) as text.
void Log(const std::string& line);
void FlushLog();

// Text for stdout or stderr, written at once and in the same way.
void WriteText(int fd, const std::string& text);

}  // namespace pelinor
