/*
 * Gives each kind of control a constant table of five plain functions, so that code holding just a
 * QWidget can read and write its text and check and select its text. AccessFor picks the table
 * from the template entry, and the functions then cast the widget straight to the class that kind
 * is built as. Kinds without a text, a check or a selection share functions that do nothing, so
 * callers can call through each pointer without a null test. The tables have static lifetime, so a
 * pointer to one can be kept.
 */
#include "ui/framework/qt/control_access.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace pelinor {

namespace {

// Each entry is only ever given the widget of its own kind (see MakeControl),
// so the casts below are known to hold.

QString NoText(const QWidget&) {
  return {};
}
void IgnoreText(QWidget&, const QString&) {}
int NoCheck(const QWidget&) {
  return 0;
}
void IgnoreCheck(QWidget&, int) {}
void NoSelection(QWidget&) {}

QString LineText(const QWidget& control) {
  return static_cast<const QLineEdit&>(control).text();
}
void SetLineText(QWidget& control, const QString& text) {
  static_cast<QLineEdit&>(control).setText(text);
}
void SelectLine(QWidget& control) {
  static_cast<QLineEdit&>(control).selectAll();
}

// A multi-line edit hands out its lines with "\r\n" line ends and takes them so.
QString MultiLineText(const QWidget& control) {
  // toPlainText separates lines with a bare "\n", so "a\nb" is handed out as "a\r\nb", one
  // character longer for each line break.
  QString plain = static_cast<const QPlainTextEdit&>(control).toPlainText();
  plain.replace(u'\n', QStringLiteral("\r\n"));
  return plain;
}
void SetMultiLineText(QWidget& control, const QString& text) {
  auto& edit = static_cast<QPlainTextEdit&>(control);
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  edit.setPlainText(plain);
  // Shown from its first line, caret at the start.
  edit.moveCursor(QTextCursor::Start);
  edit.verticalScrollBar()->setValue(0);
  edit.horizontalScrollBar()->setValue(0);
}
void SelectMultiLine(QWidget& control) {
  static_cast<QPlainTextEdit&>(control).selectAll();
}

QString ButtonText(const QWidget& control) {
  return static_cast<const QAbstractButton&>(control).text();
}
void SetButtonText(QWidget& control, const QString& text) {
  static_cast<QAbstractButton&>(control).setText(text);
}
int ButtonCheck(const QWidget& control) {
  return static_cast<const QAbstractButton&>(control).isChecked() ? 1 : 0;
}
// Clearing every button of an exclusive group needs the group's exclusivity
// lifted for a moment.
void SetButtonCheck(QWidget& control, int state) {
  auto& button = static_cast<QAbstractButton&>(control);
  QButtonGroup* group = button.group();
  // A push button belongs to no group, hence the null test; exclusivity is put back only where it
  // was on.
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive) group->setExclusive(false);
  // An exclusive group refuses to untick its ticked button, so without the lift a state of 0 would
  // have no effect. With it lifted, ticking one button does not untick its neighbours either.
  button.setChecked(state != 0);
  if (exclusive) group->setExclusive(true);
}

int BoxCheck(const QWidget& control) {
  switch (static_cast<const QCheckBox&>(control).checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    case Qt::Unchecked:
      return 0;
  }
  return 0;
}
void SetBoxCheck(QWidget& control, int state) {
  auto& box = static_cast<QCheckBox&>(control);
  if (state == 2) {
    box.setCheckState(Qt::PartiallyChecked);
  } else {
    // Showing the undetermined state switches tristate on in Qt, so a plain state switches it off
    // again. 0 unticks; any value other than 0 and 2 ticks.
    box.setTristate(false);
    box.setCheckState(state != 0 ? Qt::Checked : Qt::Unchecked);
  }
}

QString LabelText(const QWidget& control) {
  return static_cast<const QLabel&>(control).text();
}
void SetLabelText(QWidget& control, const QString& text) {
  static_cast<QLabel&>(control).setText(text);
}

// A drop list's text is its current item's; it is set by choosing an item.
QString ListText(const QWidget& control) {
  return static_cast<const QComboBox&>(control).currentText();
}

constexpr ControlAccess kButton{ButtonText, SetButtonText, ButtonCheck, SetButtonCheck,
                                NoSelection};
constexpr ControlAccess kCheckBox{ButtonText, SetButtonText, BoxCheck, SetBoxCheck, NoSelection};
constexpr ControlAccess kGroupBox{NoText, IgnoreText, NoCheck, IgnoreCheck, NoSelection};
constexpr ControlAccess kLabel{LabelText, SetLabelText, NoCheck, IgnoreCheck, NoSelection};
constexpr ControlAccess kLineEdit{LineText, SetLineText, NoCheck, IgnoreCheck, SelectLine};
constexpr ControlAccess kMultiLineEdit{MultiLineText, SetMultiLineText, NoCheck, IgnoreCheck,
                                       SelectMultiLine};
constexpr ControlAccess kDropList{ListText, IgnoreText, NoCheck, IgnoreCheck, NoSelection};

}  // namespace

// The casts are unchecked, so this choice must stay in step with MakeWidget: icons are built as
// labels and share their table, and multiLine selects the edit class in both places.
const ControlAccess& AccessFor(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
      return kButton;
    case ControlKind::CheckBox:
      return kCheckBox;
    case ControlKind::GroupBox:
      return kGroupBox;
    case ControlKind::Label:
    case ControlKind::Icon:
      return kLabel;
    case ControlKind::Edit:
      return control.multiLine ? kMultiLineEdit : kLineEdit;
    case ControlKind::DropList:
      return kDropList;
  }
  // A kind outside the enum gets the table that casts to no widget class, matching the plain
  // QWidget that MakeWidget makes for it.
  return kGroupBox;
}

}  // namespace pelinor
