#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/win32/win32_handles.h"  // Utf8, for the readers of the texts

namespace pelinor {

// A program of the build beside the test program, opened as a data file:
// its resources as Windows reads them, without running it.
class ExeFile {
 public:
  explicit ExeFile(std::wstring_view fileName);
  ~ExeFile();
  ExeFile(const ExeFile&) = delete;
  ExeFile& operator=(const ExeFile&) = delete;

  bool IsOpen() const { return module_ != nullptr; }
  HMODULE Module() const { return module_; }
  const std::wstring& Path() const { return path_; }

  // Empty when the file has no such resource.
  std::vector<std::uint8_t> Resource(LPCWSTR type, LPCWSTR name) const;
  // The integer ids of every resource of the type.
  std::vector<ULONG_PTR> ResourceIds(LPCWSTR type) const;

 private:
  std::wstring path_;
  HMODULE module_ = nullptr;
};

// The tests of pelinor.exe's own resources.
class PelinorExeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(exe_.IsOpen()) << "cannot open pelinor.exe beside the test"; }
  const ExeFile exe_{L"pelinor.exe"};
};

}  // namespace pelinor
