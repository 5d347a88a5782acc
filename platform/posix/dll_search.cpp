#include "platform/dll_search.h"

namespace pelinor {

// Shared objects are found by the system's paths alone (ld.so ignores the
// current folder unless LD_LIBRARY_PATH names it).
void RestrictDllSearch() {}

}  // namespace pelinor
