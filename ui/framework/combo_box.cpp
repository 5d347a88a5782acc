#include "ui/framework/combo_box.h"

namespace pelinor {

int CComboBox::GetCount() const {
  return widget_ ? widget_->count() : 0;
}

int CComboBox::GetCurSel() const {
  return widget_ ? widget_->currentIndex() : -1;
}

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
  int index = widget_->count();
  if (widget_->property(kSortedProperty).toBool()) {
    // A sorted list files the text before the first entry that sorts after
    // it, case ignored.
    for (int i = 0; i < widget_->count(); ++i) {
      if (QString::compare(text, widget_->itemText(i), Qt::CaseInsensitive) < 0) {
        index = i;
        break;
      }
    }
  }
  widget_->insertItem(index, text);
  if (current < 0) widget_->setCurrentIndex(-1);
  return index;
}

QString CComboBox::GetLBText(int index) const {
  if (!widget_ || index < 0 || index >= widget_->count()) return {};
  return widget_->itemText(index);
}

}  // namespace pelinor
