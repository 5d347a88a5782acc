#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/exchange_hooks.h"

namespace pelinor::cli {

// The command line's answers to the exchange's questions: the board was
// chosen before Configure runs, and the settings come from the options.
class CliHooks final : public ExchangeHooks {
 public:
  explicit CliHooks(std::ostream& messages) : messages_(messages) {}

  // The driver writes the log as it grows, so there is nothing to redraw.
  void RefreshLog() override {}
  void ShowMessage(const std::string& text) override;
  int ChooseBoard(const std::vector<std::string>& entries) override;
  bool EditSettings(ConfigFormValues& values) override;

  void SetChosenIndex(int index) { chosenIndex_ = index; }
  void SetEditor(std::function<void(ConfigFormValues&)> editor) {
    editor_ = std::move(editor);
    settingsEdited_ = false;
  }
  bool SettingsEdited() const { return settingsEdited_; }

 private:
  std::ostream& messages_;
  int chosenIndex_ = -1;
  std::function<void(ConfigFormValues&)> editor_;
  bool settingsEdited_ = false;
};

}  // namespace pelinor::cli
