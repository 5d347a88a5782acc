#pragma once

#include <string>

namespace pelinor {

// Writes a file whole under a name of its own and then renames it into
// place (replacing what was there), so that whoever waits for the file never
// reads it half written. Never through a link someone else left at the
// temporary name (POSIX). False, with the errno value in `error`, on failure.
bool WriteFileInPlace(const std::string& path, const std::string& content, int& error);

}  // namespace pelinor
