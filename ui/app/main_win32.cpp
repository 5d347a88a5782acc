#include <windows.h>

#include "platform/dll_search.h"
#include "ui/app/locator_app.h"

// The program reads no command line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  pelinor::RestrictDllSearch();
  pelinor::CLocatorApp app;
  app.InitInstance();
  return app.StartupFailed() ? 1 : 0;
}
