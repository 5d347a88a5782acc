/*
 * Gathers a stream's bytes in a fixed buffer and writes them to the descriptor when it fills up or
 * is flushed, keeping the first error for WriteErrno.
 */
#include "tools/pelinor-cli/output/fd_output.h"

#include <cerrno>

#include "platform/console.h"

namespace pelinor::cli {

bool FdOutputBuffer::Drain() {
  // The first error is kept, and no write is tried after it.
  if (error_ != 0) return false;
  const Status written = WriteAll(fd_, pbase(), static_cast<std::size_t>(pptr() - pbase()));
  if (!written) {
    error_ = written.Code() != 0 ? written.Code() : EIO;  // a failure, whatever its number
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // With eof there is no character to store; the call only drains.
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
