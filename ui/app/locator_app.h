#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/framework/win_app.h"

namespace pelinor {

// The main window's parts on this machine: the UDP endpoint and the system's
// own services (which must outlive the window).
LocatorParts RealLocatorParts(SystemServices& system);

// The application: starts the socket layer, then runs the main window until
// it closes. Tests replace the start-up check and the window's parts.
class CLocatorApp : public CWinApp {
 public:
  // true when the socket layer is up for the rest of the run.
  using SocketStarter = std::function<bool()>;
  using WindowMaker = std::function<std::unique_ptr<CLocatorDlg>()>;

  CLocatorApp();
  CLocatorApp(SocketStarter startSockets, WindowMaker makeWindow);
  ~CLocatorApp() override;

  // Always false: the program ends when it returns.
  bool InitInstance() override;

  // Set when the socket layer could not be started, for the exit status.
  bool StartupFailed() const { return startupFailed_; }

 private:
  SocketStarter startSockets_;
  WindowMaker makeWindow_;
  OsSystemServices system_;  // before the window, which uses it, is made
  std::optional<SocketStartup> sockets_;
  bool startupFailed_ = false;
};

}  // namespace pelinor
