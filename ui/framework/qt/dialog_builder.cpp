/*
 * Turns a dialog template into a hidden Qt window with its controls, and keeps the register of
 * widgets that still exist. BuildDialogWindow sets the font before it measures the dialog units,
 * since the window size and the control rectangles are computed from them; the controls then
 * follow in template order. MarkAlive enters the window and its controls in the register and their
 * destruction takes them out, which is what IsWindowAlive looks up.
 */
#include "ui/framework/qt/dialog_builder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <set>

#include "ui/framework/dialog.h"
#include "ui/framework/qt/dialog_controls.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor {

namespace {

Qt::WindowFlags FlagsFor(const WindowStyle& style) {
  Qt::WindowFlags flags = style.appWindow ? Qt::Window : Qt::Dialog;
  // CustomizeWindowHint turns off the default title bar hints, so the buttons shown are those the
  // style asks for.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (style.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  if (!style.sizingBorder) flags |= Qt::MSWindowsFixedSizeDialogHint;
  return flags;
}

bool IsButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::RadioButton ||
         kind == ControlKind::CheckBox;
}

}  // namespace

BuiltWindow BuildDialogWindow(const DialogTemplate& t, CDialog& dialog) {
  BuiltWindow built;
  built.window = std::make_unique<DialogWindow>(dialog);
  DialogWindow& window = *built.window;
  MarkAlive(window);
  window.setWindowFlags(FlagsFor(t.style));
  window.setWindowTitle(FromTemplateText(t.caption));
  window.setFont(DialogFont(t.fontFace, t.fontPointSize));
  built.units = MeasureDialogBaseUnits(window.font());
  const QRect client = MapDialogRect(0, 0, t.width, t.height, built.units);
  if (t.style.sizingBorder) {
    window.resize(client.size());
  } else {
    window.setFixedSize(client.size());
  }

  QButtonGroup* radioGroup = nullptr;
  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& control : t.controls) {
    QWidget* widget = MakeControl(control, window, built.units);
    built.controls.push_back({widget, &AccessFor(control)});
    MarkAlive(*widget);

    // The flag ends the running radio group, whatever kind of control carries it. Of three radio
    // buttons with the flag on the third, the first two share one group and the third starts
    // another.
    if (control.group) radioGroup = nullptr;
    if (control.kind == ControlKind::RadioButton) {
      if (radioGroup == nullptr) radioGroup = new QButtonGroup(&window);
      radioGroup->addButton(static_cast<QAbstractButton*>(widget));
    }
    if (IsButton(control.kind) && control.id != kIdStatic) {
      auto* button = static_cast<QAbstractButton*>(widget);
      const int id = control.id;
      // The button is the connection's context, so the connection ends with it; dialog is held by
      // reference and must outlive the window.
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [&dialog, id] { dialog.DispatchClick(id); });
    }
    if (control.tabStop) {
      if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
      previousTabStop = widget;
    }
  }
  return built;
}

}  // namespace pelinor

namespace pelinor {

namespace {

std::set<const QWidget*>& AliveWidgets() {
  static std::set<const QWidget*> alive;
  return alive;
}

}  // namespace

void MarkAlive(QWidget& widget) {
  AliveWidgets().insert(&widget);
  // destroyed is emitted when the widget part is already gone, so the handler uses the address as
  // a key and never dereferences it.
  QObject::connect(&widget, &QObject::destroyed,
                   [pointer = &widget] { AliveWidgets().erase(pointer); });
}

bool IsWindowAlive(WindowHandle window) {
  return window != nullptr && AliveWidgets().count(QtWidget(window)) != 0;
}

}  // namespace pelinor
