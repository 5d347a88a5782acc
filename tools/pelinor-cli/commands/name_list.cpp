/*
 * Shortens lists for messages, by cutting off a long one with a count of the rest or by naming
 * each MAC once.
 */
#include "tools/pelinor-cli/commands/name_list.h"

#include <algorithm>

namespace pelinor::cli {

std::string FirstNames(const std::vector<std::string>& names, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < most; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  // Twelve names with a limit of ten end in " (and 2 more)".
  if (names.size() > most) text += " (and " + std::to_string(names.size() - most) + " more)";
  return text;
}

std::vector<std::string> AnsweredMacs(const std::vector<BoardRecord>& table) {
  std::vector<std::string> macs;
  for (const BoardRecord& record : table) {
    std::string mac = MacText(record.Mac());
    // Compares texts in a linear look, which keeps the order of the table.
    if (std::find(macs.begin(), macs.end(), mac) == macs.end()) macs.push_back(std::move(mac));
  }
  return macs;
}

}  // namespace pelinor::cli
