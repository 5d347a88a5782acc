#pragma once

// The Windows backend's side of the framework's handles and texts: for the
// backend itself and for tests that drive the real controls.

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/framework/dialog.h"
#include "ui/framework/handles.h"

namespace pelinor {

inline WindowHandle HandleOf(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}
inline HWND Hwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}

// An icon resource at both of the sizes a window shows.
struct IconPair {
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
};
inline IconHandle HandleOf(const IconPair* icon) {
  return reinterpret_cast<IconHandle>(icon);
}
inline const IconPair* Icons(IconHandle handle) {
  return reinterpret_cast<const IconPair*>(handle);
}

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The dialog's window and controls; null where the dialog has none.
HWND DialogHwnd(const CDialog& dialog);

// The executable's own module, where its resources are.
HINSTANCE ModuleInstance();

}  // namespace pelinor
