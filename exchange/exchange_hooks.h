#pragma once

#include <string>
#include <vector>

#include "exchange/config_form_values.h"

namespace pelinor {

// How the board exchanges reach the user; a front end implements all four.
class ExchangeHooks {
 public:
  virtual ~ExchangeHooks() = default;
  // Show the whole log text again, in place of what was shown.
  virtual void RefreshLog() = 0;
  // A message with one OK button; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
  // The chosen position among the entries (two or more), counted from 0, or -1.
  virtual int ChooseBoard(const std::vector<std::string>& entries) = 0;
  // true when the user confirmed; values then hold what the user left in them.
  virtual bool EditSettings(ConfigFormValues& values) = 0;
};

}  // namespace pelinor
