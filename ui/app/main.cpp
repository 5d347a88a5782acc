#include <QApplication>
#include <QString>

#include "ui/app/app_icon.h"
#include "ui/app/locator_app.h"

int main(int argc, char* argv[]) {
  // The program reads no command line: the toolkit gets the program's name
  // alone, so that "-style", "-platform" and the like cannot reach it. Its
  // environment variables (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, ...) still work.
  static char fallbackName[] = "pelinor";
  static char* programOnly[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  static int programOnlyCount = 1;
  QApplication qtApp(programOnlyCount, programOnly);
  QApplication::setApplicationVersion(QStringLiteral(PELINOR_VERSION));
  // Wayland compositors match the window to invalid.pelinor.Pelinor.desktop
  // by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("invalid.pelinor.Pelinor"));
  pelinor::RegisterAppResources();

  pelinor::CLocatorApp app;
  app.InitInstance();
  return app.StartupFailed() ? 1 : 0;
}
