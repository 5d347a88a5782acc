/*
 * Runs a popup menu for a window, opened by Alt+Space or a context-menu event, and passes the
 * chosen item's id to the command handler. The id travels as a property of the QAction, set in
 * AppendItem and read back in Open.
 */
#include "ui/framework/qt/window_menu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pelinor {

namespace {

const char* const kCommandProperty = "pelinorCommand";

}  // namespace

WindowMenu::WindowMenu(QWidget& window, CommandHandler onCommand)
    : QObject(&window),
      window_(window),
      onCommand_(std::move(onCommand)),
      menu_(new QMenu(&window)),
      altSpace_(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &window)) {
  menu_->setObjectName(QStringLiteral("windowMenu"));
  // Fires whichever control of the window has the focus.
  altSpace_->setContext(Qt::WindowShortcut);
  connect(altSpace_, &QShortcut::activated, this,
          [this] { Open(window_.mapToGlobal(QPoint(0, 0))); });
}

void WindowMenu::AppendItem(unsigned id, const QString& text) {
  QAction* action = menu_->addAction(text);
  action->setProperty(kCommandProperty, id);
}

void WindowMenu::AppendSeparator() {
  menu_->addSeparator();
}

void WindowMenu::Open(QPoint globalPosition) {
  const QAction* chosen = menu_->exec(globalPosition);
  if (chosen == nullptr) return;
  const QVariant id = chosen->property(kCommandProperty);
  // An action without the property gives an invalid QVariant, which toUInt() would turn into id 0.
  if (id.isValid() && onCommand_) onCommand_(id.toUInt());
}

bool WindowMenu::HandleContextMenu(QContextMenuEvent& event) {
  const bool mouse = event.reason() == QContextMenuEvent::Mouse;
  // Only a mouse click is tested for its place; the keyboard opens the menu at the window's top
  // left corner.
  if (mouse && !IsFreeArea(event.pos())) return false;
  event.accept();
  Open(mouse ? event.globalPos() : window_.mapToGlobal(QPoint(0, 0)));
  return true;
}

// Buttons and the log are controls the click was aimed at; labels and the
// bare window are free area.
bool WindowMenu::IsFreeArea(QPoint windowPosition) const {
  // childAt() gives the innermost widget, such as a scroll area's viewport, so the parents are
  // checked too, up to the window.
  for (const QWidget* child = window_.childAt(windowPosition);
       child != nullptr && child != &window_; child = child->parentWidget()) {
    if (qobject_cast<const QAbstractButton*>(child) != nullptr) return false;
    if (qobject_cast<const QAbstractScrollArea*>(child) != nullptr) return false;
  }
  return true;
}

}  // namespace pelinor
