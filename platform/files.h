#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace pelinor {

// Writes a file whole under a new name of its own and then renames it into
// place (replacing what was there), so that whoever waits for the file never
// reads it half written, and nothing someone left beside it is written
// through. On failure, the system's words for why.
Status WriteFileInPlace(const std::string& path, const std::string& content);

// A path given in UTF-8 (as the command line gives it) as the system's own:
// on Windows its wide name, so that a name outside the ANSI code page
// ("C:\Users\Zoë\план Ω.csv") opens; on POSIX the bytes as they are.
std::filesystem::path PathFromUtf8(const std::string& path);

}  // namespace pelinor
