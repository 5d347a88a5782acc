// CDialog on the system's dialog manager: the template from the executable's
// dialog resources (in memory for a template no resource has), the modal run
// of DialogBoxParamW (which disables the owner and gives the focus back to
// it), modeless windows of CreateDialogParamW, the dialog procedure that hands
// WM_COMMAND, WM_TIMER, WM_SYSCOMMAND, WM_HELP and WM_SHOWWINDOW to the
// dialog's handlers.

#include <windows.h>

#include <set>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/message_box.h"
#include "ui/framework/running_dialogs.h"
#include "ui/framework/win32/dialog_template_win32.h"
#include "ui/framework/win32/win32_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

struct CDialog::State {
  HWND explicitOwner = nullptr;
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  bool modal = false;
  bool initialised = false;
  bool ended = false;
  bool wantsDefault = false;  // a handler asked for the default handling
  int result = -1;
  std::set<UINT_PTR> timers;
};

namespace {

// Centres the window over the owner's window rectangle, or over the work
// area without an owner, and keeps it inside the work area.
void CentreWindow(HWND window, HWND owner) {
  RECT self{};
  GetWindowRect(window, &self);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT over = area;
  if (owner != nullptr && !IsIconic(owner)) GetWindowRect(owner, &over);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  int x = over.left + ((over.right - over.left) - width) / 2;
  int y = over.top + ((over.bottom - over.top) - height) / 2;
  if (x + width > area.right) x = area.right - width;
  if (y + height > area.bottom) y = area.bottom - height;
  if (x < area.left) x = area.left;
  if (y < area.top) y = area.top;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND OwnerFor(CDialog& dialog) {
  const CDialog::State& state = DialogAccess::StateOf(dialog);
  if (state.explicitOwner != nullptr) return state.explicitOwner;
  CDialog* main = MainDialog();
  if (main != nullptr && main != &dialog) return DialogHwnd(*main);
  return nullptr;
}

INT_PTR OnInit(CDialog& dialog, HWND hwnd) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  state.hwnd = hwnd;
  SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&dialog));
  // Classic dialogs sit at 0, 0 and are centred by their framework.
  CentreWindow(hwnd, state.owner);
  const bool focusFirst = DialogAccess::InitDialog(dialog);
  state.initialised = true;
  if (state.hwnd == nullptr) return FALSE;
  if (state.ended && !state.modal) {
    DestroyWindow(hwnd);
    return FALSE;
  }
  return focusFirst ? TRUE : FALSE;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInit(*reinterpret_cast<CDialog*>(lParam), hwnd);
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (dialog == nullptr) return FALSE;
  CDialog::State& state = DialogAccess::StateOf(*dialog);
  switch (message) {
    case WM_COMMAND:
      // Buttons' clicks, and the dialog manager's kIdOk and kIdCancel for
      // Enter, Esc and the close box.
      if (HIWORD(wParam) == BN_CLICKED) {
        dialog->DispatchClick(static_cast<int>(static_cast<short>(LOWORD(wParam))));
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (state.timers.count(wParam) == 0) return FALSE;
      DialogAccess::Timer(*dialog, static_cast<int>(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      state.wantsDefault = false;
      dialog->OnSysCommand(static_cast<unsigned>(wParam));
      return state.wantsDefault ? FALSE : TRUE;
    case WM_HELP:
      DialogAccess::HelpInfo(*dialog);
      return TRUE;
    case WM_SHOWWINDOW:
      DialogAccess::ShowWindow(*dialog, wParam != FALSE);
      return FALSE;
    case WM_NCDESTROY:
      for (const UINT_PTR timer : state.timers) ::KillTimer(hwnd, timer);
      state.timers.clear();
      MessageBoxSeam::ForgetOwner(HandleOf(hwnd));
      state.hwnd = nullptr;
      SetWindowLongPtrW(hwnd, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

// Where the dialog manager takes the template from: the executable's dialog
// resource of the template's id, as the program's dialogs are (the build
// writes them from the same tables), else the template built in memory, as
// for the framework's tests, whose templates no resource holds.
class TemplateSource {
 public:
  explicit TemplateSource(const DialogTemplate& t) : id_(t.id) {
    if (!HasResource()) native_ = BuildNativeTemplate(t);
  }

  INT_PTR RunModal(HWND owner, CDialog& dialog) const {
    const auto param = reinterpret_cast<LPARAM>(&dialog);
    if (native_.empty())
      return DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(id_), owner, &DialogProc, param);
    return DialogBoxIndirectParamW(ModuleInstance(), Native(), owner, &DialogProc, param);
  }

  HWND Create(HWND owner, CDialog& dialog) const {
    const auto param = reinterpret_cast<LPARAM>(&dialog);
    if (native_.empty())
      return CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(id_), owner, &DialogProc, param);
    return CreateDialogIndirectParamW(ModuleInstance(), Native(), owner, &DialogProc, param);
  }

 private:
  bool HasResource() const {
    return id_ > 0 && id_ <= 0xFFFF &&
           FindResourceW(ModuleInstance(), MAKEINTRESOURCEW(id_), RT_DIALOG) != nullptr;
  }
  LPCDLGTEMPLATEW Native() const { return reinterpret_cast<LPCDLGTEMPLATEW>(native_.data()); }

  int id_;
  std::vector<WORD> native_;
};

}  // namespace

HWND DialogHwnd(const CDialog& dialog) {
  return DialogAccess::StateOf(dialog).hwnd;
}

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(nullptr);
}

CDialog::CDialog(const DialogTemplate* dialogTemplate, WindowHandle owner)
    : template_(dialogTemplate), state_(std::make_unique<State>()) {
  state_->explicitOwner = Hwnd(owner);
}

CDialog::~CDialog() {
  ForgetRunningDialog(*this);
  DestroyWindow();
}

int CDialog::DoModal() {
  if (template_ == nullptr || state_->hwnd != nullptr) return -1;
  const TemplateSource source(*template_);
  state_->owner = OwnerFor(*this);
  state_->modal = true;
  state_->ended = false;
  state_->initialised = false;
  state_->result = -1;
  RunningDialogs().push_back(this);
  const INT_PTR result = source.RunModal(state_->owner, *this);
  ForgetRunningDialog(*this);
  state_->modal = false;
  if (result == -1 || !state_->initialised) return -1;
  return static_cast<int>(result);
}

bool CDialog::Create() {
  if (template_ == nullptr || state_->hwnd != nullptr) return false;
  const TemplateSource source(*template_);
  state_->owner = OwnerFor(*this);
  state_->modal = false;
  state_->ended = false;
  state_->initialised = false;
  state_->result = -1;
  HWND hwnd = source.Create(state_->owner, *this);
  if (hwnd == nullptr || state_->hwnd == nullptr) return false;
  ShowWindow(hwnd, SW_SHOW);
  return true;
}

void CDialog::DestroyWindow() {
  if (state_->hwnd == nullptr) return;
  HWND hwnd = state_->hwnd;
  if (state_->modal) {
    // A modal run's window goes when its run ends.
    ::EndDialog(hwnd, state_->result);
    return;
  }
  ::DestroyWindow(hwnd);
}

void CDialog::EndDialog(int result) {
  state_->result = result;
  state_->ended = true;
  if (state_->hwnd == nullptr) return;
  if (state_->modal) {
    ::EndDialog(state_->hwnd, result);
  } else if (state_->initialised) {
    ShowWindow(state_->hwnd, SW_HIDE);
  }
}

WindowHandle CDialog::Window() const {
  return HandleOf(state_->hwnd);
}

bool CDialog::IsWindowEnabled() const {
  return state_->hwnd != nullptr && ::IsWindowEnabled(state_->hwnd) != FALSE;
}

DialogBaseUnits CDialog::BaseUnits() const {
  if (state_->hwnd == nullptr) return {};
  RECT units{0, 0, 4, 8};
  MapDialogRect(state_->hwnd, &units);
  return DialogBaseUnits{units.right, units.bottom};
}

bool CDialog::SetTimer(int timerId, int intervalMs) {
  if (state_->hwnd == nullptr) return false;
  const auto id = static_cast<UINT_PTR>(timerId);
  if (::SetTimer(state_->hwnd, id, static_cast<UINT>(intervalMs), nullptr) == 0) return false;
  state_->timers.insert(id);
  return true;
}

void CDialog::KillTimer(int timerId) {
  const auto id = static_cast<UINT_PTR>(timerId);
  if (state_->timers.erase(id) == 0 || state_->hwnd == nullptr) return;
  ::KillTimer(state_->hwnd, id);
}

void CDialog::SetIcon(IconHandle icon) {
  const IconPair* icons = Icons(icon);
  if (state_->hwnd == nullptr || icons == nullptr) return;
  SendMessageW(state_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons->bigIcon));
  SendMessageW(state_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons->smallIcon));
}

bool CDialog::HasSystemMenu() {
  return state_->hwnd != nullptr && GetSystemMenu(state_->hwnd, FALSE) != nullptr;
}

bool CDialog::AppendSystemMenuSeparator() {
  HMENU menu = state_->hwnd != nullptr ? GetSystemMenu(state_->hwnd, FALSE) : nullptr;
  return menu != nullptr && AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool CDialog::AppendSystemMenuItem(unsigned id, std::string_view text) {
  HMENU menu = state_->hwnd != nullptr ? GetSystemMenu(state_->hwnd, FALSE) : nullptr;
  if (menu == nullptr) return false;
  const std::wstring wide = Wide(text);
  return AppendMenuW(menu, MF_STRING, id, wide.c_str()) != FALSE;
}

// The default handling: the dialog manager's own (close, move, ...).
void CDialog::OnSysCommand(unsigned) {
  state_->wantsDefault = true;
}

}  // namespace pelinor
