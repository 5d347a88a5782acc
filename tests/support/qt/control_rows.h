#pragma once
// The controls of a dialog as its template must have built them: one row a
// control, in tab order, checked against the widgets the dialog holds.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <span>

#include "ui/framework/dialog.h"
#include "ui/framework/qt/dialog_font.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor::testing {

struct ControlRow {
  int id;            // kIdStatic for a control the dialog does not look up
  const char* kind;  // the Qt class the control must be
  const char* text;  // what it shows (UTF-8)
  int x, y, width, height;
  bool shown = true, enabled = true, tabStop = false;
};

// The text a control shows, whatever its kind.
inline QString ShownText(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return {};
}

// Every control is the row's, and there are no others. A drop list's
// template height includes the list dropped down, so only its closed box's
// corner and width are the template's.
inline void ExpectControls(const CDialog& dlg, std::span<const ControlRow> rows) {
  EXPECT_EQ(QtControlAt(dlg, rows.size()), nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ControlRow& row = rows[i];
    SCOPED_TRACE(::testing::Message() << "control " << i << " (" << row.id << ")");
    QWidget* control = QtControlAt(dlg, i);
    ASSERT_NE(control, nullptr);
    if (row.id != kIdStatic) {
      EXPECT_EQ(QtControl(dlg, row.id), control);
    }
    EXPECT_TRUE(control->inherits(row.kind)) << control->metaObject()->className();
    EXPECT_EQ(ShownText(control), QString::fromUtf8(row.text));
    const QRect rect = MapDialogRect(row.x, row.y, row.width, row.height, dlg.BaseUnits());
    if (qobject_cast<QComboBox*>(control) != nullptr) {
      EXPECT_EQ(control->pos(), rect.topLeft());
      EXPECT_EQ(control->width(), rect.width());
    } else {
      EXPECT_EQ(control->geometry(), rect);
    }
    EXPECT_EQ(control->isVisible(), row.shown);
    EXPECT_EQ(control->isEnabled(), row.enabled);
    EXPECT_EQ(control->focusPolicy() == Qt::StrongFocus, row.tabStop);
  }
}

}  // namespace pelinor::testing
