#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win32/winsock.h"

namespace pelinor {

namespace {

UINT codePageBefore = 0;

void GiveBackCodePage() {
  if (codePageBefore != 0) SetConsoleOutputCP(codePageBefore);
}

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

// _isatty is also true for the NUL device; only a console has a mode.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  const HANDLE handle = HandleOf(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

TerminalCharset TerminalCharsetOf(int) {
  switch (GetConsoleOutputCP()) {
    case CP_UTF8:
      return TerminalCharset::Utf8;
    case 28591:  // ISO-8859-1
      return TerminalCharset::Latin1;
    default:
      return TerminalCharset::Other;
  }
}

void UseUtf8Console() {
  const UINT current = GetConsoleOutputCP();
  if (current == 0 || current == CP_UTF8 || codePageBefore != 0) return;
  if (SetConsoleOutputCP(CP_UTF8) == 0) return;
  codePageBefore = current;
  std::atexit(GiveBackCodePage);
}

void UseBinaryOutput(int fd) {
  _setmode(fd, _O_BINARY);
}

void KeepRunningOnClosedPipes() {}

Status WriteAll(int fd, const char* data, std::size_t size) {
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
