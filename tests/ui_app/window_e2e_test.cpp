// The real window with the real UDP endpoint against stand-in boards. Runs
// only inside a private network namespace, as ctest runs it (ui_app_window_e2e).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/board_reply.h"
#include "tests/support/qt/qt_test_kit.h"
#include "ui/app/locator_app.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::ModalAbove;
using testing::Script;
namespace ids = main_window_ids;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool TopIs(const CLocatorDlg& window, int templateId) {
  const CDialog* top = InnermostRunningDialog();
  return top != nullptr && top != &window && top->Template() == FindDialogTemplate(templateId) &&
         top->Window() != nullptr && top->Window()->isVisible();
}

// The network interfaces this process sees; in the private namespace only lo.
std::vector<std::string> NetworkInterfaces() {
  std::ifstream devices("/proc/self/net/dev");
  std::vector<std::string> names;
  std::string line;
  for (int header = 0; header < 2 && std::getline(devices, line); ++header) {
  }
  while (std::getline(devices, line)) {
    const auto colon = line.find(':');
    const auto start = line.find_first_not_of(' ');
    if (colon != std::string::npos && start < colon)
      names.push_back(line.substr(start, colon - start));
  }
  return names;
}

TEST(WindowEndToEnd, FindsTheStandInBoardsAndConfiguresOne) {
  // The window broadcasts: never on a real network.
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "run through ctest (ui_app_window_e2e): it needs a private network namespace";
  CWinApp app;
  OsSystemServices system;
  CLocatorDlg window(RealLocatorParts(system));  // the real endpoint and the real clock
  app.m_pMainWnd = &window;
  BoardExchange& exchange = window.Exchange();
  std::uint32_t configuredIp = 0;

  Script script;
  script
      .Then([&] { return exchange.BoardTable().size() == 3; },
            [&] {
              EXPECT_TRUE(Contains(exchange.LogText(), "Using address 0.0.0.0, port "));
              EXPECT_TRUE(Contains(exchange.LogText(), "Response from 127.0.0.3: "));
              QTest::mouseClick(window.GetDlgItem(ids::kConfigure), Qt::LeftButton);
            })
      .Then([&] { return TopIs(window, kSelectBoardTemplate); },
            [&] {
              CDialog* select = InnermostRunningDialog();
              auto* list = select->GetDlgItemAs<QComboBox>(select_board_ids::kBoardList);
              ASSERT_EQ(list->count(), 3);
              list->setCurrentIndex(1);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            })
      .Then([&] { return TopIs(window, kConfigureTemplate); },
            [&] {
              CDialog* configure = InnermostRunningDialog();
              auto* lastOctet = configure->GetDlgItemAs<QLineEdit>(configure_ids::kIpOctets[3]);
              lastOctet->selectAll();
              QTest::keyClicks(lastOctet, QStringLiteral("77"));
              QTest::mouseClick(configure->GetDlgItem(IDOK), Qt::LeftButton);
            })
      .Then(
          [&] { return Contains(exchange.LogText(), " reconfigured\r\nMAC is unchanged addr: "); },
          [&] {
            configuredIp = exchange.BoardTable()[1].IpAddress();
            QTest::mouseClick(window.GetDlgItem(ids::kSearch), Qt::LeftButton);
          })
      .Then([&] { return exchange.BoardTable().size() == 3; },
            [&] {
              // The board reports the address it took.
              bool seen = false;
              for (const BoardRecord& record : exchange.BoardTable()) {
                seen = seen || (record.Mac() == exchange.BoardTable()[1].Mac() &&
                                record.IpAddress() == configuredIp);
              }
              EXPECT_TRUE(seen);
              EXPECT_EQ(configuredIp & 0xFFu, 77u);
              window.Window()->close();
            });
  script.Start(30000);
  window.DoModal();
  EXPECT_FALSE(script.TimedOut()) << "stuck at step " << script.Position() << "; log:\n"
                                  << exchange.LogText();
  EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace pelinor
