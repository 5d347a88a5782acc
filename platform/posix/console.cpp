/*
 * Tells what an output descriptor is and writes to it in full. Ignoring SIGPIPE belongs with
 * WriteAll: a reader that has gone then shows up as an EPIPE error, which IsClosedPipe recognises,
 * instead of ending the process.
 */
#include "platform/console.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

namespace pelinor {

namespace {

// Only codeset is raised to capitals, so name must be given in capitals already.
bool SameName(std::string_view codeset, std::string_view name) {
  if (codeset.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = codeset[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != name[i]) return false;
  }
  return true;
}

}  // namespace

bool IsTerminal(int fd) {
  return isatty(fd) != 0;
}

TerminalCharset TerminalCharsetOf(int) {
  // The empty name takes the locale from the environment, without changing the one the process
  // uses.
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return TerminalCharset::Other;
  // Copied into a string because the text may not outlive the locale freed next.
  const std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  if (SameName(codeset, "UTF-8") || SameName(codeset, "UTF8")) return TerminalCharset::Utf8;
  if (SameName(codeset, "ISO-8859-1") || SameName(codeset, "ISO8859-1")) {
    return TerminalCharset::Latin1;
  }
  return TerminalCharset::Other;
}

void UseBinaryOutput(int) {}

void KeepRunningOnClosedPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

Status WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return Status::Fail({ErrnoText(error), error, "write"});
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
