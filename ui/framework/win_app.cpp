#include "ui/framework/win_app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <map>

#include "ui/framework/dialog.h"

namespace pelinor {

namespace {

CWinApp* theApp = nullptr;

std::map<int, QIcon>& IconTable() {
  static std::map<int, QIcon> table;
  return table;
}

}  // namespace

CWinApp::CWinApp(QString appName) : appName_(std::move(appName)) {
  theApp = this;
}

CWinApp::~CWinApp() {
  if (theApp == this) theApp = nullptr;
}

bool CWinApp::InitInstance() {
  return false;
}

QString CWinApp::AppTitle() const {
  if (!appName_.isEmpty()) return appName_;
  if (QCoreApplication::instance() == nullptr) return {};
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

CWinApp* AfxGetApp() {
  return theApp;
}

QString AppTitle() {
  if (theApp != nullptr) return theApp->AppTitle();
  if (QCoreApplication::instance() == nullptr) return {};
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

QString TitleFromExecutablePath(const QString& path) {
  const QFileInfo info(path);
  // Only the last extension goes, as with "Tool.exe"; a name that is all
  // extension (".pelinor") keeps its dot rather than becoming empty.
  const QString title = info.completeBaseName();
  return title.isEmpty() ? info.fileName() : title;
}

CDialog* MainDialog() {
  if (theApp == nullptr || theApp->m_pMainWnd == nullptr) return nullptr;
  return theApp->m_pMainWnd->Window() != nullptr ? theApp->m_pMainWnd : nullptr;
}

void RegisterIconResource(int id, const QIcon& icon) {
  IconTable()[id] = icon;
}

QIcon LoadIconResource(int id) {
  const auto it = IconTable().find(id);
  return it == IconTable().end() ? QIcon() : it->second;
}

}  // namespace pelinor
