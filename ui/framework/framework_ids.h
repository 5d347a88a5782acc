#pragma once

namespace pelinor {

// Named apart from the system headers' macros (IDOK, IDCANCEL, MB_OK, ...), which a
// backend on the system's dialog manager has in scope next to these.

// Command results of a modal run and of a message box.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// The id that controls without an id of their own carry (labels, frames).
inline constexpr int kIdStatic = -1;

// The help command (F1), as the application's command table names it.
inline constexpr int kIdHelp = 0xE146;

// The close command of a system menu.
inline constexpr unsigned kScClose = 0xF060;

// The framework's own strings: the two messages of the integer exchange,
// whose texts are text_rules' (kNotAnIntegerMessage, kParseIntRangeFormat).
inline constexpr int kParseIntStringId = 61712;
inline constexpr int kParseIntRangeStringId = 61714;

}  // namespace pelinor
