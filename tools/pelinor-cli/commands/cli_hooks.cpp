/*
 * Answers the exchange from values set beforehand, and writes its messages to a stream, with the
 * program's name repeated after each CRLF.
 */
#include "tools/pelinor-cli/commands/cli_hooks.h"

namespace pelinor::cli {

void CliHooks::ShowMessage(const std::string& text) {
  std::string line = text;
  for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) {
    line.replace(at, 2, "\npelinor-cli: ");
  }
  messages_ << "pelinor-cli: " << line << "\n";
}

int CliHooks::ChooseBoard(const std::vector<std::string>& entries) {
  // The starting -1 and an index past the list both mean no choice.
  if (chosenIndex_ < 0 || static_cast<std::size_t>(chosenIndex_) >= entries.size()) return -1;
  return chosenIndex_;
}

bool CliHooks::EditSettings(ConfigFormValues& values) {
  if (!editor_) return false;
  editor_(values);
  settingsEdited_ = true;
  return true;
}

}  // namespace pelinor::cli
