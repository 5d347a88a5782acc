#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace pelinor::fuzz {

// A failed property is a crash, so that libFuzzer keeps the input and the
// replay test fails on it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
  std::abort();
}

// The input in a heap block of exactly its size: a read one byte past the
// datagram lands outside the block, where AddressSanitizer sees it.
class ExactCopy {
 public:
  ExactCopy(const std::uint8_t* data, std::size_t size)
      : size_(size), bytes_(new std::uint8_t[size]) {
    for (std::size_t i = 0; i < size; ++i) bytes_[i] = data[i];
  }
  std::span<const std::uint8_t> Bytes() const { return {bytes_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// The wire's single bytes as the characters U+0000..U+00FF, in UTF-8. The
// oracles' own conversion, written apart from the CLI's on purpose.
inline std::string Utf8FromLatin1(const std::string& bytes) {
  std::string utf8;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

}  // namespace pelinor::fuzz

#define PELINOR_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::pelinor::fuzz::Fail(#condition, __FILE__, __LINE__))
