#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/console.h"
#include "platform/win32/winsock.h"

namespace pelinor {

// std::rename will not replace an existing file on Windows; MoveFileEx does.
bool WriteFileInPlace(const std::string& path, const std::string& content, int& error) {
  const std::string partial = path + ".partial";
  const int fd = _open(partial.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    error = errno;
    return false;
  }
  error = WriteAll(fd, content.data(), content.size());
  if (_close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    error = EACCES;
  }
  if (error != 0) std::remove(partial.c_str());
  return error == 0;
}

}  // namespace pelinor
