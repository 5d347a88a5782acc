#include "tools/pelinor-cli/output/fd_output.h"

#include <unistd.h>

#include <cerrno>

namespace pelinor::cli {

bool FdOutputBuffer::Drain() {
  if (error_ != 0) return false;
  const char* at = pbase();
  while (at < pptr()) {
    const ssize_t written = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    at += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int FdOutputBuffer::sync() {
  return Drain() ? 0 : -1;
}

int WriteErrno(const std::ostream& stream) {
  const auto* buffer = dynamic_cast<const FdOutputBuffer*>(stream.rdbuf());
  return buffer != nullptr ? buffer->Error() : 0;
}

}  // namespace pelinor::cli
