// The Windows backend's half of the application object: the executable's
// path, the icon resources of the executable, the help engine.

#include <windows.h>

#include <map>

#include "ui/framework/dialog.h"
#include "ui/framework/message_box.h"
#include "ui/framework/win32/win32_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

constexpr char kHelpLaunchFailed[] = "Failed to launch help.";

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::string ExecutablePath() {
  return Utf8(ModulePath());
}

// The help file beside the executable, of its name with ".HLP", through the
// system's help engine; the program brings none, so the engine says so.
void CWinApp::OnHelp() {
  std::wstring helpFile = ModulePath();
  const std::size_t dot = helpFile.rfind(L'.');
  const std::size_t slash = helpFile.find_last_of(L"\\/");
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
    helpFile.resize(dot);
  helpFile += L".HLP";
  CDialog* main = MainDialog();
  HWND owner = main != nullptr ? DialogHwnd(*main) : nullptr;
  if (WinHelpW(owner, helpFile.c_str(), HELP_FINDER, 0) == FALSE)
    AfxMessageBox(kHelpLaunchFailed, kMbOk);
}

bool HelpEngineAvailable() {
  return true;
}

IconHandle LoadIconResource(int id) {
  static std::map<int, IconPair> loaded;
  const auto it = loaded.find(id);
  if (it != loaded.end()) return HandleOf(&it->second);
  IconPair icons;
  icons.bigIcon = static_cast<HICON>(LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), LR_SHARED));
  icons.smallIcon = static_cast<HICON>(LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(id),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (icons.bigIcon == nullptr) return nullptr;
  if (icons.smallIcon == nullptr) icons.smallIcon = icons.bigIcon;
  return HandleOf(&loaded.emplace(id, icons).first->second);
}

}  // namespace pelinor
