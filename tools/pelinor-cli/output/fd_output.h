#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace pelinor::cli {

// An output stream on a file descriptor that keeps the errno of a failed
// write, so that a full disk and a closed pipe can be told apart.
class FdOutputBuffer final : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  ~FdOutputBuffer() override { sync(); }
  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();

  int fd_;
  int error_ = 0;
  std::array<char, 4096> buffer_{};
};

class FdOutputStream final : public std::ostream {
 public:
  explicit FdOutputStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

 private:
  FdOutputBuffer buffer_;
};

// The errno of the stream's failed write when it is known, else 0.
int WriteErrno(const std::ostream& stream);

}  // namespace pelinor::cli
