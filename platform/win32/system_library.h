#pragma once

#include "platform/result.h"
#include "platform/win32/winsock.h"

namespace pelinor::win32 {

// Whether LoadLibraryExW takes the LOAD_LIBRARY_SEARCH_* flags and
// SetDefaultDllDirectories exists: Windows 8 on, Windows 7 with KB2533623.
bool HasDllSearchFlags();

// A DLL of the system folder, loaded at run time instead of imported: an
// imported DLL that is not one of Windows' known DLLs is looked for in the
// program's folder first. By LOAD_LIBRARY_SEARCH_SYSTEM32 where Windows has
// it, else by its full path in GetSystemDirectoryW.
Result<HMODULE> LoadSystemLibrary(const wchar_t* name);
// The two ways on their own, for the tests.
Result<HMODULE> LoadSystemLibraryBySearchFlag(const wchar_t* name);
Result<HMODULE> LoadSystemLibraryByPath(const wchar_t* name);

// What GetProcAddress found, as the function type it has (for example
// decltype(&GetAdaptersAddresses)); through void (*)(), which stands for
// any function type.
template <typename Function>
Function ProcedureAs(FARPROC procedure) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(procedure));
}

// A function of a DLL of the system folder. The DLL stays loaded.
Result<FARPROC> SystemProcedure(const wchar_t* library, const char* function);
template <typename Function>
Result<Function> SystemFunction(const wchar_t* library, const char* function) {
  const Result<FARPROC> found = SystemProcedure(library, function);
  if (!found) return Result<Function>::Fail(found.Why());
  return Result<Function>::Ok(ProcedureAs<Function>(*found));
}

}  // namespace pelinor::win32
