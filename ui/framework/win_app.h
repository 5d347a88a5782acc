#pragma once

#include <QIcon>
#include <QString>

namespace pelinor {

class CDialog;

// The application object: one per process. It records the main window, so
// that dialogs made without a parent find their owner, and the application
// title, the caption of every message box.
class CWinApp {
 public:
  // An empty name means: take the title from the executable's file name.
  explicit CWinApp(QString appName = {});
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up work of the application; false ends the program when it returns.
  virtual bool InitInstance();

  QString AppTitle() const;

  CDialog* m_pMainWnd = nullptr;

 private:
  QString appName_;
};

// The application object, or null before it exists and after it is gone.
CWinApp* AfxGetApp();

// The application title: the running application's, else the executable's
// file name without directory and its last extension ("Tool.exe" gives
// "Tool", "pelinor" stays "pelinor").
QString AppTitle();
QString TitleFromExecutablePath(const QString& path);

// The main window of the running application, if it has a window right now.
CDialog* MainDialog();

// Icon resources by id: the application registers its pictures at start-up,
// Icon controls and windows take them from here.
void RegisterIconResource(int id, const QIcon& icon);
QIcon LoadIconResource(int id);

}  // namespace pelinor
