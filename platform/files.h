#pragma once

#include <string>

#include "platform/result.h"

namespace pelinor {

// Writes a file whole under a new name of its own and then renames it into
// place (replacing what was there), so that whoever waits for the file never
// reads it half written, and nothing someone left beside it is written
// through. On failure, the system's words for why.
Status WriteFileInPlace(const std::string& path, const std::string& content);

}  // namespace pelinor
