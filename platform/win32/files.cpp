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
// does.
Status WriteFileInPlace(const std::string& path, const std::string& content) {
  static unsigned count = 0;
  std::string partial;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    partial =
        path + ".partial." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(count++);
    fd = _open(partial.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Status::Fail(ErrnoText(errno));
  int error = WriteAll(fd, content.data(), content.size()).code;
  if (_close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    error = EACCES;
  }
  if (error == 0) return Done();
  std::remove(partial.c_str());
  return Status::Fail(ErrnoText(error));
}

}  // namespace pelinor
