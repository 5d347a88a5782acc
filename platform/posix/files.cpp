#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace pelinor {

// The temporary file is new, of a name no one could foresee (mkstemp creates
// it with O_EXCL), so that no file, hard link or symbolic link someone left
// beside the target is ever written through, even when running as root.
bool WriteFileInPlace(const std::string& path, const std::string& content, int& error) {
  std::string partial = path + ".partial.XXXXXX";
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  error = fchmod(fd, 0644) == 0 ? WriteAll(fd, content.data(), content.size()) : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(partial.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) std::remove(partial.c_str());
  return error == 0;
}

}  // namespace pelinor
