#include "ui/app/locator_app.h"

#include "platform/udp_endpoint.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/message_box.h"

namespace pelinor {

LocatorParts RealLocatorParts(SystemServices& system) {
  return LocatorParts{MakeUdpEndpoint(), &system, kTickIntervalMs};
}

CLocatorApp::CLocatorApp()
    : CLocatorApp([this] { return sockets_.emplace().Succeeded(); },
                  [this] { return std::make_unique<CLocatorDlg>(RealLocatorParts(system_)); }) {}

CLocatorApp::CLocatorApp(SocketStarter startSockets, WindowMaker makeWindow)
    : startSockets_(std::move(startSockets)), makeWindow_(std::move(makeWindow)) {}

CLocatorApp::~CLocatorApp() = default;

bool CLocatorApp::InitInstance() {
  if (!startSockets_()) {
    startupFailed_ = true;
    AfxMessageBox(LoadStringResource(kSocketsFailedString), kMbOk);
    sockets_.reset();
    return false;
  }
  // Nothing to ask for the three-dimensional look: Qt draws every control in
  // its own style, and on Windows every template carries DS_3DLOOK.
  {
    const std::unique_ptr<CLocatorDlg> window = makeWindow_();
    m_pMainWnd = window.get();
    window->DoModal();
    m_pMainWnd = nullptr;
  }  // the window object goes here, and with it the exchange and its endpoint
  sockets_.reset();
  return false;
}

}  // namespace pelinor
