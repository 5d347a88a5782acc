#include "platform/dll_search.h"

#include <string>

#include "platform/win32/system_library.h"

namespace pelinor {

namespace win32 {

namespace {

HMODULE Kernel32() {
  return GetModuleHandleW(L"kernel32.dll");
}

Result<HMODULE> Loaded(HMODULE module, const wchar_t* name, const std::string& where) {
  if (module != nullptr) return Result<HMODULE>::Ok(module);
  const DWORD error = GetLastError();
  return Result<HMODULE>::Fail(Failure{Utf8(name) + " cannot be loaded from the system folder" +
                                           where + ": " + ErrorMessage(static_cast<int>(error)),
                                       static_cast<int>(error), "LoadLibraryExW"});
}

}  // namespace

bool HasDllSearchFlags() {
  // Microsoft's own test for the update: the functions it brought.
  return GetProcAddress(Kernel32(), "AddDllDirectory") != nullptr;
}

Result<HMODULE> LoadSystemLibraryBySearchFlag(const wchar_t* name) {
  return Loaded(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), name, "");
}

Result<HMODULE> LoadSystemLibraryByPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    const DWORD error = GetLastError();
    return Result<HMODULE>::Fail(
        Failure{"the system folder is not known: " + ErrorMessage(static_cast<int>(error)),
                static_cast<int>(error), "GetSystemDirectoryW"});
  }
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  // The altered search makes the DLL's own imports come from its folder too.
  return Loaded(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), name,
                " (" + Utf8(folder) + ")");
}

Result<HMODULE> LoadSystemLibrary(const wchar_t* name) {
  return HasDllSearchFlags() ? LoadSystemLibraryBySearchFlag(name) : LoadSystemLibraryByPath(name);
}

Result<FARPROC> SystemProcedure(const wchar_t* library, const char* function) {
  const Result<HMODULE> module = LoadSystemLibrary(library);
  if (!module) return Result<FARPROC>::Fail(module.Why());
  if (const FARPROC procedure = GetProcAddress(*module, function)) {
    return Result<FARPROC>::Ok(procedure);
  }
  const DWORD error = GetLastError();
  return Result<FARPROC>::Fail(Failure{Utf8(library) + " of the system folder has no " + function +
                                           ": " + ErrorMessage(static_cast<int>(error)),
                                       static_cast<int>(error), "GetProcAddress"});
}

}  // namespace win32

void RestrictDllSearch() {
  const auto setDefault = win32::ProcedureAs<BOOL(WINAPI*)(DWORD)>(
      GetProcAddress(win32::Kernel32(), "SetDefaultDllDirectories"));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  // A Windows 7 without the update: the current folder at least is out of
  // the search (the program's own folder stays first there, so the
  // libraries it loads itself go by full path, LoadSystemLibrary).
  SetDllDirectoryW(L"");
}

}  // namespace pelinor
