#pragma once

#include <cstddef>
#include <string>

#include "platform/result.h"

namespace pelinor {

// The standard streams of the command-line tools, as descriptors.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// How a terminal wants text beyond ASCII.
enum class TerminalCharset {
  Utf8,    // each character as its UTF-8 sequence
  Latin1,  // ISO-8859-1: a byte is the character
  Other,   // anything else: bytes above 0x7f are best escaped
};

// Whether the descriptor is a terminal (on Windows, a console).
bool IsTerminal(int fd);

// The charset of a terminal on that descriptor: on POSIX the locale the
// environment names (LC_ALL, LC_CTYPE, LANG), read without changing the
// program's own; on Windows UTF-8, as WriteAll gives every console its text
// as UTF-16, whatever the console's code page.
TerminalCharset TerminalCharsetOf(int fd);

// Bytes go out as written: on Windows the C runtime would otherwise turn
// every "\n" into "\r\n".
void UseBinaryOutput(int fd);

// A write to a closed pipe is a failed write (EPIPE) rather than the end of
// the process by SIGPIPE. Nothing to do on Windows.
void KeepRunningOnClosedPipes();

// Writes all of the bytes, again after an interruption. A failure's code is
// the errno value of the failed write. On Windows a console gets the bytes,
// read as UTF-8, as its own UTF-16 text (a character cut by the end of one
// write waits for the next); a pipe or a file gets them as they are.
Status WriteAll(int fd, const char* data, std::size_t size);

// The errno value a write to a closed pipe reports.
bool IsClosedPipe(int error);

// An errno value as text.
std::string ErrnoText(int error);

}  // namespace pelinor
