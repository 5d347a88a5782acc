#pragma once

namespace pelinor {

// Every DLL the program loads after its start comes from the system folder:
// never from the program's own folder or the current one, where a file of a
// system DLL's name may lie (a program run from Downloads or a share). The
// first call of each program's main; nothing to do on POSIX.
void RestrictDllSearch();

}  // namespace pelinor
