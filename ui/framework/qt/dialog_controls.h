#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <string_view>

#include "ui/framework/dialog_template.h"
#include "ui/framework/qt/dialog_font.h"

class QWidget;

namespace pelinor {

// The widgets behind the template's control kinds, with the classic dialog
// manager's keyboard rules.

// A single-line edit. Number-only edits refuse every non-digit character
// typed on the keyboard; pasted text is not filtered.
class DialogLineEdit : public QLineEdit {
 public:
  DialogLineEdit(bool numberOnly, QWidget* parent);
  bool NumberOnly() const { return numberOnly_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool numberOnly_;
};

// A multi-line edit. Unless it wants Return, Enter goes on to the dialog and
// presses the default button; Tab always moves the focus on.
class DialogTextEdit : public QPlainTextEdit {
 public:
  DialogTextEdit(bool wantReturn, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool wantReturn_;
};

// A two-state auto check box that can still show the undetermined state it
// is given; a click on it ticks it. Like the radio button below, it takes a
// click anywhere in its rectangle, not just on its box and text.
class DialogCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
  bool hitButton(const QPoint& pos) const override;
};

class DialogRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override;
};

// A group box as dialog templates lay it out: the title sits on the top edge
// of the rectangle and the frame's top line runs through the title's middle,
// so that controls placed just below the top are inside the frame. Styles
// draw a QGroupBox's frame below its title instead; this one paints itself,
// from the palette, the same way in every style.
class DialogGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  // The frame's rectangle, its top line through the middle of the title.
  QRect FrameRect() const;
  // Where the title is drawn, with a gap in the frame around it; empty
  // without a title.
  QRect TitleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The widget for one control, placed by its template rectangle.
// Set on a drop list made with the sorted style.
inline constexpr const char* kSortedListProperty = "pelinorSorted";

QWidget* MakeControl(const ControlTemplate& control, QWidget& parent, const DialogBaseUnits& units);

QString FromTemplateText(std::string_view text);
// "&&" becomes "&", any other '&' goes: how a label shows a mnemonic text.
QString StripMnemonics(const QString& text);

}  // namespace pelinor
