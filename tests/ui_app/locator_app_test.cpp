#include "ui/app/locator_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "tests/support/qt/qt_test_kit.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/message_box.h"

namespace pelinor {
namespace {

using testing::FakeEndpoint;
using testing::FakeSystem;
using testing::Script;

// Qt's list holds hidden top-level widgets as well, so they are filtered out.
std::vector<QWidget*> VisibleTopLevels() {
  std::vector<QWidget*> visible;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) visible.push_back(widget);
  }
  return visible;
}

class LocatorAppTest : public testing::UiTest {};

// The real box: it is the only thing shown, and after OK the start-up ends.
TEST_F(LocatorAppTest, SocketStartupFailureShowsOnlyTheMessageAndEnds) {
  bool windowMade = false;
  // The first callable reports that sockets failed. The second should never run, and its flag
  // shows whether it did.
  CLocatorApp app([] { return false; },
                  [&] {
                    windowMade = true;
                    return std::unique_ptr<CLocatorDlg>();
                  });
  std::vector<QWidget*> shownMeanwhile;
  QString boxText;
  Script script;
  script.Then([] { return QApplication::activeModalWidget() != nullptr; },
              [&] {
                // Taken while the box is up, since after InitInstance returns there is nothing
                // left to count.
                shownMeanwhile = VisibleTopLevels();
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                boxText = box->text();
                QTest::keyClick(box, Qt::Key_Return);
              });
  script.Start();

  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(app.StartupFailed());
  EXPECT_FALSE(windowMade);
  EXPECT_EQ(shownMeanwhile.size(), 1u);
  EXPECT_EQ(boxText, QStringLiteral("Windows sockets initialization failed."));
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
  const ShownMessageBox& box = MessageBoxSeam::Shown().front();
  EXPECT_EQ(box.icon, MessageIcon::Exclamation);
  EXPECT_EQ(box.caption, AppTitle());
  EXPECT_EQ(box.owner, nullptr) << "no window exists yet";
}

// Success: the window is recorded as the main window while it runs, and the
// window object with its endpoint is gone once the start-up returns.
TEST_F(LocatorAppTest, RunsTheMainWindowModallyAndReleasesItWhenItCloses) {
  // Declared before the application, so that they are destroyed after it; the window's endpoint
  // and system point at them.
  FakeEndpoint::State state;
  FakeSystem system;
  CLocatorDlg* made = nullptr;
  CLocatorApp app([] { return true; },
                  [&] {
                    auto window = std::make_unique<CLocatorDlg>(
                        LocatorParts{std::make_unique<FakeEndpoint>(state), &system, 5});
                    // Ownership passes to the application on return. This raw pointer may be
                    // dereferenced only while InitInstance runs, which is why later checks use
                    // copied results.
                    made = window.get();
                    return window;
                  });
  bool recorded = false;
  Script script;
  script
      .Then(
          [&] {
            // The first test guards the others: the script may poll before the window has been
            // made.
            return made != nullptr && QtWindow(*made) != nullptr && QtWindow(*made)->isVisible();
          },
          [&] {
            // The three ways to reach the main window have to agree while it runs, so the result
            // is stored here for the checks after it is gone.
            recorded = AfxGetApp() == &app && app.m_pMainWnd == made && MainDialog() == made;
            EXPECT_EQ(QtWindow(*made)->windowTitle(), QStringLiteral("Dorvik VARKEL-26 Locator"));
          })
      .Then([&] { return made->Exchange().AutoSearchDone(); },
            [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  script.Start();

  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(app.StartupFailed());
  EXPECT_TRUE(recorded);
  // The pointer has to be cleared, as the window it named has been destroyed by now.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(state.closed) << "the endpoint closes with the window object";
  EXPECT_TRUE(MessageBoxSeam::Shown().empty());
}

}  // namespace
}  // namespace pelinor
