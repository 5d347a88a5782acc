#pragma once

#include <memory>
#include <vector>

#include "ui/framework/dialog_template.h"
#include "ui/framework/qt/control_access.h"
#include "ui/framework/qt/dialog_font.h"
#include "ui/framework/qt/dialog_window.h"

class QWidget;

namespace pelinor {

class CDialog;

struct BuiltControl {
  QWidget* widget = nullptr;
  const ControlAccess* access = nullptr;
};

// A dialog's window as its template describes it, not shown yet.
struct BuiltWindow {
  std::unique_ptr<DialogWindow> window;
  std::vector<BuiltControl> controls;  // template order
  DialogBaseUnits units;
};

// Controls count as alive (IsWindowAlive) from here until their widget goes.
void MarkAlive(QWidget& widget);

// The window with its caption, font, fixed or sizable client size in dialog
// units, every control, the radio groups, the tab order (template order) and
// every button's click bound to dialog's click table.
BuiltWindow BuildDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog);

}  // namespace pelinor
