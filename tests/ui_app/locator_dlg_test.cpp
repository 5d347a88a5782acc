/*
 * Drives the main window through its real controls, with a faked network beneath it. A test makes
 * the window, lists steps of a condition and an action in a Script, and hands both to Run, which
 * sits in DoModal while the steps click, type and check. Replies queued in the endpoint state are
 * picked up by the window's ticks, and the state's receiveCalls serves as the tick count. The
 * steps hold references to locals and fixture fields, so these have to live until DoModal returns.
 */
#include "ui/dialogs/locator_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "tests/support/qt/qt_test_kit.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/message_box.h"
#include "ui/framework/qt/window_menu.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::BoardWith;
using testing::FakeEndpoint;
using testing::FakeSystem;
using testing::IdentityReplyOf;
using testing::Incoming;
using testing::ModalAbove;
using testing::Script;
namespace ids = main_window_ids;

// Short enough that the fifty ticks of a search take about 250 ms.
constexpr int kFastTickMs = 5;

std::string LogOf(CLocatorDlg& window) {
  return window.Exchange().LogText();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Maps each byte to one character, so no byte of the log can be lost as invalid text.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The log as the control shows it: blocks separated by "\n".
QString Shown(const std::string& log) {
  QString text = Latin1(log);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// Holds what the window borrows: the endpoint state and the system are fixture fields, so they
// outlive a window made inside a test. Tests read and change the state directly while the window
// runs.
class LocatorDlgTest : public testing::UiTest {
 protected:
  // Recorded as the main window, as the application does, so that the
  // dialogs it opens find their owner.
  std::unique_ptr<CLocatorDlg> MakeWindow(int tickMs = kFastTickMs) {
    auto window = std::make_unique<CLocatorDlg>(
        LocatorParts{std::make_unique<FakeEndpoint>(state), &system, tickMs});
    // The application gets a plain pointer; the returned unique_ptr remains the owner.
    app.m_pMainWnd = window.get();
    return window;
  }

  // Queues an identity reply. The number ends both the board's MAC and the sender's address, so 13
  // gives 00:90:e2:1a:2b:0d from 127.0.0.13. The default ip is 192.168.1.20.
  void QueueBoard(std::uint8_t last, const std::string& description,
                  std::uint32_t ip = 0xC0A80114u) {
    state.incoming.push_back(Incoming(IdentityReplyOf(BoardWith(last, description, ip)),
                                      "127.0.0." + std::to_string(last)));
  }

  // Runs the window until the script is done; the script must close it.
  int Run(CLocatorDlg& window, Script& script) {
    // Started first because DoModal does not return until the window closes, and the script has to
    // act before that.
    script.Start();
    const int result = window.DoModal();
    // A timeout is reported with the step reached, which names the condition that never came true.
    EXPECT_FALSE(script.TimedOut()) << "stuck at step " << script.Position();
    EXPECT_TRUE(script.Finished());
    return result;
  }

  CWinApp app;
  FakeEndpoint::State state;
  FakeSystem system;
};

TEST_F(LocatorDlgTest, TicksSearchLogRepliesAndCompleteAfterFiftyWithTheFirstLineShown) {
  // Numbers 2 to 13, twelve boards, so that the log grows longer than the control can show.
  for (std::uint8_t i = 2; i < 14; ++i) QueueBoard(i, "Bench board " + std::to_string(i));
  auto window = MakeWindow();
  QPlainTextEdit* log = nullptr;
  // -1 means not seen yet, for this and for the send below. Only the first occurrence is recorded,
  // because the ticks go on afterwards.
  int ticksAtComplete = -1;
  int ticksAtFirstSend = -1;
  // The automatic search sends during a tick; the receive count at that moment tells whether the
  // send came before that tick's receive.
  state.onSend = [&] {
    if (ticksAtFirstSend < 0) ticksAtFirstSend = state.receiveCalls;
  };

  Script script;
  script
      .Then([&] { return QtWindow(*window) != nullptr && QtWindow(*window)->isVisible(); },
            [&] {
              log = QtControlAs<QPlainTextEdit>(*window, ids::kLog);
              ASSERT_NE(log, nullptr);
              EXPECT_EQ(QtWindow(*window)->windowTitle(),
                        QStringLiteral("Dorvik VARKEL-26 Locator"));
              EXPECT_EQ(QApplication::focusWidget(), QtControl(*window, kIdOk));
              // Hooked to the text change itself, so the count is taken in the very tick that
              // completes the search. A script step is a separate look and might come some ticks
              // later.
              QObject::connect(log, &QPlainTextEdit::textChanged, [&] {
                if (ticksAtComplete < 0 && Contains(LogOf(*window), "Search Complete\r\n")) {
                  ticksAtComplete = state.receiveCalls;
                }
              });
            })
      .Then([&] { return ticksAtComplete >= 0; },
            [&] {
              const std::string text = LogOf(*window);
              EXPECT_TRUE(
                  text.starts_with("Using address 0.0.0.0, port 49152 to find remote boards.\r\n"
                                   "Response from 127.0.0.2: Bench board 2\r\n"));
              // No receive had happened when the first request went out.
              EXPECT_EQ(ticksAtFirstSend, 0) << "the first tick searches before it receives";
              EXPECT_EQ(ticksAtComplete, 50);
              EXPECT_EQ(window->Exchange().BoardTable().size(), 12u);
              EXPECT_TRUE(Contains(text,
                                   "Response from 127.0.0.13: Bench board 13\r\n"
                                   "    Mac addr: 00:90:e2:1a:2b:0d\r\n"
                                   "    Mask = 255:255:255: 0\r\n"));
              // The control and the log text differ only in their line ends, which Shown evens
              // out.
              EXPECT_EQ(log->toPlainText(), Shown(text));
              // Refreshing the text has to leave the caret and the view at the top, though new
              // lines are added at the bottom.
              EXPECT_EQ(log->textCursor().position(), 0);
              EXPECT_EQ(log->verticalScrollBar()->value(), 0);
              // Without this the scroll position of 0 would prove nothing, since a log that fits
              // cannot scroll.
              EXPECT_GT(log->verticalScrollBar()->maximum(), 0) << "the log should need scrolling";
              QtWindow(*window)->close();
            });
  Run(*window, script);

  ASSERT_FALSE(state.sent.empty());
  // The request carries the host name that the system services give.
  EXPECT_EQ(state.sent.front().bytes, EncodeIdentifyRequest("bench1"));
  EXPECT_EQ(state.sent.front().port, kBoardPort);
}

// Configure through the real selection and configuration dialogs, as a user
// would: choose the first board, change the last IP octet, OK.
TEST_F(LocatorDlgTest, ConfigureSendsTheEditedRecordThroughTheRealDialogs) {
  // Two boards, so that Configure has to ask which one is meant.
  QueueBoard(2, "First board");
  QueueBoard(3, "Second board");
  auto window = MakeWindow();

  Script script;
  script
      .Then([&] { return window->Exchange().BoardTable().size() == 2; },
            [&] { QTest::mouseClick(QtControl(*window, ids::kConfigure), Qt::LeftButton); })
      .Then(
          [&] {
            // Both conditions are needed: Qt has to show a modal widget, and the framework has to
            // run a dialog other than the main window, before its controls can be fetched.
            return ModalAbove(QtWindow(*window)) != nullptr &&
                   InnermostRunningDialog() != window.get();
          },
          [&] {
            CDialog* select = InnermostRunningDialog();
            auto* list = QtControlAs<QComboBox>(*select, select_board_ids::kBoardList);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 2);
            // An entry is made of the place in the list counted from 1, the MAC and the
            // description.
            EXPECT_EQ(list->itemText(0), QStringLiteral("#1 - 00:90:e2:1a:2b:02 - First board"));
            // The owner refuses input while the selection is open.
            EXPECT_FALSE(window->IsWindowEnabled());
            list->setCurrentIndex(0);
            QTest::mouseClick(QtControl(*select, kIdOk), Qt::LeftButton);
          })
      .Then(
          [&] {
            const CDialog* top = InnermostRunningDialog();
            // The selection dialog is not the main window either, so only the template tells that
            // the configuration dialog has taken its place.
            return top != nullptr && top != window.get() &&
                   top->Template() == FindDialogTemplate(kConfigureTemplate);
          },
          [&] {
            CDialog* configure = InnermostRunningDialog();
            auto* lastOctet = QtControlAs<QLineEdit>(*configure, configure_ids::kIpOctets[3]);
            ASSERT_NE(lastOctet, nullptr);
            // The last octet of the queued address 0xC0A80114: 0x14 is 20.
            EXPECT_EQ(lastOctet->text(), QStringLiteral("20"));
            // Selected first so that the typing replaces the 20 instead of adding to it.
            lastOctet->selectAll();
            QTest::keyClicks(lastOctet, QStringLiteral("77"));
            QTest::mouseClick(QtControl(*configure, kIdOk), Qt::LeftButton);
          })
      .Then([&] { return state.sent.size() == 2 && InnermostRunningDialog() == window.get(); },
            [&] { QtWindow(*window)->close(); });
  Run(*window, script);

  // The first datagram is the identify request of the automatic search, the second the
  // configuration.
  ASSERT_EQ(state.sent.size(), 2u);
  // Built independently of the dialogs: the same board with 0x4D, which is 77, as its last octet.
  BoardRecord expected = BoardWith(2, "First board", 0xC0A8014Du /* 192.168.1.77 */);
  // The MAC was not edited, so the request has to name the present one as the new one.
  expected.SetNewMac(expected.Mac());
  const auto request = EncodeConfigureRequest(expected);
  EXPECT_EQ(state.sent[1].bytes, std::vector<std::uint8_t>(request.begin(), request.end()));
  EXPECT_EQ(state.sent[1].bytes.size(), 27u);
  EXPECT_TRUE(state.sent[1].broadcastAllowed);
  // The Qt window is gone once DoModal has returned, though the CLocatorDlg object still exists.
  EXPECT_TRUE(QtWindow(*window) == nullptr);
}

TEST_F(LocatorDlgTest, ConfigureWithAnEmptyTableShowsTheNoBoardsMessage) {
  auto window = MakeWindow();
  // Answers the coming message box in advance, so that no real box waits for a key. Tests that
  // want the real box queue no answer.
  MessageBoxSeam::SetNextAnswer(kIdOk);
  Script script;
  script
      .Then([&] { return window->Exchange().AutoSearchDone(); },
            [&] { QTest::mouseClick(QtControl(*window, ids::kConfigure), Qt::LeftButton); })
      .Then([&] { return !MessageBoxSeam::Shown().empty(); }, [&] { QtWindow(*window)->close(); });
  Run(*window, script);

  ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
  const ShownMessageBox& box = MessageBoxSeam::Shown().front();
  EXPECT_EQ(box.text, QStringLiteral("No boards found.\r\nUse search to find boards first"));
  EXPECT_EQ(box.icon, MessageIcon::Exclamation);
  EXPECT_EQ(box.caption, AppTitle());
  // The window closes only after the automatic search, so one datagram is accounted for and
  // Configure added none.
  EXPECT_EQ(state.sent.size(), 1u) << "only the identify request";
}

// While a box or dialog opened from the window is showing, the ticks go on
// and replies keep being logged; the window refuses input meanwhile but its
// controls keep their look, so that the log is seen growing.
struct OpenedFromWindow {
  // Also the last part of the test's name, so only letters, digits and underscores may be used.
  const char* name;
  std::function<void(CLocatorDlg&)> open;
  // Recognises the box or dialog once it is up.
  std::function<bool(QWidget& modal)> isUp;
  // Prints the name, as the callables in the row have no readable form.
  friend void PrintTo(const OpenedFromWindow& row, std::ostream* out) { *out << row.name; }
};

// Joins the window fixture with a row of the table, so that one test body serves the About box,
// the help box and the configuration dialog.
class TicksGoOnTest : public LocatorDlgTest,
                      public ::testing::WithParamInterface<OpenedFromWindow> {};

TEST_P(TicksGoOnTest, RepliesAreLoggedWhileItIsOpen) {
  // One board is in the table beforehand, so that Configure opens its dialog and not the box about
  // missing boards.
  QueueBoard(2, "Board before");
  auto window = MakeWindow();
  QWidget* modal = nullptr;
  int receivesWhenOpened = 0;

  Script script;
  script
      .Then([&] { return window->Exchange().BoardTable().size() == 1; },
            [&] { GetParam().open(*window); })
      .Then(
          [&] {
            modal = ModalAbove(QtWindow(*window));
            // A modal widget may exist before it is shown or filled, so visibility and the row's
            // own sign are both awaited.
            return modal != nullptr && modal->isVisible() && GetParam().isUp(*modal);
          },
          [&] {
            EXPECT_FALSE(window->IsWindowEnabled());
            for (const int id : {ids::kLog, ids::kSearch, ids::kConfigure, ids::kHelp, kIdOk}) {
              // In Qt a disabled window makes its children report disabled too, so this fails if
              // the owner is blocked by plainly disabling the Qt window.
              EXPECT_TRUE(QtControl(*window, id)->isEnabled()) << "drawn disabled: " << id;
            }
            // Search is tried by mouse and by its Alt letter, two separate ways in, and neither
            // may send a datagram.
            const std::size_t sentBefore = state.sent.size();
            QTest::mouseClick(QtControl(*window, ids::kSearch), Qt::LeftButton);
            QTest::keyClick(QtControl(*window, ids::kSearch), Qt::Key_S, Qt::AltModifier);
            EXPECT_EQ(state.sent.size(), sentBefore) << "Search ran while the window waited";
            EXPECT_TRUE(ModalAbove(QtWindow(*window)) == modal);
            receivesWhenOpened = state.receiveCalls;
            // Queued only now, so that its line in the log can have been written only while the
            // box is open.
            QueueBoard(3, "Board while open");
          })
      .Then(
          [&] { return Contains(LogOf(*window), "Response from 127.0.0.3: Board while open\r\n"); },
          [&] {
            auto* log = QtControlAs<QPlainTextEdit>(*window, ids::kLog);
            // Checks the control as well as the log text: the refresh has to reach the screen
            // behind the box.
            EXPECT_EQ(log->toPlainText(), Shown(LogOf(*window)));
            EXPECT_TRUE(ModalAbove(QtWindow(*window)) == modal) << "still open";
          })
      .Then([&] { return state.receiveCalls > receivesWhenOpened + 5; },
            [&] { QTest::keyClick(modal, Qt::Key_Escape); })
      .Then([&] { return ModalAbove(QtWindow(*window)) == nullptr && window->IsWindowEnabled(); },
            [&] { QtWindow(*window)->close(); });
  Run(*window, script);
  // The board before and the board that answered while the box was open are both kept.
  EXPECT_EQ(window->Exchange().BoardTable().size(), 2u);
}

// Compares whole label texts, so it recognises the About box by its version line.
bool HasLabel(QWidget& modal, const QString& text) {
  for (const QLabel* label : modal.findChildren<QLabel*>()) {
    if (label->text() == text) return true;
  }
  return false;
}

// The three rows open their box in different ways: a system command, the Help button and the
// Configure button. Help is recognised by the recorded message box, the other two by what the
// widget shows.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TicksGoOnTest,
    ::testing::Values(
        OpenedFromWindow{
            "About", [](CLocatorDlg& w) { w.OnSysCommand(kAboutCommand); },
            [](QWidget& m) { return HasLabel(m, QStringLiteral("Pelinor Version 2.01")); }},
        OpenedFromWindow{
            "Help",
            [](CLocatorDlg& w) { QTest::mouseClick(QtControl(w, ids::kHelp), Qt::LeftButton); },
            [](QWidget&) { return !MessageBoxSeam::Shown().empty(); }},
        OpenedFromWindow{"Configure",
                         [](CLocatorDlg& w) {
                           QTest::mouseClick(QtControl(w, ids::kConfigure), Qt::LeftButton);
                         },
                         [](QWidget& m) {
                           return m.windowTitle() ==
                                  QStringLiteral("Configure VARKEL-26 IP Parameters");
                         }}),
    [](const auto& row) { return std::string(row.param.name); });

// After a box or dialog the focus is back on the control that had it, so
// that Enter does again what that button does instead of pressing Exit. The
// boxes are the real ones, with the window waiting for them.
struct FocusKept {
  // Names the case in the test list.
  const char* name;
  int boards;              // in the table before the button is pressed
  int buttonId;            // focused and pressed with Space, later with Enter
  const char* modalTitle;  // of the dialog or box it opens, "" for the caption
  friend void PrintTo(const FocusKept& row, std::ostream* out) { *out << row.name; }
};

// Each row goes through two rounds: opened with Space and closed with Escape, then opened again
// with Enter.
class FocusKeptTest : public LocatorDlgTest, public ::testing::WithParamInterface<FocusKept> {};

TEST_P(FocusKeptTest, FocusComesBackAndEnterPressesThatButtonAgain) {
  for (int i = 0; i < GetParam().boards; ++i) {
    // Boards are numbered from 2, so a row with two boards queues 2 and 3.
    QueueBoard(static_cast<std::uint8_t>(2 + i), "Board " + std::to_string(i));
  }
  auto window = MakeWindow();
  QWidget* button = nullptr;
  // Message boxes carry the program's title, which a row marks by an empty string.
  const QString title =
      *GetParam().modalTitle != 0 ? QString::fromUtf8(GetParam().modalTitle) : QtText(AppTitle());
  int opened = 0;
  auto modalIsUp = [&] {
    QWidget* modal = ModalAbove(QtWindow(*window));
    // Being visible is not enough: a key press reaches the right widget only once the window is
    // active.
    return modal != nullptr && modal->isVisible() && modal->isActiveWindow() &&
           modal->windowTitle() == title;
  };
  auto closeModal = [&] {
    ++opened;
    QWidget* modal = ModalAbove(QtWindow(*window));
    // Falls back to the box itself when none of its children has the focus.
    QWidget* focus = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    QTest::keyClick(focus, Qt::Key_Escape);
  };
  auto backInWindow = [&] {
    // Waiting for activation matters here, because Qt reports no focus widget while none of the
    // program's windows is active.
    return ModalAbove(QtWindow(*window)) == nullptr && QtWindow(*window)->isActiveWindow();
  };

  Script script;
  script
      .Then(
          [&] {
            // A search that has started says nothing about replies, and with no boards expected
            // the table matches from the first moment, so both are awaited.
            return window->Exchange().AutoSearchDone() &&
                   window->Exchange().BoardTable().size() ==
                       static_cast<std::size_t>(GetParam().boards);
          },
          [&] {
            button = QtControl(*window, GetParam().buttonId);
            // Space presses the button that has the focus, and this is the focus that has to come
            // back later.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
          })
      .Then(modalIsUp, closeModal)
      .Then(backInWindow,
            [&] {
              EXPECT_EQ(QApplication::focusWidget(), button);
              // Sent to whatever has the focus, not to the button by name. Had the focus been
              // lost, Enter would press Exit and the second box would not open.
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            })
      .Then(modalIsUp, closeModal)
      .Then(backInWindow, [&] {
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_TRUE(QtWindow(*window)->isVisible());
        QtWindow(*window)->close();
      });
  // Closing the window gives kIdCancel. kIdOk would mean that an Enter had pressed Exit.
  EXPECT_EQ(Run(*window, script), kIdCancel);
  // Once after Space and once after Enter.
  EXPECT_EQ(opened, 2);
}

// The number of boards decides what Configure opens: with none a message box, with one the
// configuration dialog directly, with two the selection first.
INSTANTIATE_TEST_SUITE_P(Boxes, FocusKeptTest,
                         ::testing::Values(FocusKept{"Selection", 2, ids::kConfigure,
                                                     "Select an VARKEL-26"},
                                           FocusKept{"ConfigurationDialog", 1, ids::kConfigure,
                                                     "Configure VARKEL-26 IP Parameters"},
                                           FocusKept{"NoBoardsBox", 0, ids::kConfigure, ""},
                                           FocusKept{"HelpBox", 0, ids::kHelp, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LocatorDlgTest, HelpShowsTheHelpTextWithTheQuestionIconFromTheButtonAndF1) {
  auto window = MakeWindow();
  // Two answers, one for the button's box and one for the box of F1.
  MessageBoxSeam::SetNextAnswer(kIdOk);
  MessageBoxSeam::SetNextAnswer(kIdOk);
  Script script;
  script
      .Then([&] { return QtWindow(*window) != nullptr && QtWindow(*window)->isVisible(); },
            [&] { QTest::mouseClick(QtControl(*window, ids::kHelp), Qt::LeftButton); })
      .Then([&] { return MessageBoxSeam::Shown().size() == 1; },
            [&] { QTest::keyClick(QtWindow(*window), Qt::Key_F1); })
      .Then([&] { return MessageBoxSeam::Shown().size() == 2; },
            [&] { QtWindow(*window)->close(); });
  Run(*window, script);

  for (const ShownMessageBox& box : MessageBoxSeam::Shown()) {
    EXPECT_EQ(box.text, LoadStringResource(kHelpString));
    // The comparison above would also hold if both texts were empty; the fixed beginning rules
    // that out.
    EXPECT_TRUE(box.text.starts_with("This utility is used to configure the VARKEL-26."));
    EXPECT_EQ(box.icon, MessageIcon::Question);
    EXPECT_EQ(box.caption, AppTitle());
  }
}

// Typed text stays until the next refresh replaces it with the log; Enter in
// the log presses Exit, whose save pass copies the control's text back.
TEST_F(LocatorDlgTest, TypedTextLastsUntilTheNextRefreshAndEnterInTheLogExits) {
  auto window = MakeWindow();
  QPlainTextEdit* log = nullptr;
  Script script;
  script
      .Then([&] { return Contains(LogOf(*window), "Using address"); },
            [&] {
              log = QtControlAs<QPlainTextEdit>(*window, ids::kLog);
              log->setFocus();
              // The caret starts at the top of the log, so it is moved to put the typed text at
              // the end.
              log->moveCursor(QTextCursor::End);
              QTest::keyClicks(log, QStringLiteral("typed"));
            })
      .Then([&] { return state.receiveCalls > 10; },
            [&] {
              // More than ten ticks have passed without a reply, so ticks by themselves do not
              // rewrite the control.
              EXPECT_TRUE(log->toPlainText().endsWith(QStringLiteral("typed")));
              EXPECT_FALSE(Contains(LogOf(*window), "typed"))
                  << "typing never reaches the log text";
              // A new reply changes the log and so forces the refresh that throws the typing away.
              QueueBoard(4, "Board after typing");
            })
      .Then([&] { return window->Exchange().BoardTable().size() == 1; },
            [&] {
              EXPECT_EQ(log->toPlainText(), Shown(LogOf(*window)));
              // The refresh has moved the caret back to the top, hence the second move to the end
              // below.
              EXPECT_EQ(log->textCursor().position(), 0);
              log->setFocus();
              log->moveCursor(QTextCursor::End);
              QTest::keyClicks(log, QStringLiteral("kept"));
              // Closes the window at once, so no refresh comes between the typing and the save
              // pass.
              QTest::keyClick(log, Qt::Key_Return);
            });
  const int result = Run(*window, script);

  // kIdOk is the result of Exit; leaving by Escape or the close box would give kIdCancel.
  EXPECT_EQ(result, kIdOk);
  const std::string text = LogOf(*window);
  // The control separates lines by a bare \n, yet the log read back has \r\n before the typed
  // word, so the line ends are restored on the way.
  EXPECT_TRUE(text.ends_with("    Mask = 255:255:255: 0\r\nkept")) << text;
}

// A way to close the window and the DoModal result it has to give.
struct CloseWay {
  const char* name;
  std::function<void(CLocatorDlg&)> close;
  // kIdOk for the ways that press Exit, kIdCancel for those that dismiss the window.
  int result;
  friend void PrintTo(const CloseWay& row, std::ostream* out) { *out << row.name; }
};

// Runs the same check for each way of closing, so a new way needs only a row.
class CloseTest : public LocatorDlgTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, ClosesAtOnceWithoutAQuestion) {
  auto window = MakeWindow();
  Script script;
  // Waits for the automatic search, so the window is closed while it is at work and not before its
  // first tick.
  script.Then([&] { return window->Exchange().AutoSearchDone(); },
              [&] { GetParam().close(*window); });
  EXPECT_EQ(Run(*window, script), GetParam().result);
  // A question before closing would have been recorded here.
  EXPECT_TRUE(MessageBoxSeam::Shown().empty());
  EXPECT_EQ(QtWindow(*window), nullptr);
}

// Enter and Space go to the focused widget and so rely on the starting focus being on Exit; the
// mouse and Alt+E name Exit themselves.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(
        CloseWay{"ExitButton",
                 [](CLocatorDlg& w) { QTest::mouseClick(QtControl(w, kIdOk), Qt::LeftButton); },
                 kIdOk},
        // Right after start the focus is on Exit.
        CloseWay{"EnterOnStart",
                 [](CLocatorDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
                 kIdOk},
        CloseWay{"SpaceOnStart",
                 [](CLocatorDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); },
                 kIdOk},
        CloseWay{"Escape",
                 [](CLocatorDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
                 kIdCancel},
        CloseWay{"CloseBox", [](CLocatorDlg& w) { QtWindow(w)->close(); }, kIdCancel},
        CloseWay{"WindowMenuClose", [](CLocatorDlg& w) { w.OnSysCommand(kScClose); }, kIdCancel},
        CloseWay{"AltEFromTheLog",
                 [](CLocatorDlg& w) {
                   QWidget* log = QtControl(w, ids::kLog);
                   // Puts the focus on the text control, which would otherwise be free to take the
                   // key as typing.
                   log->setFocus();
                   QTest::keyClick(log, Qt::Key_E, Qt::AltModifier);
                 },
                 kIdOk}),
    [](const auto& row) { return std::string(row.param.name); });

// Alt with a button's underlined letter presses it, even from the log, which
// takes plain letters as typing.
struct Mnemonic {
  // Names the button, and with it the test case.
  const char* name;
  // The letter to press together with Alt.
  Qt::Key key;
  // True once the button's command has run.
  std::function<bool(const FakeEndpoint::State&)> ran;
  friend void PrintTo(const Mnemonic& row, std::ostream* out) { *out << row.name; }
};

// One row per button; Exit's letter is covered among the ways of closing, as it ends the window.
class MnemonicTest : public LocatorDlgTest, public ::testing::WithParamInterface<Mnemonic> {};

TEST_P(MnemonicTest, AltWithTheUnderlinedLetterPressesTheButton) {
  auto window = MakeWindow();
  // Used by the box of Configure or Help; Search opens none and leaves it unused.
  MessageBoxSeam::SetNextAnswer(kIdOk);
  QPlainTextEdit* log = nullptr;
  Script script;
  script
      .Then([&] { return window->Exchange().AutoSearchDone(); },
            [&] {
              log = QtControlAs<QPlainTextEdit>(*window, ids::kLog);
              log->setFocus();
              // Delivered to the log and not to the button, so the window has to turn it into a
              // press.
              QTest::keyClick(log, GetParam().key, Qt::AltModifier);
            })
      .Then([&] { return GetParam().ran(state); },
            [&] {
              // A typed letter would make the control differ from the log text.
              EXPECT_EQ(log->toPlainText(), Shown(LogOf(*window))) << "the letter was not typed";
              QtWindow(*window)->close();
            });
  Run(*window, script);
}

// Search is seen by a second datagram, after that of the automatic search. Configure and Help are
// told apart by the text of their box; no board has been queued, so Configure reports that.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MnemonicTest,
    ::testing::Values(Mnemonic{"Search", Qt::Key_S,
                               [](const FakeEndpoint::State& s) { return s.sent.size() == 2; }},
                      Mnemonic{"Configure", Qt::Key_C,
                               [](const FakeEndpoint::State&) {
                                 // Checked first, because front() on an empty list is undefined
                                 // and the condition is polled before the box appears.
                                 return !MessageBoxSeam::Shown().empty() &&
                                        MessageBoxSeam::Shown().front().text.starts_with(
                                            "No boards found.");
                               }},
                      Mnemonic{"Help", Qt::Key_H,
                               [](const FakeEndpoint::State&) {
                                 return !MessageBoxSeam::Shown().empty() &&
                                        MessageBoxSeam::Shown().front().text ==
                                            LoadStringResource(kHelpString);
                               }}),
    [](const auto& row) { return std::string(row.param.name); });

// The About item: the window menu ends with a separator and the item; Alt+Space
// then A opens the About box, and so does the item reached by a right click
// on the window's free area.
TEST_F(LocatorDlgTest, WindowMenuOpensTheAboutBox) {
  auto window = MakeWindow();
  int aboutBoxes = 0;
  auto aboutIsUp = [&] {
    QWidget* modal = ModalAbove(QtWindow(*window));
    return modal != nullptr && modal->isVisible() &&
           modal->windowTitle() == QStringLiteral("About Pelinor");
  };
  // A popup is not a modal dialog, so it is looked for separately from the About box.
  auto menuIsUp = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; };
  auto closeAbout = [&] {
    QWidget* about = ModalAbove(QtWindow(*window));
    EXPECT_TRUE(HasLabel(*about, QStringLiteral("Pelinor Version 2.01")));
    // Counts the boxes really seen, so that both ways to the item are shown to work.
    ++aboutBoxes;
    QTest::keyClick(about, Qt::Key_Return);
  };
  auto aboutClosed = [&] { return ModalAbove(QtWindow(*window)) == nullptr; };

  Script script;
  script
      .Then([&] { return QtWindow(*window) != nullptr && QtWindow(*window)->isVisible(); },
            [&] {
              const QList<QAction*> items = QtWindowMenu(*window)->Menu().actions();
              // Stops the test before the index size - 2 can fall below zero.
              ASSERT_GE(items.size(), 2);
              EXPECT_TRUE(items[items.size() - 2]->isSeparator());
              EXPECT_EQ(items.back()->text(), QStringLiteral("&About Pelinor..."));
              QTest::keyClick(QtWindow(*window), Qt::Key_Space, Qt::AltModifier);
            })
      .Then(menuIsUp, [&] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A); })
      .Then(aboutIsUp, closeAbout)
      .Then(aboutClosed,
            [&] {
              // Left of the buttons and below the static text: free area.
              const QPoint free(2, QtControl(*window, ids::kSearch)->geometry().center().y());
              // The event carries the place twice, in the window's own coordinates and on the
              // screen.
              QContextMenuEvent click(QContextMenuEvent::Mouse, free,
                                      QtWindow(*window)->mapToGlobal(free));
              QApplication::sendEvent(QtWindow(*window), &click);
            })
      .Then(menuIsUp,
            [&] {
              QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              // Chooses the last entry, the same About item that was checked above, here without
              // its letter.
              menu->setActiveAction(menu->actions().back());
              QTest::keyClick(menu, Qt::Key_Return);
            })
      .Then(aboutIsUp, closeAbout)
      .Then(aboutClosed, [&] {
        // A right click on a button is not on the free area.
        QWidget* search = QtControl(*window, ids::kSearch);
        const QPoint onButton = search->geometry().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, onButton,
                                QtWindow(*window)->mapToGlobal(onButton));
        QApplication::sendEvent(QtWindow(*window), &click);
        // sendEvent delivers the event before it returns, so a menu would already be up and no
        // waiting is needed.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QtWindow(*window)->close();
      });
  Run(*window, script);
  EXPECT_EQ(aboutBoxes, 2);
}

// A clock whose Sleep really waits: a send retried while the socket would
// block holds the window, as it does with the real one.
class WaitingSystem final : public SystemServices {
 public:
  // The same name as in the identify request expected elsewhere, so the search can go out.
  std::optional<std::string> HostName() override { return std::string("bench1"); }
  // qSleep handles no events, so timers cannot fire meanwhile; a wait that ran the event loop
  // would let the ticks through.
  void Sleep(int milliseconds) override { QTest::qSleep(milliseconds); }
};

// After the window was held for 400 ms the ticks go on at their pace: no
// burst of the twenty that were missed.
TEST_F(LocatorDlgTest, TicksDoNotPileUpAfterTheWindowWasHeld) {
  // Has to outlive the window, which keeps a pointer to it.
  WaitingSystem waiting;
  // Four refusals with a wait of 100 ms after each make up the 400 ms.
  state.sendFailures = {SocketError::WouldBlock, SocketError::WouldBlock, SocketError::WouldBlock,
                        SocketError::WouldBlock};
  // Made by hand, since MakeWindow would pass the fixture's own system. At 20 ms a tick, 400 ms
  // are worth twenty ticks.
  auto window = std::make_unique<CLocatorDlg>(
      LocatorParts{std::make_unique<FakeEndpoint>(state), &waiting, 20});
  app.m_pMainWnd = window.get();
  QElapsedTimer clock;
  int ticksAfter600Ms = 0;
  Script script;
  script.Then([&] { return clock.elapsed() >= 600; },
              [&] {
                // Read before closing, at 600 ms or a little later, so the window has had about
                // 200 ms of ordinary running.
                ticksAfter600Ms = state.receiveCalls;
                QtWindow(*window)->close();
              });
  // Started before the window runs, so the time held in the first tick is included.
  clock.start();
  Run(*window, script);
  // Refused attempts are recorded as sent too, which makes 4 + 1.
  EXPECT_EQ(state.sent.size(), 5u) << "four refused sends, then the one that went";
  // The ticks have to resume after the wait; the bound is low to allow for a slow machine.
  EXPECT_GE(ticksAfter600Ms, 2);
  // About ten at 20 ms in the 200 ms left; a burst would make it thirty.
  EXPECT_LE(ticksAfter600Ms, 18);
}

TEST_F(LocatorDlgTest, LogScrollsSidewaysWithoutWrappingAndTheWindowHasAFixedSize) {
  const std::string wide(300, 'w');
  QueueBoard(2, wide.substr(0, 79));
  auto window = MakeWindow();
  Script script;
  script.Then([&] { return window->Exchange().BoardTable().size() == 1; },
              [&] {
                auto* log = QtControlAs<QPlainTextEdit>(*window, ids::kLog);
                EXPECT_EQ(log->lineWrapMode(), QPlainTextEdit::NoWrap);
                // The bar stays hidden even for long lines, so they are reached by moving the
                // caret.
                EXPECT_EQ(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                EXPECT_FALSE(log->isReadOnly());
                // A block is one line of text and lineCount counts the rows it is laid out in, so
                // the two are equal only without wrapping.
                EXPECT_EQ(log->document()->lineCount(), log->document()->blockCount())
                    << "no wrapped lines";
                QDialog* w = QtWindow(*window);
                // Equal limits leave no room for resizing.
                EXPECT_EQ(w->minimumSize(), w->maximumSize());
                w->close();
              });
  Run(*window, script);
}

TEST_F(LocatorDlgTest, WindowIconIsTheProgramsIconInBothSizes) {
  auto window = MakeWindow();
  // Asks which pictures the icon holds, not what it could be scaled to.
  const QList<QSize> sizes = QtIcon(window->MainIcon()).availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  Script script;
  script.Then([&] { return QtWindow(*window) != nullptr && QtWindow(*window)->isVisible(); },
              [&] {
                // Equal cache keys mean the very same icon, not merely one that looks alike.
                EXPECT_EQ(QtWindow(*window)->windowIcon().cacheKey(),
                          QtIcon(window->MainIcon()).cacheKey());
                const Qt::WindowFlags flags = QtWindow(*window)->windowFlags();
                // A window of fixed dialog size offers neither button.
                EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
                EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
                QtWindow(*window)->close();
              });
  Run(*window, script);
}

}  // namespace
}  // namespace pelinor
