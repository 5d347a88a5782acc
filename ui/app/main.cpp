#include <QApplication>
#include <QString>

#include "ui/app/app_icon.h"
#include "ui/app/locator_app.h"

int main(int argc, char* argv[]) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(PELINOR_VERSION));
  // Wayland compositors match the window to invalid.pelinor.Pelinor.desktop
  // by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("invalid.pelinor.Pelinor"));
  pelinor::RegisterAppResources();

  pelinor::CLocatorApp app;
  app.InitInstance();
  return app.StartupFailed() ? 1 : 0;
}
