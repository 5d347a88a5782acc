#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "ui/framework/framework_ids.h"

class QContextMenuEvent;
class QShortcut;
class QWidget;

namespace pelinor {

// A window menu of the main window's own. On X11 and Wayland the window
// manager owns the title-bar menu and offers no way to add items to it, so the
// items the program adds live here. Alt+Space opens it at the window's top-left
// corner, as the title-bar menu would be; a right click on the window's free
// area (not on a button or the log) opens it at the pointer, once the window
// hands its context-menu events to HandleContextMenu. Choosing an item hands
// its command id to the window.
class WindowMenu final : public QObject {
 public:
  using CommandHandler = std::function<void(unsigned id)>;

  // Lives as long as the window: both it and its menu are the window's children.
  WindowMenu(QWidget& window, CommandHandler onCommand);

  void AppendItem(unsigned id, const QString& text);
  void AppendSeparator();
  // Shows the menu at a global position and runs the chosen command, if any.
  void Open(QPoint globalPosition);
  // true when the event opened the menu.
  bool HandleContextMenu(QContextMenuEvent& event);
  QMenu& Menu() { return *menu_; }

 private:
  bool IsFreeArea(QPoint windowPosition) const;

  QWidget& window_;
  CommandHandler onCommand_;
  QMenu* menu_;
  QShortcut* altSpace_;
};

}  // namespace pelinor
