#pragma once

#include <string>

namespace pelinor {

// Writes a file whole under a new name of its own and then renames it into
// place (replacing what was there), so that whoever waits for the file never
// reads it half written, and nothing someone left beside it is written
// through. False, with the errno value in `error`, on failure.
bool WriteFileInPlace(const std::string& path, const std::string& content, int& error);

}  // namespace pelinor
