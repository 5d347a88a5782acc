// Renders the main window, with a few boards logged, and the About box to PNG
// files, so that anyone can look at them without a display.
//
//   ui_app_render DIR   writes DIR/main-window-102.png and DIR/about-100.png
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

#include "tests/support/fake_endpoint.h"
#include "tests/ui_app/app_test_support.h"
#include "ui/app/app_icon.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/framework/win_app.h"
#include "ui/dialogs/resources.h"

using namespace pelinor;

namespace {

// A null widget is reported like a failed write, with a "could not write" line and false, so a
// caller can pass on what it found without testing it first.
bool Save(QWidget* widget, const QString& path) {
  const bool saved = widget != nullptr && widget->grab().save(path);
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication is built, because Qt picks its platform plugin in that
  // constructor. A platform already named in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  RegisterAppResources();

  testing::FakeEndpoint::State state;
  testing::FakeSystem system;
  const char* descriptions[] = {"Lab bench", "Rack 2, shelf 3", "Spare board"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    state.incoming.push_back(testing::Incoming(
        testing::IdentityReplyOf(testing::BoardWith(static_cast<std::uint8_t>(0x3d + i), descriptions[i],
                                                    i == 2 ? 0u : 0xC0A80114u + i)),
        "127.0.0." + std::to_string(i + 2)));
  }
  CWinApp app;
  CLocatorDlg window(LocatorParts{std::make_unique<testing::FakeEndpoint>(state), &system, 5});
  app.m_pMainWnd = &window;

  bool ok = true;
  testing::Script script;
  script
      .Then([&] { return window.Exchange().BoardTable().size() == 3; },
            [&] {
              // Save stands left of the && so that it runs even when an earlier picture failed,
              // and ok still ends up false.
              ok = Save(window.Window(), dir + QStringLiteral("/main-window-102.png")) && ok;
              window.OnSysCommand(kAboutCommand);
            })
      .Then([&] {
              QWidget* about = testing::ModalAbove(window.Window());
              return about != nullptr && about->isVisible();
            },
            [&] {
              QWidget* about = testing::ModalAbove(window.Window());
              ok = Save(about, dir + QStringLiteral("/about-100.png")) && ok;
              about->close();
              // The zero timer puts this off to a later turn of the event loop, after the step and
              // its close of the box have returned.
              QTimer::singleShot(0, [&] { window.Window()->close(); });
            });
  script.Start(10000);
  window.DoModal();
  // Success needs both pictures written and the script run to its end; a wrong argument count has
  // already returned 2.
  return ok && script.Finished() ? 0 : 1;
}
