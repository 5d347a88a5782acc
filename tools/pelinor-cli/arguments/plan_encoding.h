#pragma once

#include <string>
#include <string_view>

#include "tools/pelinor-cli/arguments/option_values.h"

namespace pelinor::cli {

// The bytes of a plan file as UTF-8 text, whichever way a Windows program
// saved it: UTF-8 with or without a byte order mark (the mark dropped), or
// UTF-16 little or big endian with one (Windows PowerShell 5.1's ">" writes
// UTF-16 LE), or, when the bytes are not UTF-8, Windows-1252 (what Excel's
// "CSV (Comma delimited)" writes on Western Windows). What cannot be read as
// text is refused with words that name the file: UTF-16 without its mark,
// UTF-16 cut short (an odd number of bytes) or with a broken surrogate pair,
// and a zero character, which no plan holds.
Checked<std::string> PlanTextAsUtf8(const std::string& file, std::string_view bytes);

}  // namespace pelinor::cli
