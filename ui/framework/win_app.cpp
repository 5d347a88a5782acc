// The toolkit-free half of the application object; the executable's path,
// the icons, the help engine and the single-byte text are the backend's.

#include "ui/framework/win_app.h"

#include "ui/framework/dialog.h"

namespace pelinor {

namespace {

CWinApp* theApp = nullptr;

}  // namespace

CWinApp::CWinApp(std::string appName) : appName_(std::move(appName)) {
  theApp = this;
}

CWinApp::~CWinApp() {
  if (theApp == this) theApp = nullptr;
}

bool CWinApp::InitInstance() {
  return false;
}

std::string CWinApp::AppTitle() const {
  if (!appName_.empty()) return appName_;
  const std::string path = ExecutablePath();
  return path.empty() ? std::string() : TitleFromExecutablePath(path);
}

CWinApp* AfxGetApp() {
  return theApp;
}

std::string AppTitle() {
  if (theApp != nullptr) return theApp->AppTitle();
  const std::string path = ExecutablePath();
  return path.empty() ? std::string() : TitleFromExecutablePath(path);
}

std::string TitleFromExecutablePath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes, as with "Tool.exe"; a name that is all
  // extension (".pelinor") keeps its dot rather than becoming empty.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

CDialog* MainDialog() {
  if (theApp == nullptr || theApp->m_pMainWnd == nullptr) return nullptr;
  return theApp->m_pMainWnd->Window() != nullptr ? theApp->m_pMainWnd : nullptr;
}

}  // namespace pelinor
