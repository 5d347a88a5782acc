#include "text_rules/help_text.h"

namespace pelinor {

namespace {

// Columns of UTF-8 text: one for each character, whatever its bytes.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The column the continuation lines of a long line start at.
std::size_t HangOf(std::string_view line, std::size_t descriptionColumn) {
  const bool option = line.substr(0, 2) == "  " && line.size() > descriptionColumn &&
                      line[descriptionColumn - 1] == ' ' && line[descriptionColumn] != ' ';
  if (option) return descriptionColumn;
  const std::size_t words = line.find_first_not_of(' ');
  return words == std::string_view::npos ? 0 : words;
}

void AppendWrapped(std::string& out, std::string_view line, std::size_t width,
                   std::size_t descriptionColumn) {
  const std::size_t hang = HangOf(line, descriptionColumn);
  std::string current(line.substr(0, hang));
  bool empty = true;  // no word on the current line yet
  std::string_view rest = line.substr(hang);
  while (!rest.empty()) {
    std::size_t end = rest.find(' ');
    // "e.g." stays with its example: at the end of a line help2man would
    // take it for the end of a sentence.
    if (rest.substr(0, end).ends_with("e.g.") && end != std::string_view::npos) {
      end = rest.find(' ', end + 1);
    }
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (word.empty()) continue;
    if (!empty && Columns(current) + 1 + Columns(word) > width) {
      out += current;
      out += '\n';
      current.assign(hang, ' ');
      empty = true;
    }
    if (!empty) current += ' ';
    current += word;
    empty = false;
  }
  out += current;
  out += '\n';
}

}  // namespace

std::string WrapHelpText(std::string_view help, std::size_t width, std::size_t descriptionColumn) {
  std::string out;
  out.reserve(help.size() + help.size() / 8);
  while (!help.empty()) {
    const std::size_t end = help.find('\n');
    const std::string_view line = help.substr(0, end);
    if (Columns(line) <= width) {
      out += line;
      if (end != std::string_view::npos) out += '\n';
    } else {
      AppendWrapped(out, line, width, descriptionColumn);
      if (end == std::string_view::npos) out.pop_back();
    }
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
  }
  return out;
}

}  // namespace pelinor
