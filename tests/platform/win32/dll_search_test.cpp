// Where the programs' DLLs come from: a DLL beside the program is never
// taken for a system one. A program of its own, because the restriction
// holds for the rest of the process.
#include "platform/dll_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/system_library.h"

namespace pelinor {
namespace {

constexpr wchar_t kPlant[] = L"pelinor_plant.dll";  // built beside this program

TEST(DllSearch, SystemLibrariesComeFromTheSystemFolderAlone) {
  struct Way {
    const char* name;
    Result<HMODULE> (*load)(const wchar_t*);
  };
  std::vector<Way> ways{{"full path", win32::LoadSystemLibraryByPath}};
  if (win32::HasDllSearchFlags()) {
    ways.push_back({"search flag", win32::LoadSystemLibraryBySearchFlag});
  }
  for (const Way& way : ways) {
    const auto iphlpapi = way.load(L"iphlpapi.dll");
    EXPECT_TRUE(iphlpapi) << way.name << ": " << iphlpapi.Error();
    const auto plant = way.load(kPlant);
    EXPECT_FALSE(plant) << way.name;
    EXPECT_EQ(plant.Error().rfind("pelinor_plant.dll cannot be loaded from the system folder", 0),
              0u)
        << way.name << ": " << plant.Error();
    EXPECT_EQ(plant.Code(), ERROR_MOD_NOT_FOUND) << way.name;
  }
  const auto missing = win32::SystemFunction<int (*)()>(L"iphlpapi.dll", "PelinorPlant");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error().rfind("iphlpapi.dll of the system folder has no PelinorPlant", 0), 0u)
      << missing.Error();
}

TEST(DllSearch, APlantBesideTheProgramLoadsOnlyUntilTheSearchIsRestricted) {
  const HMODULE before = LoadLibraryW(kPlant);
  ASSERT_NE(before, nullptr) << "the plant is not beside the test, so the test proves nothing";
  FreeLibrary(before);

  RestrictDllSearch();
  EXPECT_EQ(LoadLibraryW(kPlant), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_NE(LoadLibraryW(L"iphlpapi.dll"), nullptr) << "a system DLL no longer loads";
}

}  // namespace
}  // namespace pelinor
