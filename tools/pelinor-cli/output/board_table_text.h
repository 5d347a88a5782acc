#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// The board table for reading: a header, then one line per entry with its
// MAC, IP address (or DHCP), mask, gateway, sender, text and conflicts,
// each column as wide as its widest cell. The boards' texts have their
// control bytes written as \xNN wherever they go, so that every board stays
// on its own line; their other characters are in the terminal's encoding
// (UTF-8 off a terminal).
std::string TableText(const std::vector<BoardRecord>& table,
                      const std::vector<std::vector<std::string>>& conflicts,
                      std::optional<TerminalEncoding> terminal);

}  // namespace pelinor::cli
