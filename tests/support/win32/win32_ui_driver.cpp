#include <windows.h>

#include <map>

#include "tests/support/ui_driver.h"
#include "ui/framework/win32/win32_handles.h"

namespace pelinor::testing {

namespace {

// Thread timers: the dialog manager's and the message box's modal loops
// dispatch them like any other message of the thread.
std::map<UINT_PTR, std::function<bool()>>& Pollers() {
  static std::map<UINT_PTR, std::function<bool()>> pollers;
  return pollers;
}

void CALLBACK OnPoll(HWND, UINT, UINT_PTR id, DWORD) {
  auto& pollers = Pollers();
  const auto it = pollers.find(id);
  if (it == pollers.end()) {
    KillTimer(nullptr, id);
    return;
  }
  std::function<bool()> poll = it->second;  // the call may add timers
  if (!poll()) {
    KillTimer(nullptr, id);
    Pollers().erase(id);
  }
}

void Start(int intervalMs, std::function<bool()> poll) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(intervalMs), &OnPoll);
  if (id != 0) Pollers()[id] = std::move(poll);
}

std::map<UINT_PTR, std::function<void()>>& Posted() {
  static std::map<UINT_PTR, std::function<void()>> posted;
  return posted;
}

// A posted action's timer goes before the action runs: the action may run a
// modal loop, which would go on dispatching the same timer.
void CALLBACK OnPosted(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto& posted = Posted();
  const auto it = posted.find(id);
  if (it == posted.end()) return;
  std::function<void()> action = std::move(it->second);
  posted.erase(it);
  action();
}

WindowFrame FrameOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

BOOL CALLBACK CollectVisible(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(Utf8(title));
  }
  return TRUE;
}

class Win32UiDriver final : public UiDriver {
 public:
  void Post(std::function<void()> action) override {
    const UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &OnPosted);
    if (id != 0) Posted()[id] = std::move(action);
  }

  void Every(std::function<bool()> poll) override { Start(5, std::move(poll)); }

  bool RunUntil(const std::function<bool()>& done, int timeoutMs) override {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!done()) {
      if (GetTickCount64() > end) return false;
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(GetActiveWindow(), &message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
  }

  WindowHandle ActiveWindow() override { return HandleOf(GetActiveWindow()); }

  std::string Caption(WindowHandle window) override {
    wchar_t title[256] = {};
    GetWindowTextW(Hwnd(window), title, 256);
    return Utf8(title);
  }

  WindowFrame Frame(WindowHandle window) override {
    RECT rect{};
    GetWindowRect(Hwnd(window), &rect);
    return FrameOf(rect);
  }

  WindowFrame WorkArea() override {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return FrameOf(area);
  }

  WindowHandle FocusedControl() override { return HandleOf(GetFocus()); }

  bool WholeTextSelected(WindowHandle edit) override {
    DWORD start = 0, end = 0;
    SendMessageW(Hwnd(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return start == 0 && static_cast<int>(end) == GetWindowTextLengthW(Hwnd(edit));
  }

  std::vector<std::string> OpenWindows() override {
    std::vector<std::string> open;
    EnumWindows(&CollectVisible, reinterpret_cast<LPARAM>(&open));
    return open;
  }

  std::vector<MenuItem> SystemMenu(WindowHandle window) override {
    std::vector<MenuItem> items;
    HMENU menu = GetSystemMenu(Hwnd(window), FALSE);
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
      wchar_t text[128] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 127;
      GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
      if ((info.fType & MFT_SEPARATOR) != 0) {
        items.push_back({});
      } else {
        items.push_back({info.wID, Utf8(text)});
      }
    }
    return items;
  }

  bool HasIcon(WindowHandle window) override {
    return SendMessageW(Hwnd(window), WM_GETICON, ICON_BIG, 0) != 0 &&
           SendMessageW(Hwnd(window), WM_GETICON, ICON_SMALL, 0) != 0;
  }

  // As the system menu sends it.
  void ChooseSystemMenuItem(CDialog& dialog, unsigned id) override {
    PostMessageW(DialogHwnd(dialog), WM_SYSCOMMAND, id, 0);
  }

  // The button's own click, as a mouse click delivers it.
  void Click(WindowHandle control) override { SendMessageW(Hwnd(control), BM_CLICK, 0, 0); }

  // Enter as the dialog manager takes it from the keyboard.
  void PressEnter() override {
    HWND focus = GetFocus();
    if (focus == nullptr) focus = GetActiveWindow();
    PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
  }

  void PressEscape() override {
    HWND focus = GetFocus();
    if (focus == nullptr) focus = GetActiveWindow();
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  }

  void Focus(WindowHandle control) override {
    HWND hwnd = Hwnd(control);
    SendMessageW(GetParent(hwnd), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwnd), TRUE);
  }

  void TypeText(WindowHandle edit, const std::string& text) override {
    HWND control = Hwnd(edit);
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
    SendMessageW(control, WM_CLEAR, 0, 0);
    for (const wchar_t ch : Wide(text)) SendMessageW(control, WM_CHAR, ch, 1);
  }
};

}  // namespace

UiDriver& Driver() {
  static Win32UiDriver driver;
  return driver;
}

}  // namespace pelinor::testing
