#pragma once

#include <string>
#include <string_view>

#include "ui/framework/handles.h"

namespace pelinor {

// A drop-down list control object, bound to its control by DDX_Control. It
// follows the list's classic rules: adding to an empty list makes no entry
// current, and the current entry is -1 when there is none. Texts are UTF-8.
class CComboBox {
 public:
  bool IsBound() const { return IsWindowAlive(control_); }
  // Null once the control's window is gone.
  WindowHandle Control() const { return IsBound() ? control_ : nullptr; }
  void Attach(WindowHandle control) { control_ = control; }

  int GetCount() const;
  int GetCurSel() const;                   // -1 when no entry is current
  int SetCurSel(int index);                // -1 clears; gives the index, or -1 when out of range
  int AddString(std::string_view text);    // gives the new entry's index, or -1 when unbound
  std::string GetLBText(int index) const;  // empty when out of range

 private:
  WindowHandle control_ = nullptr;
};

}  // namespace pelinor
