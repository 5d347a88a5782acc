#include <windows.h>

#include "ui/app/locator_app.h"

// The program reads no command line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  pelinor::CLocatorApp app;
  app.InitInstance();
  return app.StartupFailed() ? 1 : 0;
}
