#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Windows 7's console takes about 64 KiB in one call at most.
constexpr std::size_t kConsoleChunk = 8192;

// The bytes of a whole number of characters at the start: a write may end
// inside one, whose first bytes then wait for the next write.
std::size_t WholeCharacters(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a sequence
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// What each console descriptor still owes of a character cut by a write.
std::string& PendingBytes(int fd) {
  static std::map<int, std::string> pending;
  return pending[fd];
}

// A console is given UTF-16: WriteFile would have it read the bytes in its
// code page, and Windows 7 with the code page set to UTF-8 reports
// characters for bytes, so that the C runtime writes a line's end again.
Status WriteConsoleText(int fd, HANDLE console, const char* data, std::size_t size) {
  std::string& pending = PendingBytes(fd);
  pending.append(data, size);
  const std::size_t whole = WholeCharacters(pending);
  const std::wstring text = win32::Wide(std::string_view(pending).substr(0, whole));
  pending.erase(0, whole);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t count = std::min(kConsoleChunk, text.size() - at);
    if (count < text.size() - at && IS_HIGH_SURROGATE(text[at + count - 1])) --count;
    DWORD written = 0;
    if (WriteConsoleW(console, text.data() + at, static_cast<DWORD>(count), &written, nullptr) ==
            0 ||
        written == 0) {
      return Status::Fail(
          {win32::ErrorMessage(static_cast<int>(GetLastError())), EIO, "WriteConsoleW"});
    }
    at += written;
  }
  return Done();
}

}  // namespace

// _isatty is also true for the NUL device; only a console has a mode.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  const HANDLE handle = HandleOf(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Every console gets its text as UTF-16 (WriteAll), whatever its code page.
TerminalCharset TerminalCharsetOf(int) {
  return TerminalCharset::Utf8;
}

void UseBinaryOutput(int fd) {
  _setmode(fd, _O_BINARY);
}

void KeepRunningOnClosedPipes() {}

Status WriteAll(int fd, const char* data, std::size_t size) {
  if (IsTerminal(fd)) return WriteConsoleText(fd, HandleOf(fd), data, size);
  while (size > 0) {
    // _write takes an unsigned int count.
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int written = _write(fd, data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      // The C runtime reports a pipe whose reader has gone as EINVAL
      // (ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED under Wine); it
      // is the closed pipe that POSIX calls EPIPE.
      const DWORD system = GetLastError();
      const int error = system == ERROR_BROKEN_PIPE || system == ERROR_NO_DATA ||
                                system == ERROR_PIPE_NOT_CONNECTED
                            ? EPIPE
                            : errno;
      return Status::Fail({ErrnoText(error), error, "_write"});
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return Done();
}

bool IsClosedPipe(int error) {
  return error == EPIPE;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

}  // namespace pelinor
