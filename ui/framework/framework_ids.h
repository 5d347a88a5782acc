#pragma once

namespace pelinor {

// Command results of a modal run and of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// The id that controls without an id of their own carry (labels, frames).
inline constexpr int IDC_STATIC = -1;

// The help command (F1), as the application's command table names it.
inline constexpr int ID_HELP = 0xE146;

// The framework's own strings: the two messages of the integer exchange,
// whose texts are text_rules' (kNotAnIntegerMessage, kParseIntRangeFormat).
inline constexpr int kParseIntStringId = 61712;
inline constexpr int kParseIntRangeStringId = 61714;

}  // namespace pelinor
