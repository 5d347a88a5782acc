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
Status WriteFileInPlace(const std::string& path, const std::string& content) {
  std::string partial = path + ".partial.XXXXXX";
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return Status::Fail(ErrnoText(errno));
  int error = 0;
  if (fchmod(fd, 0644) != 0) {
    error = errno;
  } else if (const Status written = WriteAll(fd, content.data(), content.size()); !written) {
    error = written.Code() != 0 ? written.Code() : EIO;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(partial.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return Done();
  std::remove(partial.c_str());
  return Status::Fail(ErrnoText(error));
}

std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(path);
}

}  // namespace pelinor
