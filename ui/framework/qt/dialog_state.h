#pragma once

// What a CDialog holds while its window exists; shared by the files that
// implement CDialog only.

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/qt/dialog_builder.h"
#include "ui/framework/qt/dialog_window.h"
#include "ui/framework/qt/window_menu.h"

namespace pelinor {

struct CDialog::State {
  QPointer<QWidget> explicitOwner;
  std::unique_ptr<DialogWindow> window;
  std::vector<BuiltControl> controls;  // template order
  std::map<int, BuiltControl> byId;
  std::map<int, QTimer*> timers;
  DialogBaseUnits units;
  QPointer<QWidget> owner;
  QPointer<WindowMenu> windowMenu;
  QEventLoop* loop = nullptr;
  bool ended = false;
  int result = -1;
};

}  // namespace pelinor
