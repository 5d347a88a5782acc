#include "tools/pelinor-render/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/memory_endpoint.h"
#include "protocol/datagram.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

constexpr int kPictureTickMs = 5;
constexpr int kTimeLimitMs = 10000;

bool Save(QWidget* widget, const QString& path) {
  const bool saved = widget != nullptr && widget->grab().save(path);
  std::printf("%s\n", qPrintable(path));
  if (!saved) std::fprintf(stderr, "pelinor-render: could not render %s\n", qPrintable(path));
  return saved;
}

}  // namespace

bool RenderMainWindowAndAbout(const QString& folder) {
  MemoryEndpoint::State state;
  ManualSystemServices system;
  constexpr std::size_t kBoards = 3;
  for (std::size_t i = 0; i < kBoards; ++i) {
    state.incoming.push_back(
        Incoming(EncodeIdentityReply(SampleBoard(i)), "127.0.0." + std::to_string(i + 2)));
  }
  CWinApp app;
  CLocatorDlg window(
      LocatorParts{std::make_unique<MemoryEndpoint>(state), &system, kPictureTickMs});
  app.m_pMainWnd = &window;

  // Driven from inside the window's modal run: once every board is logged the
  // window is drawn and the About box opened from its menu, then drawn and
  // both closed. Each action is posted, so that the About box's own modal run
  // does not sit inside the polling timer's handler.
  bool ok = true;
  int stage = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (clock.elapsed() > kTimeLimitMs) {
      poll.stop();
      ok = false;
      std::fprintf(stderr, "pelinor-render: the main window did not get its boards in time\n");
      while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QApplication::processEvents();
        if (modal == QApplication::activeModalWidget()) break;
      }
      return;
    }
    if (stage == 0 && window.Exchange().BoardTable().size() == kBoards) {
      stage = 1;
      QTimer::singleShot(0, [&] {
        ok = Save(QtWindow(window), QDir(folder).filePath(QStringLiteral("main-window-102.png"))) &&
             ok;
        window.OnSysCommand(kAboutCommand);
      });
    } else if (stage == 1) {
      QWidget* about = QApplication::activeModalWidget();
      if (about == nullptr || about == QtWindow(window) || !about->isVisible()) return;
      stage = 2;
      poll.stop();
      QTimer::singleShot(0, [&, about] {
        ok = Save(about, QDir(folder).filePath(QStringLiteral("about-100.png"))) && ok;
        about->close();
        QTimer::singleShot(0, [&] { QtWindow(window)->close(); });
      });
    }
  });
  poll.start(2);
  window.DoModal();
  return ok && stage == 2;
}

}  // namespace pelinor
