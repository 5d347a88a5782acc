/*
 * Builds the Qt widget for one template control and supplies the widget classes whose keys, clicks
 * or painting differ from Qt's own. MakeControl converts the template rectangle to pixels, lets
 * MakeWidget choose and set up the class for the kind, then applies geometry, focus policy,
 * enabled state, visibility and accessible name in one place. New widgets are children of the
 * parent passed in, which deletes them.
 */
#include "ui/framework/qt/dialog_controls.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

// True for an empty text as well, which inputMethodEvent relies on. Digits of other scripts do not
// count.
bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Tells typed characters from editing keys and shortcuts: Backspace has no printable text and
// Ctrl+V has a modifier, so a number-only edit still passes both to QLineEdit.
bool IsTypedText(const QKeyEvent& event) {
  if (event.text().isEmpty()) return false;
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

Qt::Alignment LabelAlignment(const ControlTemplate& control) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (control.align == TextAlign::Center) horizontal = Qt::AlignHCenter;
  if (control.align == TextAlign::Right) horizontal = Qt::AlignRight;
  return horizontal | (control.centerVertically ? Qt::AlignVCenter : Qt::AlignTop);
}

QWidget* MakeEdit(const ControlTemplate& control, QWidget& parent) {
  if (control.multiLine) {
    auto* edit = new DialogTextEdit(control.wantReturn, &parent);
    edit->setLineWrapMode(control.autoHScroll ? QPlainTextEdit::NoWrap
                                              : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(control.vScroll ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(control.hScroll ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    edit->setReadOnly(control.readOnly);
    edit->setFrameShape(control.border ? QFrame::StyledPanel : QFrame::NoFrame);
    return edit;
  }
  auto* edit = new DialogLineEdit(control.numberOnly, &parent);
  edit->setFrame(control.border);
  edit->setReadOnly(control.readOnly);
  return edit;
}

QWidget* MakeDropList(const ControlTemplate& control, QWidget& parent, const QRect& rect) {
  auto* list = new QComboBox(&parent);
  list->setEditable(false);
  list->setProperty(kSortedListProperty, control.sorted);
  // The template height includes the dropped-down list; the closed box is as
  // high as its font needs.
  const int closedHeight = list->sizeHint().height();
  // With a template height of 100 pixels, a closed box of 20 and lines of 16, (100 - 20) / 16
  // gives 5 visible entries. The inner qMax prevents a division by zero; the outer one keeps at
  // least one entry when the template height leaves no room for a list.
  const int itemHeight = qMax(1, QFontMetrics(parent.font()).height());
  list->setMaxVisibleItems(qMax(1, (rect.height() - closedHeight) / itemHeight));
  return list;
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget& parent, const QRect& rect) {
  const QString text = FromTemplateText(control.text);
  switch (control.kind) {
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, &parent);
      button->setAutoDefault(true);
      button->setDefault(control.defaultButton);
      return button;
    }
    case ControlKind::RadioButton: {
      auto* radio = new DialogRadioButton(text, &parent);
      radio->setAutoExclusive(false);  // the dialog's button group decides
      return radio;
    }
    case ControlKind::CheckBox:
      return new DialogCheckBox(text, &parent);
    case ControlKind::GroupBox:
      return new DialogGroupBox(text, &parent);
    case ControlKind::Label: {
      auto* label = new QLabel(&parent);
      // Plain format stops Qt from taking a text that looks like HTML as rich text. A label
      // without a buddy would show the '&' itself, so the mnemonics are stripped.
      label->setTextFormat(Qt::PlainText);
      label->setText(StripMnemonics(text));
      label->setAlignment(LabelAlignment(control));
      label->setWordWrap(!control.centerVertically);
      return label;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(&parent);
      label->setPixmap(QtIcon(LoadIconResource(control.iconId)).pixmap(32, 32));
      return label;
    }
    case ControlKind::Edit:
      return MakeEdit(control, parent);
    case ControlKind::DropList:
      return MakeDropList(control, parent, rect);
  }
  return new QWidget(&parent);
}

Qt::FocusPolicy FocusPolicyFor(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Icon:
      return Qt::NoFocus;
    default:
      // A control that is no tab stop can still be focused with a click.
      return control.tabStop ? Qt::StrongFocus : Qt::ClickFocus;
  }
}

}  // namespace

DialogLineEdit::DialogLineEdit(bool numberOnly, QWidget* parent)
    : QLineEdit(parent), numberOnly_(numberOnly) {}

void DialogLineEdit::keyPressEvent(QKeyEvent* event) {
  if (numberOnly_ && IsTypedText(*event) && !AllDigits(event->text())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DialogLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  // While an input method is still composing, the commit string is empty and the event passes; the
  // test bites on the text finally committed. "12a" is refused whole, not cut to "12".
  if (numberOnly_ && !AllDigits(event->commitString())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

DialogTextEdit::DialogTextEdit(bool wantReturn, QWidget* parent)
    : QPlainTextEdit(parent), wantReturn_(wantReturn) {
  setTabChangesFocus(true);
}

void DialogTextEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // With Ctrl held, Enter goes to the edit even if it does not want Return.
  if (enter && !wantReturn_ && !(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // the dialog takes it
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void DialogCheckBox::nextCheckState() {
  // Clear and undetermined both become ticked, and ticked becomes clear. Tristate is dropped
  // afterwards because showing the undetermined state had switched it on.
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  setTristate(false);
}

bool DialogCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

bool DialogRadioButton::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

QRect DialogGroupBox::FrameRect() const {
  // With a font 16 pixels high the top edge moves down by 8, the middle of the title's 16 rows;
  // the other three edges stay.
  return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect DialogGroupBox::TitleRect() const {
  if (title().isEmpty()) return {};
  const QFontMetrics metrics = fontMetrics();
  // Indented by about a character, with a blank of two pixels either side.
  const int indent = metrics.averageCharWidth();
  const int width = metrics.size(Qt::TextShowMnemonic, title()).width() + 4;
  // A title wider than the box is cut to it, so the gap in the frame ends at the box's edge.
  return QRect(indent, 0, width, metrics.height()).intersected(rect());
}

void DialogGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect titleRect = TitleRect();
  painter.save();
  // The frame is drawn with the title's area clipped out, which leaves the background there
  // untouched; restore lifts the clip so that the title can be painted. Without a title nothing is
  // cut out and the top line is unbroken.
  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(titleRect)));
  // The etched line of a classic dialog's group box.
  qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
  painter.restore();
  if (titleRect.isEmpty()) return;
  QStyleOption option;
  option.initFrom(this);
  int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
    flags |= Qt::TextHideMnemonic;
  style()->drawItemText(&painter, titleRect, flags, palette(), isEnabled(), title(),
                        QPalette::WindowText);
}

QWidget* MakeControl(const ControlTemplate& control, QWidget& parent,
                     const DialogBaseUnits& units) {
  QRect rect = MapDialogRect(control.x, control.y, control.width, control.height, units);
  QWidget* widget = MakeWidget(control, parent, rect);
  // This has to follow MakeWidget, which needs the full template height to work out how many
  // entries the opened list shows.
  if (control.kind == ControlKind::DropList) rect.setHeight(widget->sizeHint().height());
  if (control.kind == ControlKind::Icon) rect.setSize(QSize(32, 32));
  widget->setGeometry(rect);
  widget->setFocusPolicy(FocusPolicyFor(control));
  widget->setEnabled(!control.disabled);
  // A child of a window not yet shown appears together with it, unless it was hidden explicitly as
  // here.
  if (!control.visible) widget->hide();

  const QString name = control.accessibleName.empty()
                           ? StripMnemonics(FromTemplateText(control.text))
                           : FromTemplateText(control.accessibleName);
  widget->setAccessibleName(name);
  return widget;
}

QString FromTemplateText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "&Save && exit" becomes "Save & exit": the first '&' is skipped, the pair yields one '&' and the
// extra step over its second half. A single '&' at the very end is dropped.
QString StripMnemonics(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace pelinor
