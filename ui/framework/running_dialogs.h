#pragma once

// What the backends share with the framework's toolkit-free code; not part
// of the framework's face.

#include <vector>

#include "ui/framework/dialog.h"

namespace pelinor {

// The dialogs running modally right now, innermost last.
std::vector<CDialog*>& RunningDialogs();
void ForgetRunningDialog(CDialog& dialog);

// Reaches the parts of a CDialog that only the framework may touch.
struct DialogAccess {
  static CDialog::State& StateOf(CDialog& dialog) { return *dialog.state_; }
  static const CDialog::State& StateOf(const CDialog& dialog) { return *dialog.state_; }
  static bool InitDialog(CDialog& dialog) { return dialog.OnInitDialog(); }
  static void ShowWindow(CDialog& dialog, bool show) { dialog.OnShowWindow(show); }
  static void Timer(CDialog& dialog, int timerId) { dialog.OnTimer(timerId); }
  static void HelpInfo(CDialog& dialog) { dialog.OnHelpInfo(); }
};

}  // namespace pelinor
