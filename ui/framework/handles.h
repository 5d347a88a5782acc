#pragma once

namespace pelinor {

// Windows and icons as the framework hands them out: opaque handles, whatever
// the backend keeps behind them (a widget or an icon of the toolkit, a window
// or icon handle of the system). Null is no window, no icon.
struct NativeWindow;
struct NativeIcon;
using WindowHandle = NativeWindow*;
using IconHandle = const NativeIcon*;

// Whether the window (or control) behind the handle still exists; a control
// object bound to a control of a window that is gone is bound no more.
bool IsWindowAlive(WindowHandle window);

}  // namespace pelinor
