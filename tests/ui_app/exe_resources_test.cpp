// The resources of the three programs, read as Windows reads them from the
// files beside the test: of pelinor.exe its icon group 128, the file's only
// one, with its 32 x 32 and 16 x 16 pictures in 16 colours, and its string
// table, the same texts as the program's own table; of every program its
// version resource and its application manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/ui_app/exe_file.h"
#include "ui/dialogs/resources.h"

namespace pelinor {
namespace {

// One picture of an icon group; the defaulted comparison lets whole lists be compared, order
// included.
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
  // A missing resource arrives as an empty vector and ends here with an empty list.
  if (group.size() < 6) return entries;
  const std::size_t count = group[4] | (group[5] << 8);
  // The second condition keeps each entry inside the bytes whatever count the header claims: two
  // pictures need 6 + 28 = 34 bytes, and with 33 only the first is read.
  for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
    const std::uint8_t* entry = &group[6 + 14 * i];
    // A side is stored in one byte, so 256 does not fit and is written as 0. The bit depth takes
    // two bytes, low one first.
    entries.push_back({entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1], entry[2],
                       entry[6] | (entry[7] << 8)});
  }
  return entries;
}

using WindowResourcesTest = PelinorExeTest;

TEST_F(WindowResourcesTest, IconGroup128IsTheOnlyOneAndHoldsTwoSixteenColourPictures) {
  // Comparing the complete list of ids also fails on an additional group, not just on a missing
  // one.
  EXPECT_EQ(exe_.ResourceIds(RT_GROUP_ICON), std::vector<ULONG_PTR>{kMainIcon});

  const std::vector<IconEntry> expected = {{32, 32, 16, 4}, {16, 16, 16, 4}};
  EXPECT_EQ(GroupEntries(exe_.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(kMainIcon))), expected);

  // Both pictures load at their size, as the shell and the window take them.
  for (const IconEntry& size : expected) {
    HANDLE icon = LoadImageW(exe_.Module(), MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON, size.width,
                             size.height, 0);
    EXPECT_NE(icon, nullptr) << size.width;
    // The icon was loaded without LR_SHARED, so the caller owns it and has to destroy it.
    if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
  }
}

TEST_F(WindowResourcesTest, StringTableHoldsTheProgramsTexts) {
  for (const int id : {kAboutMenuString, kSocketsFailedString, kHelpString, 61712, 61714}) {
    const wchar_t* text = nullptr;
    // A length of 0 gives a pointer to the resource's own text.
    const int length =
        LoadStringW(exe_.Module(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    // The text in the resource is not zero-terminated, so the returned length bounds it. For a
    // missing string the length is 0 and the view is empty.
    EXPECT_EQ(Utf8({text, static_cast<std::size_t>(length > 0 ? length : 0)}),
              LoadStringResource(id))
        << "string " << id;
    // Without this check a string absent from both places would compare as equal.
    EXPECT_FALSE(LoadStringResource(id).empty()) << "string " << id;
  }
}

// A row of the parameterised tests: the file to open, the name its version resource should carry,
// and whether it is the program with a window.
struct Program {
  const wchar_t* file;
  const char* name;
  // Decides which DPI settings the manifest test expects.
  bool window;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

constexpr Program kPrograms[] = {
    {L"pelinor.exe", "pelinor", true},
    {L"pelinor-cli.exe", "pelinor-cli", false},
    {L"pelinor-board.exe", "pelinor-board", false},
};

// Looks a text up in the single language block named in the path. A key that is not there gives
// "(none)", which fails a comparison with a readable message.
std::string VersionText(const std::vector<std::uint8_t>& info, const char* key) {
  const std::wstring path = L"\\StringFileInfo\\040904B0\\" + std::wstring(key, key + strlen(key));
  wchar_t* text = nullptr;
  UINT chars = 0;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &chars) ||
      text == nullptr)
    return "(none)";
  // The pointer leads into info, so the text is copied out while the caller still holds the block.
  return Utf8(text);
}

// Windows wants the size before the data. A size of 0, or a failed read, gives an empty vector,
// which the tests check or turn into "(none)".
std::vector<std::uint8_t> VersionInfo(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<std::uint8_t> info(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
  return info;
}

// Opens the program of the current row afresh for each test; SetUp stops a test whose file cannot
// be opened.
class ProgramResourcesTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { ASSERT_TRUE(exe_.IsOpen()) << "cannot open the program beside the test"; }
  const ExeFile exe_{GetParam().file};
};

TEST_P(ProgramResourcesTest, VersionResourceSaysTheProjectsVersionAndNamesTheProgram) {
  const std::vector<std::uint8_t> info = VersionInfo(exe_.Path());
  ASSERT_FALSE(info.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  unsigned v[4] = {};
  // The version has to consist of four numbers; with fewer, sscanf returns less than 4 and the
  // test stops before using them.
  ASSERT_EQ(std::sscanf(PELINOR_VERSION, "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]), 4);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(v[1], v[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(v[3], v[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(v[1], v[0]));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(v[3], v[2]));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

  const std::string name = GetParam().name;
  EXPECT_EQ(VersionText(info, "FileVersion"), PELINOR_VERSION);
  EXPECT_EQ(VersionText(info, "ProductVersion"), PELINOR_VERSION);
  EXPECT_EQ(VersionText(info, "ProductName"), "Pelinor");
  EXPECT_EQ(VersionText(info, "InternalName"), name);
  EXPECT_EQ(VersionText(info, "OriginalFilename"), name + ".exe");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(VersionText(info, "FileDescription").rfind("Pelinor", 0), 0u);
}

// Upper-case hexadecimal in braces, 38 characters and a terminating zero, which fit the 40. The
// expected ids have to be written in the same form, as they are compared as text.
std::string GuidText(const GUID& id) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
                id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

// The longer element layout, declared here by hand. The ULONGLONG aligns the element to 8 bytes
// and makes it 32 bytes long, so an array of them cannot be read with the shorter type.
struct ElementWithVersion {
  GUID id;
  ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
  ULONGLONG maxVersionTested;
};
// The header of the longer layout; first starts at offset 8 because of its alignment.
struct InfoWithVersions {
  DWORD elementCount;
  ElementWithVersion first;  // and the others after it
};

// An activation context made from the file's manifest: Windows' own reading
// of it (a manifest it cannot read stops the program from starting at all).
class ManifestContext {
 public:
  explicit ManifestContext(const std::wstring& path) {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    // Tells Windows that lpResourceName is filled in, so the manifest is taken from that resource
    // of the file at lpSource.
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    context_ = CreateActCtxW(&request);
  }
  ~ManifestContext() {
    // Creation reports failure as INVALID_HANDLE_VALUE, not null, and only a real handle may be
    // released. Copying is deleted so that it is released once.
    if (IsValid()) ReleaseActCtx(context_);
  }
  ManifestContext(const ManifestContext&) = delete;
  ManifestContext& operator=(const ManifestContext&) = delete;

  bool IsValid() const { return context_ != INVALID_HANDLE_VALUE; }

  // For information of a fixed size: the caller's type has to match the information class asked
  // for, since its size is passed as the buffer size.
  template <class Info>
  bool Query(ULONG what, Info& info) const {
    return QueryActCtxW(0, context_, nullptr, what, &info, sizeof info, nullptr) != FALSE;
  }

  // Collects the ids as a set, so their order in the manifest does not matter. A failed query or
  // an empty list gives an empty set.
  std::set<std::string> SupportedOs() const {
    std::vector<std::uint8_t> buffer(4096);
    SIZE_T written = 0;
    if (!QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                      buffer.data(), buffer.size(), &written))
      return {};
    const DWORD count =
        reinterpret_cast<const ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(buffer.data())
            ->ElementCount;
    if (count == 0) return {};
    // Windows 10 1903 on (and Wine) give every element its MaxVersionTested,
    // which these headers do not know yet: the size says which layout came.
    const bool withVersions =
        written == sizeof(InfoWithVersions) + (count - 1) * sizeof(ElementWithVersion);
    const auto* info =
        reinterpret_cast<const ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(buffer.data());
    const auto* infoWithVersions = reinterpret_cast<const InfoWithVersions*>(buffer.data());
    std::set<std::string> ids;
    for (DWORD i = 0; i < count; ++i) {
      // The elements lie one after another, so indexing from the address of the first reaches the
      // rest.
      const GUID& id = withVersions ? (&infoWithVersions->first)[i].id : info->Elements[i].Id;
      const ACTCTX_COMPATIBILITY_ELEMENT_TYPE type =
          withVersions ? (&infoWithVersions->first)[i].type : info->Elements[i].Type;
      // The list can hold elements of other types, which are not operating systems and are left
      // out.
      if (type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) ids.insert(GuidText(id));
    }
    return ids;
  }

  // "(none)" when the manifest does not set it.
  std::string Setting(const wchar_t* space, const wchar_t* name) const {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    // The size passed is in characters, not bytes. A failed query is reported as the setting being
    // absent.
    if (!QueryActCtxSettingsW(0, context_, space, name, value, 64, &written)) return "(none)";
    return Utf8(value);
  }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
};

constexpr wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

TEST_P(ProgramResourcesTest, ManifestRunsAsInvokerOnWindows7To11AndOnlyTheWindowIsDpiAware) {
  // The manifest has to be the only one and carry id 1, the id under which Windows looks for a
  // program's manifest when it starts it.
  EXPECT_EQ(exe_.ResourceIds(RT_MANIFEST), std::vector<ULONG_PTR>{1});
  const std::vector<std::uint8_t> bytes = exe_.Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  const std::string text(bytes.begin(), bytes.end());
  // The classic look of the dialogs, and arguments from the wide command line.
  EXPECT_EQ(text.find("Common-Controls"), std::string::npos);
  // Searched in the raw text, because the activation context would show what a dependency led to
  // and not that it was written.
  EXPECT_EQ(text.find("<dependency"), std::string::npos);
  EXPECT_EQ(text.find("activeCodePage"), std::string::npos);

  const ManifestContext context(exe_.Path());
  // GetLastError still belongs to the creation of the context, since IsValid only compares the
  // handle.
  ASSERT_TRUE(context.IsValid()) << "Windows cannot read the manifest: " << GetLastError();

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
  ASSERT_TRUE(context.Query(RunlevelInformationInActivationContext, runLevel));
  EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(runLevel.UiAccess, 0u);

  // Whole sets are compared, so an additional system fails as much as a missing one.
  EXPECT_EQ(context.SupportedOs(), (std::set<std::string>{
                                       "{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // Windows 7
                                       "{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // 8
                                       "{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // 8.1
                                       "{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // 10 and 11
                                   }));

  const bool window = GetParam().window;
  // The console programs have to leave both settings out, not set them to false.
  EXPECT_EQ(context.Setting(kSettings2005, L"dpiAware"), window ? "true" : "(none)");
  EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"),
            window ? "PerMonitorV2, system" : "(none)");
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResourcesTest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& program) {
                           std::string name = program.param.name;
                           for (char& ch : name) {
                             // Test names may hold only letters, digits and underscores, so
                             // pelinor-cli becomes pelinor_cli.
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// Each file says which program it is.
TEST(ProgramVersionsTest, EveryProgramHasADescriptionOfItsOwn) {
  std::set<std::string> descriptions;
  for (const Program& program : kPrograms) {
    const ExeFile exe(program.file);
    descriptions.insert(VersionText(VersionInfo(exe.Path()), "FileDescription"));
  }
  // Equal descriptions fall together in the set: if two of the three programs shared one, its size
  // would be 2.
  EXPECT_EQ(descriptions.size(), std::size(kPrograms));
}

}  // namespace
}  // namespace pelinor
