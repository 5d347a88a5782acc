// The real window with the real UDP endpoint against stand-in boards, on
// either backend. Runs only inside a private network namespace, as ctest
// runs it (ui_app_window_e2e, and its Windows twin under Wine).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forwarding_endpoint.h"
#include "platform/socket_startup.h"
#include "platform/udp_endpoint.h"
#include "platform/udp_socket.h"
#include "tests/support/board_reply.h"
#include "tests/support/ui_driver.h"
#include "ui/app/locator_app.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/configure_dlg.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/dialogs/select_board_dlg.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::Driver;
using testing::Steps;
namespace ids = main_window_ids;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string MacText(const MacAddress& mac) {
  std::string text;
  for (const std::uint8_t octet : mac) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", octet);
    if (!text.empty()) text += ':';
    text += hex;
  }
  return text;
}

// The real endpoint, counting how often the window drains it and, with
// receives, how often its ticks take a datagram.
class CountingDrains final : public ForwardingEndpoint {
 public:
  CountingDrains(std::unique_ptr<DatagramEndpoint> inner, int& drains, int* receives = nullptr)
      : ForwardingEndpoint(std::move(inner)), drains_(drains), receives_(receives) {}
  bool Drain() override {
    ++drains_;
    return ForwardingEndpoint::Drain();
  }
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override {
    if (receives_ != nullptr) ++*receives_;
    return ForwardingEndpoint::ReceiveFrom(maxSize, handler);
  }

 private:
  int& drains_;
  int* receives_;
};

// The window's port, from its "Using address" line.
int PortInLog(const std::string& log) {
  const std::size_t at = log.find(", port ");
  return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + 7);
}

// The innermost dialog when it is of that class and has the keyboard.
template <class Dialog>
Dialog* ActiveTop(const CLocatorDlg& window) {
  CDialog* top = InnermostRunningDialog();
  if (top == nullptr || top == &window || top->Window() == nullptr) return nullptr;
  if (Driver().ActiveWindow() != top->Window()) return nullptr;
  return dynamic_cast<Dialog*>(top);
}

// The network interfaces this process sees; in the private namespace only lo.
std::vector<std::string> NetworkInterfaces() {
  std::ifstream devices(PELINOR_NET_DEV_PATH);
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
  SocketStartup sockets;  // as the application starts them
  ASSERT_TRUE(sockets.Succeeded());
  CWinApp app;
  OsSystemServices system;
  CLocatorDlg window(RealLocatorParts(system));  // the real endpoint and the real clock
  app.m_pMainWnd = &window;
  BoardExchange& exchange = window.Exchange();
  std::uint32_t configuredIp = 0;
  int preselected = -2;
  std::vector<testing::MenuItem> systemMenu;
  bool hasIcon = false, mainEnabledUnderAbout = true, completeBeforeAbout = true;
  std::vector<std::string> shownIp;
  bool ackLogged = false, logShown = false;

  Steps steps;
  steps
      .Then([&] { return exchange.BoardTable().size() == 3; },
            [&] {
              EXPECT_TRUE(Contains(exchange.LogText(), "Using address 0.0.0.0, port "));
              EXPECT_TRUE(Contains(exchange.LogText(), "Response from 127.0.0.3: "));
              systemMenu = Driver().SystemMenu(window.Window());
              hasIcon = Driver().HasIcon(window.Window());
              Driver().ChooseSystemMenuItem(window, kAboutCommand);
            })
      .Then([&] { return ActiveTop<CAboutDlg>(window) != nullptr; },
            [&] {
              mainEnabledUnderAbout = window.IsWindowEnabled();
              completeBeforeAbout = Contains(exchange.LogText(), "Search Complete");
            })
      // The search ends fifty ticks after it began: the ticks go on while
      // the box is open.
      .Then(
          [&] {
            return ActiveTop<CAboutDlg>(window) != nullptr &&
                   Contains(exchange.LogText(), "Search Complete");
          },
          [&] { Driver().PressEnter(); })
      .Then(
          [&] {
            return ActiveTop<CAboutDlg>(window) == nullptr &&
                   Driver().ActiveWindow() == window.Window();
          },
          [&] { Driver().Click(window.GetDlgItem(ids::kConfigure)); })
      .Then([&] { return ActiveTop<CSelectBoardDlg>(window) != nullptr; },
            [&] {
              CSelectBoardDlg& select = *ActiveTop<CSelectBoardDlg>(window);
              EXPECT_EQ(select.boardList.GetCount(), 3);
              preselected = select.boardList.GetCurSel();
              select.boardList.SetCurSel(1);
              Driver().PressEnter();
            })
      .Then([&] { return ActiveTop<CConfigureDlg>(window) != nullptr; },
            [&] {
              CConfigureDlg& configure = *ActiveTop<CConfigureDlg>(window);
              for (const int id : configure_ids::kIpOctets)
                shownIp.push_back(configure.GetControlText(id));
              Driver().TypeText(configure.GetDlgItem(configure_ids::kIpOctets[3]), "77");
              Driver().Click(configure.GetDlgItem(kIdOk));
            })
      .Then(
          [&] { return Contains(exchange.LogText(), " reconfigured\r\nMAC is unchanged addr: "); },
          [&] {
            configuredIp = exchange.BoardTable()[1].IpAddress();
            const std::string mac = MacText(exchange.BoardTable()[1].Mac());
            ackLogged = EndsWith(exchange.LogText(),
                                 "Board at MAC addr: " + mac +
                                     " reconfigured\r\nMAC is unchanged addr: " + mac + "\r\n");
            logShown = SingleByteFromText(window.GetControlText(ids::kLog)) == exchange.LogText();
            Driver().Click(window.GetDlgItem(ids::kSearch));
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
              Driver().Click(window.GetDlgItem(kIdOk));  // Exit
            });
  steps.Start();
  window.DoModal();
  EXPECT_TRUE(steps.Finished()) << "stuck at step " << steps.Position() << "; log:\n"
                                << exchange.LogText();
  EXPECT_EQ(preselected, 2) << "the board found last is preselected";
  EXPECT_TRUE(ackLogged) << "the acknowledgement of the board configured ends the log";
  EXPECT_TRUE(logShown) << "the log control shows the log, byte for byte";
  ASSERT_GE(systemMenu.size(), 2u);
  EXPECT_EQ(systemMenu[systemMenu.size() - 2], testing::MenuItem{});
  EXPECT_EQ(systemMenu.back(), (testing::MenuItem{kAboutCommand, "&About Pelinor..."}));
  EXPECT_TRUE(hasIcon);
  EXPECT_FALSE(mainEnabledUnderAbout) << "the About box's owner is disabled";
  EXPECT_FALSE(completeBeforeAbout) << "the search was still going when the box opened";
  ASSERT_EQ(shownIp.size(), 4u);
  const std::uint32_t ip = configuredIp;
  EXPECT_EQ(shownIp[0], std::to_string((ip >> 24) & 0xFFu));
  EXPECT_EQ(shownIp[1], std::to_string((ip >> 16) & 0xFFu));
  EXPECT_EQ(shownIp[2], std::to_string((ip >> 8) & 0xFFu));
}

// A datagram is taken into the endpoint's queue as it arrives, not when the
// next tick reads the socket: with ticks two seconds apart, a datagram sent
// to the window's port between two ticks is drained at once.
TEST(WindowEndToEnd, TakesDatagramsInAsTheyArriveNotAtTheNextTick) {
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "run through ctest (ui_app_window_e2e): it needs a private network namespace";
  SocketStartup sockets;
  ASSERT_TRUE(sockets.Succeeded());
  CWinApp app;
  OsSystemServices system;
  LocatorParts parts = RealLocatorParts(system);
  int drains = 0;
  parts.endpoint = std::make_unique<CountingDrains>(std::move(parts.endpoint), drains);
  constexpr int kSlowTickMs = 2000;
  parts.tickIntervalMs = kSlowTickMs;
  CLocatorDlg window(std::move(parts));
  app.m_pMainWnd = &window;
  const BoardExchange& exchange = window.Exchange();
  const std::unique_ptr<DatagramEndpoint> sender = MakeUdpEndpoint();

  using Clock = std::chrono::steady_clock;
  Clock::time_point since{};
  int drainsBefore = 0, drainsAfter = 0;
  Steps steps;
  steps
      // The first tick searches; the watch begins with a drain of its own.
      .Then([&] { return drains >= 1; }, [&] { since = Clock::now(); })
      // The boards' replies have come and gone into the queue by now.
      .Then([&] { return Clock::now() - since > std::chrono::milliseconds(300); },
            [&] {
              const int port = PortInLog(exchange.LogText());
              ASSERT_NE(port, 0) << exchange.LogText();
              ASSERT_TRUE(sender->Create());
              drainsBefore = drains;
              since = Clock::now();
              const std::uint8_t junk[] = {0x7f, 1, 2, 3};
              EXPECT_EQ(sender->SendTo(junk, static_cast<std::uint16_t>(port), 0x7F000001u), 4);
            })
      .Then([&] { return drains > drainsBefore || Clock::now() - since > std::chrono::seconds(1); },
            [&] {
              drainsAfter = drains;
              Driver().Click(window.GetDlgItem(kIdOk));  // Exit
            });
  steps.Start();
  window.DoModal();
  EXPECT_TRUE(steps.Finished()) << "stuck at step " << steps.Position();
  EXPECT_GT(drainsAfter, drainsBefore) << "not drained within a second, before the next tick";
}

// More replies than the window's queue holds: the rest wait in the socket,
// which stays readable. The window does not watch it meanwhile (a watch would
// wake its loop again at once, for ever): each tick takes one reply and
// drains once, and every reply is logged, in the order it came.
TEST(WindowEndToEnd, SleepsWhileMoreRepliesWaitThanItsQueueHoldsAndLogsThemAllInOrder) {
  ASSERT_EQ(NetworkInterfaces(), std::vector<std::string>{"lo"})
      << "run through ctest (ui_app_window_e2e): it needs a private network namespace";
  constexpr int kQueueSlots = 16;
  constexpr int kReplies = 3 * kQueueSlots;
  SocketStartup sockets;
  ASSERT_TRUE(sockets.Succeeded());
  CWinApp app;
  OsSystemServices system;
  LocatorParts parts = RealLocatorParts(system);
  UdpEndpointOptions options;
  options.queue = {kQueueSlots, std::size_t{1} << 20, kQueueSlots};
  int drains = 0, receives = 0;
  parts.endpoint = std::make_unique<CountingDrains>(MakeUdpEndpoint(options), drains, &receives);
  parts.tickIntervalMs = 20;
  CLocatorDlg window(std::move(parts));
  app.m_pMainWnd = &window;
  const BoardExchange& exchange = window.Exchange();
  const auto waiting = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "Waiting %02d", i);
    return std::string(text);
  };

  UdpSocket board;
  ASSERT_TRUE(board.Open({kLoopbackAddress, 0}, {.nonBlocking = false}));
  using Clock = std::chrono::steady_clock;
  Clock::time_point since{};
  int drainsBefore = 0, receivesBefore = 0, drainsAfter = 0, receivesAfter = 0;
  Steps steps;
  steps
      // The stand-in boards' replies to the search have been taken by now.
      .Then([&] { return Contains(exchange.LogText(), "Response from 127.0.0.4: "); },
            [&] {
              const int port = PortInLog(exchange.LogText());
              ASSERT_NE(port, 0) << exchange.LogText();
              for (int i = 0; i < kReplies; ++i) {
                const auto reply = testing::IdentityReplyOf(
                    testing::BoardWith(static_cast<std::uint8_t>(i), waiting(i)));
                ASSERT_TRUE(
                    board.SendTo(reply, {kLoopbackAddress, static_cast<std::uint16_t>(port)}));
              }
              since = Clock::now();
            })
      // They have all arrived: the queue is full, the rest in the socket.
      .Then([&] { return Clock::now() - since > std::chrono::milliseconds(100); },
            [&] {
              drainsBefore = drains;
              receivesBefore = receives;
            })
      .Then([&] { return Contains(exchange.LogText(), waiting(kReplies - 1)); },
            [&] {
              drainsAfter = drains;
              receivesAfter = receives;
              Driver().Click(window.GetDlgItem(kIdOk));  // Exit
            });
  steps.Start();
  window.DoModal();
  EXPECT_TRUE(steps.Finished()) << "stuck at step " << steps.Position() << "; log:\n"
                                << exchange.LogText();
  const std::string& log = exchange.LogText();
  std::size_t from = 0;
  for (int i = 0; i < kReplies; ++i) {
    const std::string line = "Response from 127.0.0.1: " + waiting(i) + "\r\n";
    const std::size_t at = log.find(line, from);
    ASSERT_NE(at, std::string::npos) << line << " not logged after the one before it:\n" << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line << " logged twice";
    from = at + line.size();
  }
  // One drain a tick while they waited, and one more when the socket ran dry.
  const int ticks = receivesAfter - receivesBefore;
  EXPECT_GE(ticks, kReplies - kQueueSlots);
  EXPECT_LE(drainsAfter - drainsBefore, ticks + 2)
      << "the window woke for a socket it could not read";
}

}  // namespace
}  // namespace pelinor
