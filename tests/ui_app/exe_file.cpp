/*
 * Opens a program from the running test's own folder as a data file and copies resources out of
 * it. The constructor builds the path and loads the module, the lookups use that handle, and the
 * destructor frees it; returned bytes are copies and outlive the module.
 */
#include "tests/ui_app/exe_file.h"

namespace pelinor {

namespace {

std::wstring BesideThisProgram(std::wstring_view fileName) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // The + 1 keeps the separator, so the file name can follow the folder directly.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + std::wstring(fileName);
}

BOOL CALLBACK CollectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  // An integer resource id arrives in the pointer's own value, not behind it.
  reinterpret_cast<std::vector<ULONG_PTR>*>(ids)->push_back(reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

}  // namespace

ExeFile::ExeFile(std::wstring_view fileName) : path_(BesideThisProgram(fileName)) {
  module_ = LoadLibraryExW(path_.c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

ExeFile::~ExeFile() {
  if (module_ != nullptr) FreeLibrary(module_);
}

std::vector<std::uint8_t> ExeFile::Resource(LPCWSTR type, LPCWSTR name) const {
  HRSRC found = FindResourceW(module_, name, type);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
  if (bytes == nullptr) return {};
  return {bytes, bytes + SizeofResource(module_, found)};
}

std::vector<ULONG_PTR> ExeFile::ResourceIds(LPCWSTR type) const {
  std::vector<ULONG_PTR> ids;
  EnumResourceNamesW(module_, type, &CollectId, reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

}  // namespace pelinor
