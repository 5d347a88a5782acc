#include "ui/framework/combo_box.h"

namespace pelinor {

int CComboBox::GetCount() const { return widget_ ? widget_->count() : 0; }

int CComboBox::GetCurSel() const { return widget_ ? widget_->currentIndex() : -1; }

int CComboBox::SetCurSel(int index) {
  if (!widget_) return -1;
  if (index < 0 || index >= widget_->count()) {
    widget_->setCurrentIndex(-1);
    return -1;
  }
  widget_->setCurrentIndex(index);
  return index;
}

int CComboBox::AddString(const QString& text) {
  if (!widget_) return -1;
  // Qt makes the first entry of an empty list current; the classic list
  // leaves the choice to the program.
  const int current = widget_->currentIndex();
  widget_->addItem(text);
  int index = widget_->count() - 1;
  if (widget_->model()->property("pelinorSorted").toBool()) {
    widget_->model()->sort(0);
    index = widget_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  if (current < 0) widget_->setCurrentIndex(-1);
  return index;
}

QString CComboBox::GetLBText(int index) const {
  if (!widget_ || index < 0 || index >= widget_->count()) return {};
  return widget_->itemText(index);
}

}  // namespace pelinor
