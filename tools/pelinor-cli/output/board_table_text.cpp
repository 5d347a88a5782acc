/*
 * Lays the boards out as padded columns in three passes: cells are made into their final text, the
 * widest cell of each column is found, then lines are padded to it. Width does the measuring in
 * both later passes, so the two cannot disagree.
 */
#include "tools/pelinor-cli/output/board_table_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace pelinor::cli {

namespace {

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

// Characters as a terminal counts them: UTF-8 continuation bytes take no room.
std::size_t Width(const std::string& text, TerminalEncoding encoding) {
  if (encoding != TerminalEncoding::Utf8) return text.size();
  std::size_t width = 0;
  // "é" is the bytes C3 A9 in UTF-8: C3 counts, A9 has the form 10xxxxxx and does not, so the
  // width is 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

}  // namespace

std::string TableText(const std::vector<BoardRecord>& table,
                      const std::vector<std::vector<std::string>>& conflicts,
                      std::optional<TerminalEncoding> terminal) {
  const TerminalEncoding encoding = terminal.value_or(TerminalEncoding::Utf8);
  std::vector<Row> rows{{"MAC", "IP", "MASK", "GATEWAY", "SENDER", "TEXT", "CONFLICTS"}};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    // Texts are escaped before they are measured, since \xNN takes four columns where the byte was
    // one. A board beyond the end of conflicts gets an empty cell.
    rows.push_back({MacText(record.Mac()),
                    record.UsesDhcp() ? std::string("DHCP") : DottedText(record.IpAddress()),
                    DottedText(record.NetMask()), DottedText(record.Gateway()),
                    TerminalSafe(record.SenderAddress(), encoding),
                    TerminalSafe(record.Description(), encoding),
                    i < conflicts.size() ? Joined(conflicts[i]) : std::string()});
  }
  std::array<std::size_t, kColumns> widths{};
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < kColumns; ++c) {
      widths[c] = std::max(widths[c], Width(row[c], encoding));
    }
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c) {
      line += row[c];
      // With a widest cell of 12, "DHCP" gets 12 - 4 + 2 = 10 spaces; widths holds the maximum, so
      // the unsigned subtraction cannot wrap.
      if (c + 1 < kColumns) line.append(widths[c] - Width(row[c], encoding) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

}  // namespace pelinor::cli
