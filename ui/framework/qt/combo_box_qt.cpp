#include <QComboBox>

#include "ui/framework/combo_box.h"
#include "ui/framework/qt/dialog_controls.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor {

namespace {

QComboBox* List(WindowHandle control) {
  return IsWindowAlive(control) ? qobject_cast<QComboBox*>(QtWidget(control)) : nullptr;
}

}  // namespace

int CComboBox::GetCount() const {
  const QComboBox* list = List(control_);
  return list != nullptr ? list->count() : 0;
}

int CComboBox::GetCurSel() const {
  const QComboBox* list = List(control_);
  return list != nullptr ? list->currentIndex() : -1;
}

int CComboBox::SetCurSel(int index) {
  QComboBox* list = List(control_);
  if (list == nullptr) return -1;
  if (index < 0 || index >= list->count()) {
    list->setCurrentIndex(-1);
    return -1;
  }
  list->setCurrentIndex(index);
  return index;
}

int CComboBox::AddString(std::string_view utf8) {
  QComboBox* list = List(control_);
  if (list == nullptr) return -1;
  const QString text = QtText(utf8);
  // Qt makes the first entry of an empty list current; the classic list
  // leaves the choice to the program.
  const int current = list->currentIndex();
  int index = list->count();
  if (list->property(kSortedListProperty).toBool()) {
    // A sorted list files the text before the first entry that sorts after
    // it, case ignored.
    for (int i = 0; i < list->count(); ++i) {
      if (QString::compare(text, list->itemText(i), Qt::CaseInsensitive) < 0) {
        index = i;
        break;
      }
    }
  }
  list->insertItem(index, text);
  if (current < 0) list->setCurrentIndex(-1);
  return index;
}

std::string CComboBox::GetLBText(int index) const {
  const QComboBox* list = List(control_);
  if (list == nullptr || index < 0 || index >= list->count()) return {};
  return Utf8(list->itemText(index));
}

}  // namespace pelinor
