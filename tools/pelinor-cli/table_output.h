#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/terminal_text.h"

namespace pelinor::cli {

// Bytes from the wire are single-byte Latin-1 characters; this gives the
// same characters in UTF-8 (each byte its own code point).
std::string Latin1ToUtf8(std::string_view latin1);

// The board table, in table order, as one JSON array of objects with "mac",
// "sender", "description", "ip", "mask", "gateway", "dhcp" and "octet6".
std::string TableJson(const std::vector<BoardRecord>& table);

// The same fields as CSV with a header row, quoted and ended as RFC 4180
// says (CRLF line ends; a field with a comma, quote, CR or LF in quotes).
// For a terminal, the boards' texts are made safe (TerminalSafe) instead of
// converted to UTF-8, so that only the record ends are line breaks.
std::string TableCsv(const std::vector<BoardRecord>& table,
                     std::optional<TerminalEncoding> terminal = std::nullopt);

}  // namespace pelinor::cli
