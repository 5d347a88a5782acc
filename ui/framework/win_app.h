#pragma once

#include <string>
#include <string_view>

#include "ui/framework/handles.h"

namespace pelinor {

class CDialog;

// The application object: one per process. It records the main window, so
// that dialogs made without a parent find their owner, and the application
// title, the caption of every message box.
class CWinApp {
 public:
  // An empty name means: take the title from the executable's file name.
  explicit CWinApp(std::string appName = {});
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up work of the application; false ends the program when it returns.
  virtual bool InitInstance();
  // The help command (kIdHelp, F1): opens the help file beside the executable
  // through the system's help engine where there is one.
  virtual void OnHelp();

  std::string AppTitle() const;  // UTF-8

  CDialog* m_pMainWnd = nullptr;

 private:
  std::string appName_;
};

// The application object, or null before it exists and after it is gone.
CWinApp* AfxGetApp();

// The application title: the running application's, else the executable's
// file name without directory and its last extension ("Tool.exe" gives
// "Tool", "pelinor" stays "pelinor").
std::string AppTitle();
std::string TitleFromExecutablePath(const std::string& path);
// The running executable's path (UTF-8); empty when it cannot be had.
std::string ExecutablePath();

// Whether F1 can reach a help engine on this system; without one, windows
// show their own help instead.
bool HelpEngineAvailable();

// The main window of the running application, if it has a window right now.
CDialog* MainDialog();

// Icon resources by id: the executable's own, or what the application
// registered at start-up. Null when there is no such icon.
IconHandle LoadIconResource(int id);

// Board text is single bytes in the system's single-byte character set
// (Latin-1 here on Linux, code page 1252 on Windows): to and from the
// framework's UTF-8, byte for byte both ways.
std::string TextFromSingleByte(std::string_view bytes);
std::string SingleByteFromText(std::string_view text);

}  // namespace pelinor
