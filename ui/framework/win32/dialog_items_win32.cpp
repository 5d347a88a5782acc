// CDialog's controls by id over the real controls: texts, checks, focus,
// enabling.

#include <windows.h>

#include "ui/framework/dialog.h"
#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

// Null while the dialog has no window, when no control has the id, and for kIdStatic, so callers
// must test the result before using it.
HWND Item(const CDialog& dialog, int id) {
  HWND hwnd = DialogHwnd(dialog);
  if (hwnd == nullptr || id == kIdStatic) return nullptr;
  return ::GetDlgItem(hwnd, id);
}

// Window class names compare without regard to case. A name longer than the buffer is cut to 15
// characters, which still cannot equal "Edit".
bool IsEdit(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  return lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

bool IsWindowAlive(WindowHandle window) {
  return window != nullptr && IsWindow(Hwnd(window)) != FALSE;
}

WindowHandle CDialog::GetDlgItem(int id) const {
  return HandleOf(Item(*this, id));
}

void CDialog::EnableControl(int id, bool enable) {
  if (HWND control = Item(*this, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

bool CDialog::IsControlEnabled(int id) const {
  HWND control = Item(*this, id);
  return control != nullptr && ::IsWindowEnabled(control) != FALSE;
}

void CDialog::FocusControl(int id) {
  // Through the dialog manager, so that the default button follows the focus.
  if (HWND control = Item(*this, id))
    SendMessageW(DialogHwnd(*this), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void CDialog::SelectAllText(int id) {
  HWND control = Item(*this, id);
  // The range 0 to -1 means the whole text; the class test keeps the edit message away from other
  // kinds of control.
  if (control != nullptr && IsEdit(control)) SendMessageW(control, EM_SETSEL, 0, -1);
}

std::string CDialog::GetControlText(int id) const {
  HWND control = Item(*this, id);
  if (control == nullptr) return {};
  const int length = GetWindowTextLengthW(control);
  // The system may report a length larger than the real one, so the buffer takes length + 1 units
  // and is then cut to the count actually copied. An empty text gives a buffer of 1 and a result
  // of 0.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read));
  return Utf8(text);
}

void CDialog::SetControlText(int id, std::string_view text) {
  if (HWND control = Item(*this, id)) SetWindowTextW(control, Wide(text).c_str());
}

int CDialog::IsDlgButtonChecked(int id) const {
  HWND hwnd = DialogHwnd(*this);
  // A missing control reads as 0, the same as an unchecked button.
  if (hwnd == nullptr || Item(*this, id) == nullptr) return 0;
  return static_cast<int>(::IsDlgButtonChecked(hwnd, id));
}

void CDialog::CheckDlgButton(int id, int state) {
  HWND hwnd = DialogHwnd(*this);
  if (hwnd == nullptr || Item(*this, id) == nullptr) return;
  ::CheckDlgButton(hwnd, id, static_cast<UINT>(state));
}

}  // namespace pelinor
