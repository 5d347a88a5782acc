/*
 * Drives a bound combo box by sending it CB_ messages, with text going in as UTF-16 and coming
 * back as UTF-8, and gives 0, -1 or an empty string when no control is bound.
 */
#include <windows.h>

#include "ui/framework/combo_box.h"
#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

LRESULT Send(WindowHandle control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(Hwnd(control), message, wParam, lParam);
}

}  // namespace

int CComboBox::GetCount() const {
  if (!IsBound()) return 0;
  const LRESULT count = Send(control_, CB_GETCOUNT);
  return count == CB_ERR ? 0 : static_cast<int>(count);
}

int CComboBox::GetCurSel() const {
  if (!IsBound()) return -1;
  // CB_ERR is -1, so "nothing selected" needs no translation.
  return static_cast<int>(Send(control_, CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index) {
  if (!IsBound()) return -1;
  // An index of -1 clears the selection, and the control answers that with CB_ERR too, so -1 here
  // need not mean failure.
  return static_cast<int>(Send(control_, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::AddString(std::string_view text) {
  if (!IsBound()) return -1;
  const std::wstring wide = Wide(text);
  const LRESULT index = Send(control_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // Folds both CB_ERR (-1) and CB_ERRSPACE (-2) into -1.
  return index < 0 ? -1 : static_cast<int>(index);
}

std::string CComboBox::GetLBText(int index) const {
  if (!IsBound() || index < 0) return {};
  const LRESULT length = Send(control_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length == CB_ERR) return {};
  // One unit more for the null the control writes: "abc" needs 4, and the resize below leaves 3.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT read = Send(control_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(text.data()));
  if (read == CB_ERR) return {};
  text.resize(static_cast<std::size_t>(read));
  return Utf8(text);
}

}  // namespace pelinor
