// The resources of pelinor.exe, read as Windows reads them from the file:
// icon group 128, the file's only one, with its 32 x 32 and 16 x 16 pictures
// in 16 colours; the version resource; the string table, the same texts as
// the program's own table. The test program sits beside pelinor.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialogs/resources.h"

namespace pelinor {
namespace {

std::wstring ProgramBesideThisOne() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"pelinor.exe";
}

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// The file's resources without running it.
class ExeResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(path_.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "cannot open pelinor.exe beside the test";
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  std::vector<std::uint8_t> Resource(LPCWSTR type, LPCWSTR name) const {
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    const auto* bytes =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
    return {bytes, bytes + SizeofResource(module_, found)};
  }

  const std::wstring path_ = ProgramBesideThisOne();
  HMODULE module_ = nullptr;
};

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

struct IconEntry {
  int width;
  int height;
  int colours;
  int bitsPerPixel;
  friend bool operator==(const IconEntry&, const IconEntry&) = default;
};

// The group's directory, as the resource holds it: a 6-byte header, then
// 14 bytes per picture.
std::vector<IconEntry> GroupEntries(const std::vector<std::uint8_t>& group) {
  std::vector<IconEntry> entries;
  if (group.size() < 6) return entries;
  const std::size_t count = group[4] | (group[5] << 8);
  for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
    const std::uint8_t* entry = &group[6 + 14 * i];
    entries.push_back({entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1], entry[2],
                       entry[6] | (entry[7] << 8)});
  }
  return entries;
}

TEST_F(ExeResourcesTest, IconGroup128IsTheOnlyOneAndHoldsTwoSixteenColourPictures) {
  std::vector<ULONG_PTR> groups;
  EnumResourceNamesW(module_, RT_GROUP_ICON, &CollectName, reinterpret_cast<LONG_PTR>(&groups));
  EXPECT_EQ(groups, std::vector<ULONG_PTR>{kMainIcon});

  const std::vector<IconEntry> expected = {{32, 32, 16, 4}, {16, 16, 16, 4}};
  EXPECT_EQ(GroupEntries(Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(kMainIcon))), expected);

  // Both pictures load at their size, as the shell and the window take them.
  for (const IconEntry& size : expected) {
    HANDLE icon =
        LoadImageW(module_, MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON, size.width, size.height, 0);
    EXPECT_NE(icon, nullptr) << size.width;
    if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
  }
}

TEST_F(ExeResourcesTest, VersionResourceSaysApplicationVersion1001For32BitWindows) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);  // .0.1
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  for (const wchar_t* key : {L"\\StringFileInfo\\040904B0\\FileVersion",
                             L"\\StringFileInfo\\040904B0\\ProductVersion"}) {
    wchar_t* text = nullptr;
    UINT chars = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&text), &chars));
    EXPECT_STREQ(text, L"1.0.0.1");
  }
}

TEST_F(ExeResourcesTest, StringTableHoldsTheProgramsTexts) {
  for (const int id : {kAboutMenuString, kSocketsFailedString, kHelpString, 61712, 61714}) {
    const wchar_t* text = nullptr;
    // A length of 0 gives a pointer to the resource's own text.
    const int length =
        LoadStringW(module_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    EXPECT_EQ(Utf8(text, length), LoadStringResource(id)) << "string " << id;
    EXPECT_FALSE(LoadStringResource(id).empty()) << "string " << id;
  }
}

}  // namespace
}  // namespace pelinor
