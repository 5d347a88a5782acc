#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// Bytes from the wire are single-byte Latin-1 characters; this gives the
// same characters in UTF-8 (each byte its own code point).
std::string Latin1ToUtf8(std::string_view latin1);
// The same characters as a JSON string, quotes included, escaped as
// nlohmann/json escapes them (control characters, '"' and '\\').
void AppendJsonLatin1(std::string& out, std::string_view latin1);

// What a technician must know about each entry (see board_conflicts.h),
// one list per table entry; none given leaves the field out.
using EntryFlags = std::vector<std::vector<std::string>>;

// One board as an object with "mac", "sender", "description", "ip", "mask",
// "gateway", "dhcp" and "octet6", and "conflicts" (an array) when flags are given.
nlohmann::ordered_json BoardJson(const BoardRecord& record,
                                 const std::vector<std::string>* flags = nullptr);

// The board table, in table order, as one JSON array of such objects.
std::string TableJson(const std::vector<BoardRecord>& table, const EntryFlags* flags = nullptr);

// The same fields as CSV with a header row, quoted and ended as RFC 4180
// says (CRLF line ends; a field with a comma, quote, CR or LF in quotes);
// the flags in a last "conflicts" column, separated by blanks. For a
// terminal, the boards' texts are made safe (TerminalSafe) instead of
// converted to UTF-8, so that only the record ends are line breaks.
std::string TableCsv(const std::vector<BoardRecord>& table,
                     std::optional<TerminalEncoding> terminal = std::nullopt,
                     const EntryFlags* flags = nullptr);

}  // namespace pelinor::cli
