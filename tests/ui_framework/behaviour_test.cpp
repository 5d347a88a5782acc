// The framework's behaviour as a user meets it, written once against the
// face and a driver, and run on each backend: Qt on Linux, the dialog
// manager under Wine.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui_driver.h"
#include "ui/framework/control_builder.h"
#include "ui/framework/dialog.h"
#include "ui/framework/log_edit.h"
#include "ui/framework/message_box.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::Driver;
using testing::Steps;
using K = ControlKind;
namespace S = control_style;

constexpr int kOctet = 20;
constexpr int kName = 21;
constexpr int kOpenChild = 30;
constexpr int kLog = 40;
constexpr int kTimer = 7;
constexpr int kWaitMs = 10000;

// clang-format off
constexpr ControlTemplate kFormControls[] = {
    Control(K::PushButton, kIdOk, "OK", 10, 10, 50, 14, S::kDefault | S::kTabStop),
    Control(K::PushButton, kIdCancel, "Cancel", 70, 10, 50, 14, S::kTabStop),
    Control(K::Edit, kOctet, {}, 10, 30, 40, 12, S::kNumber | S::kTabStop),
    Control(K::Edit, kName, {}, 60, 30, 60, 12, S::kTabStop),
    Control(K::PushButton, kOpenChild, "Child", 130, 10, 50, 14, S::kTabStop),
};
// clang-format on
constexpr DialogTemplate kFormTemplate{
    .caption = "Form", .width = 200, .height = 60, .controls = kFormControls};
constexpr int kNotes = 22;
constexpr ControlTemplate kKeysControls[] = {
    kFormControls[0],
    kFormControls[1],
    kFormControls[2],
    kFormControls[3],
    Control(K::Edit, kNotes, {}, 10, 45, 110, 30,
            S::kMultiLine | S::kAutoVScroll | S::kVScroll | S::kTabStop),
};
constexpr DialogTemplate kKeysTemplate{
    .caption = "Keys", .width = 200, .height = 80, .controls = kKeysControls};
constexpr DialogTemplate kMainTemplate{
    .caption = "Main", .width = 260, .height = 120, .controls = kFormControls};

class FormDlg : public CDialog {
 public:
  explicit FormDlg(const DialogTemplate* t = &kFormTemplate) : CDialog(t) {}

  std::int32_t octet = 7;
  std::string name = "board";
  int ticks = 0;
  std::function<void()> onChild;

  void OnChild() {
    if (onChild) onChild();
  }

 protected:
  const MessageMap* GetMessageMap() const override {
    static constexpr ClickHandler kHandlers[] = {OnClicked<&FormDlg::OnChild>(kOpenChild)};
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kHandlers};
    return &kMap;
  }
  void DoDataExchange(CDataExchange& dx) override {
    DDX_Text(dx, kOctet, octet);
    DDV_MinMaxInt(dx, octet, 0, 255);
    DDX_Text(dx, kName, name);
  }
  void OnTimer(int id) override {
    if (id == kTimer) ++ticks;
  }
};

class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxSeam::Reset(); }
  void TearDown() override {
    Driver().RunUntil([] { return Driver().OpenWindows().empty(); }, 2000);
    EXPECT_TRUE(Driver().OpenWindows().empty()) << "a window was left open";
    MessageBoxSeam::Reset();
  }

  static bool IsActive(const CDialog& dialog) {
    return dialog.Window() != nullptr && Driver().ActiveWindow() == dialog.Window();
  }
  // A window other than these is active: a message box came up.
  static bool BoxIsUp(const CDialog& dialog) {
    const WindowHandle active = Driver().ActiveWindow();
    return active != nullptr && active != dialog.Window() && MessageBoxSeam::Shown().size() > 0;
  }
};

// The load pass fills the edits; a failed save pass shows its message in a
// real box (caption the application title, exclamation icon, owned by the
// dialog), and when the box is closed the failing edit has the focus with its
// text selected; a good save pass ends the run with the values read.
TEST_F(BehaviourTest, DataExchangeAndItsMessages) {
  FormDlg form;
  Steps steps;
  std::string loadedOctet, loadedName;
  std::vector<std::string> boxCaptions;
  bool focusBackOnOctet = false, octetSelected = false, stillOpenAfterBox = false;
  steps
      .Then([&] { return IsActive(form); },
            [&] {
              loadedOctet = form.GetControlText(kOctet);
              loadedName = form.GetControlText(kName);
              Driver().TypeText(form.GetDlgItem(kOctet), "");
              Driver().Click(form.GetDlgItem(kIdOk));
            })
      .Then([&] { return BoxIsUp(form); },
            [&] {
              boxCaptions.push_back(Driver().Caption(Driver().ActiveWindow()));
              Driver().PressEnter();
            })
      .Then([&] { return IsActive(form) && MessageBoxSeam::Shown().size() == 1; },
            [&] {
              stillOpenAfterBox = form.Window() != nullptr;
              focusBackOnOctet = Driver().FocusedControl() == form.GetDlgItem(kOctet);
              octetSelected = Driver().WholeTextSelected(form.GetDlgItem(kOctet));
              Driver().TypeText(form.GetDlgItem(kOctet), "300");
              Driver().Click(form.GetDlgItem(kIdOk));
            })
      .Then([&] { return BoxIsUp(form) && MessageBoxSeam::Shown().size() == 2; },
            [&] {
              boxCaptions.push_back(Driver().Caption(Driver().ActiveWindow()));
              Driver().PressEnter();
            })
      .Then([&] { return IsActive(form) && MessageBoxSeam::Shown().size() == 2; },
            [&] {
              Driver().TypeText(form.GetDlgItem(kOctet), "42");
              Driver().TypeText(form.GetDlgItem(kName), "renamed");
              Driver().Click(form.GetDlgItem(kIdOk));
            });
  steps.Start();
  const int result = form.DoModal();

  EXPECT_TRUE(steps.Finished()) << "stuck before step " << steps.Position();
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(loadedOctet, "7");
  EXPECT_EQ(loadedName, "board");
  EXPECT_TRUE(stillOpenAfterBox);
  EXPECT_TRUE(focusBackOnOctet) << "the failing edit gets the focus after the box";
  EXPECT_TRUE(octetSelected) << "and its whole text selected";
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 2u);
  const std::string title = AppTitle();
  EXPECT_FALSE(title.empty());
  const std::pair<const char*, std::size_t> messages[] = {
      {"Please enter an integer.", 0}, {"Please enter an integer between 0 and 255.", 1}};
  for (const auto& [text, i] : messages) {
    const ShownMessageBox& box = MessageBoxSeam::Shown()[i];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, title);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.owner, nullptr) << "its owner, the dialog's window, is gone now";
    ASSERT_LT(i, boxCaptions.size());
    EXPECT_EQ(boxCaptions[i], title) << "the box on the screen";
  }
  EXPECT_EQ(form.octet, 42);
  EXPECT_EQ(form.name, "renamed");
}

// A dialog made without an owner is owned by the main window: it opens
// centred over it and the main window is disabled while it runs, while the
// main window's timer keeps ticking inside the dialog's modal run and inside
// a message box's run nested in it, the box owned by the dialog, which waits
// disabled; afterwards the main window is enabled and its focused control
// has the focus again.
TEST_F(BehaviourTest, NestedModalRunsOwnersAndTicks) {
  CWinApp app;
  FormDlg main(&kMainTemplate);
  ASSERT_TRUE(main.Create());
  app.m_pMainWnd = &main;
  ASSERT_TRUE(main.SetTimer(kTimer, 20));
  ASSERT_TRUE(Driver().RunUntil([&] { return IsActive(main); }, kWaitMs));

  FormDlg child;
  bool mainEnabledDuring = true, centred = false;
  bool boxOwnedByChild = false, childEnabledUnderBox = true, mainEnabledUnderBox = true;
  int ticksInChild = 0, ticksInBox = 0;
  int childResult = 0;
  main.onChild = [&] {
    Steps steps;
    steps
        .Then([&] { return IsActive(child); },
              [&] {
                mainEnabledDuring = main.IsWindowEnabled();
                const testing::WindowFrame outer = Driver().Frame(main.Window());
                const testing::WindowFrame inner = Driver().Frame(child.Window());
                centred = std::abs(outer.CentreX() - inner.CentreX()) <= 2 &&
                          std::abs(outer.CentreY() - inner.CentreY()) <= 2;
                ticksInChild = main.ticks;
              })
        .Then([&] { return main.ticks >= ticksInChild + 3; },
              [&] {
                ticksInChild = main.ticks;
                AfxMessageBox("nested", kMbIconQuestion);
              })
        .Then([&] { return BoxIsUp(child); },
              [&] {
                ticksInBox = main.ticks;
                boxOwnedByChild = MessageBoxSeam::Shown()[0].owner == child.Window();
                childEnabledUnderBox = child.IsWindowEnabled();
                mainEnabledUnderBox = main.IsWindowEnabled();
              })
        .Then([&] { return main.ticks >= ticksInBox + 3; },
              [&] {
                ticksInBox = main.ticks;
                Driver().PressEnter();
              })
        .Then([&] { return IsActive(child); }, [&] { child.EndDialog(kIdCancel); });
    steps.Start();
    childResult = child.DoModal();
    EXPECT_TRUE(steps.Finished()) << "stuck before step " << steps.Position();
  };
  const int ticksBefore = main.ticks;
  Driver().Click(main.GetDlgItem(kOpenChild));
  ASSERT_TRUE(Driver().RunUntil([&] { return childResult != 0; }, kWaitMs));
  ASSERT_TRUE(Driver().RunUntil([&] { return IsActive(main); }, kWaitMs));

  EXPECT_EQ(childResult, kIdCancel);
  EXPECT_FALSE(mainEnabledDuring) << "the owner is disabled while its dialog runs";
  EXPECT_TRUE(centred) << "the dialog opens centred over its owner";
  EXPECT_GT(ticksInChild, ticksBefore) << "ticks go on inside the dialog's run";
  EXPECT_GT(ticksInBox, ticksInChild) << "and inside the box's run nested in it";
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxSeam::Shown()[0].icon, MessageIcon::Question);
  EXPECT_TRUE(boxOwnedByChild) << "a box is owned by the innermost running dialog";
  EXPECT_FALSE(childEnabledUnderBox) << "which is disabled while the box is open";
  EXPECT_FALSE(mainEnabledUnderBox) << "and the main window stays disabled";
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(Driver().FocusedControl(), main.GetDlgItem(kOpenChild))
      << "the owner's focused control has the focus again";
  main.DestroyWindow();
  app.m_pMainWnd = nullptr;
}

// The dialog manager's keys: Enter in an edit, the number-only one and the
// multi-line one that wants no Return alike, presses the default button; Esc
// cancels.
TEST_F(BehaviourTest, EnterPressesTheDefaultButtonAndEscCancels) {
  struct Case {
    const char* name;
    int focus;
    bool escape;
    int result;
  };
  const Case cases[] = {
      {"Enter in a number edit", kOctet, false, kIdOk},
      {"Enter in a multi-line edit", kNotes, false, kIdOk},
      {"Esc", kName, true, kIdCancel},
  };
  for (const Case& c : cases) {
    FormDlg form(&kKeysTemplate);
    Steps steps;
    steps.Then([&] { return IsActive(form); },
               [&] {
                 Driver().Focus(form.GetDlgItem(c.focus));
                 if (c.escape) {
                   Driver().PressEscape();
                 } else {
                   Driver().PressEnter();
                 }
               });
    steps.Start();
    EXPECT_EQ(form.DoModal(), c.result) << c.name;
    EXPECT_TRUE(steps.Finished()) << c.name;
  }
}

// A window without an owner opens centred on the screen.
TEST_F(BehaviourTest, AWindowWithoutOwnerOpensCentredOnTheScreen) {
  FormDlg form;
  testing::WindowFrame frame, screen;
  Steps steps;
  steps.Then([&] { return IsActive(form); },
             [&] {
               frame = Driver().Frame(form.Window());
               screen = Driver().WorkArea();
               form.EndDialog(kIdCancel);
             });
  steps.Start();
  EXPECT_EQ(form.DoModal(), kIdCancel);
  EXPECT_TRUE(steps.Finished());
  EXPECT_LE(std::abs(frame.CentreX() - screen.CentreX()), 2);
  EXPECT_LE(std::abs(frame.CentreY() - screen.CentreY()), 2);
}

constexpr ControlTemplate kLogControls[] = {
    Control(K::Edit, kLog, {}, 5, 5, 190, 60,
            S::kMultiLine | S::kAutoHScroll | S::kAutoVScroll | S::kVScroll | S::kTabStop),
};
constexpr DialogTemplate kLogTemplate{
    .caption = "Log", .width = 200, .height = 70, .controls = kLogControls};

class LogDlg : public CDialog {
 public:
  LogDlg() : CDialog(&kLogTemplate) {}
  CLogEdit log;

 protected:
  void DoDataExchange(CDataExchange& dx) override { DDX_Control(dx, kLog, log); }
};

// Board text is single bytes: every byte a board may send in its text comes
// back from the log control as it went in, whether the refresh put the whole
// log in or appended its new tail; text typed into the control is replaced
// by the next refresh.
TEST_F(BehaviourTest, TheLogShowsBoardBytesAndGivesThemBackUnchanged) {
  std::string bytes;
  for (int b = 0x20; b <= 0xFF; ++b) bytes += static_cast<char>(b);
  const std::string first = "Response from 127.0.0.2: " + bytes + "\r\n";
  const std::string grown = first + "  Mac addr: 00:90:e2:1a:2b:3d\r\n" + bytes + "\r\n";
  EXPECT_EQ(SingleByteFromText(TextFromSingleByte(bytes)), bytes);

  LogDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.log.Control() != nullptr);
  dialog.log.Show(first, 1);
  EXPECT_EQ(dialog.log.Text(), first);
  dialog.log.Show(grown, 1);
  EXPECT_TRUE(dialog.log.LastShowAppended());
  EXPECT_EQ(dialog.log.Text(), grown);

  Driver().TypeText(dialog.GetDlgItem(kLog), "typed");
  dialog.log.Show(grown, 1);
  EXPECT_FALSE(dialog.log.LastShowAppended());
  EXPECT_EQ(dialog.log.Text(), grown);
  dialog.log.Show(first, 2);  // a new search
  EXPECT_EQ(dialog.log.Text(), first);
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.log.Control(), nullptr);
}

}  // namespace
}  // namespace pelinor
