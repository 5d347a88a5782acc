#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/console.h"
#include "platform/win32/winsock.h"

namespace pelinor {

// The temporary file is new (_O_EXCL), named after this process and a
// count; std::rename will not replace an existing file on Windows, MoveFileEx
// does. Every name goes to the system wide, so that a folder such as
// C:\Users\Zoë works in any ANSI code page.
Status WriteFileInPlace(const std::string& path, const std::string& content) {
  static unsigned count = 0;
  const std::wstring target = win32::Wide(path);
  std::wstring partial;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    partial = target + L".partial." + std::to_wstring(GetCurrentProcessId()) + L"." +
              std::to_wstring(count++);
    fd = _wopen(partial.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Status::Fail(ErrnoText(errno));
  int error = 0;
  if (const Status written = WriteAll(fd, content.data(), content.size()); !written) {
    error = written.Code() != 0 ? written.Code() : EIO;
  }
  if (_close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    error = EACCES;
  }
  if (error == 0) return Done();
  _wremove(partial.c_str());
  return Status::Fail(ErrnoText(error));
}

std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(win32::Wide(path));
}

}  // namespace pelinor
