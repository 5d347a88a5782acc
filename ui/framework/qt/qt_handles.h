#pragma once

// The Qt backend's side of the framework's handles: for the backend itself,
// for Qt-only tools and for tests that drive the widgets.

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/framework/dialog.h"
#include "ui/framework/handles.h"

namespace pelinor {

class WindowMenu;

inline WindowHandle HandleOf(QWidget* widget) {
  return reinterpret_cast<WindowHandle>(widget);
}
inline QWidget* QtWidget(WindowHandle handle) {
  return reinterpret_cast<QWidget*>(handle);
}
inline IconHandle HandleOf(const QIcon* icon) {
  return reinterpret_cast<IconHandle>(icon);
}
// The icon behind a handle; a null icon for a null handle.
const QIcon& QtIcon(IconHandle handle);

// The dialog's window and controls as widgets; null where the dialog has none.
QDialog* QtWindow(const CDialog& dialog);
QWidget* QtControl(const CDialog& dialog, int id);
QWidget* QtControlAt(const CDialog& dialog, std::size_t templateIndex);
template <class W>
W* QtControlAs(const CDialog& dialog, int id) {
  return qobject_cast<W*>(QtControl(dialog, id));
}
// The window menu that stands in for the system menu; null until an item
// was added to it.
WindowMenu* QtWindowMenu(const CDialog& dialog);

inline QString QtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string Utf8(const QString& text) {
  return text.toStdString();
}

// Icon resources of the Qt build: the application registers its pictures at
// start-up, Icon controls and windows take them from here.
void RegisterIconResource(int id, const QIcon& icon);

}  // namespace pelinor
