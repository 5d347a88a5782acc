#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

namespace pelinor {

// A drop-down list control object, bound to its control by DDX_Control. It
// follows the list's classic rules: adding to an empty list makes no entry
// current, and the current entry is -1 when there is none.
class CComboBox {
 public:
  // Set on a drop list made with the sorted style.
  static constexpr const char* kSortedProperty = "pelinorSorted";

  bool IsBound() const { return widget_ != nullptr; }
  QComboBox* Widget() const { return widget_; }
  void Attach(QComboBox* widget) { widget_ = widget; }

  int GetCount() const;
  int GetCurSel() const;               // -1 when no entry is current
  int SetCurSel(int index);            // -1 clears; gives the index, or -1 when out of range
  int AddString(const QString& text);  // gives the new entry's index, or -1 when unbound
  QString GetLBText(int index) const;

 private:
  QPointer<QComboBox> widget_;
};

}  // namespace pelinor
