#include "ui/framework/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "tests/support/qt/qt_test_kit.h"
#include "ui/framework/combo_box.h"
#include "ui/framework/control_builder.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::FocusIn;
using testing::OnNextModal;
using K = ControlKind;
namespace S = control_style;

constexpr int kOther = 10;
constexpr int kNumber = 20;
constexpr int kText = 21;
constexpr int kLog = 30;
constexpr int kNotes = 31;
constexpr int kFirstRadio = 40;
constexpr int kSecondRadio = 41;
constexpr int kCheck = 50;
constexpr int kHidden = 60;

// clang-format off
constexpr ControlTemplate kProbeControls[] = {
    Control(K::PushButton, kIdOk, "OK", 10, 10, 50, 14, S::kDefault | S::kTabStop),
    Control(K::PushButton, kIdCancel, "Cancel", 70, 10, 50, 14, S::kTabStop),
    Control(K::PushButton, kOther, "&Other", 130, 10, 50, 14, S::kTabStop),
    Control(K::Edit, kNumber, {}, 10, 30, 40, 12, S::kNumber | S::kTabStop),
    Control(K::Edit, kText, {}, 60, 30, 40, 12, S::kTabStop),
    Control(K::Edit, kLog, {}, 10, 50, 100, 30, S::kMultiLine | S::kAutoHScroll | S::kVScroll | S::kTabStop),
    Control(K::Edit, kNotes, {}, 120, 50, 60, 30, S::kMultiLine | S::kWantReturn | S::kTabStop),
    Control(K::RadioButton, kFirstRadio, "A", 10, 90, 40, 10, S::kGroup),
    Control(K::RadioButton, kSecondRadio, "B", 60, 90, 40, 10, S::kPlain),
    Control(K::CheckBox, kCheck, "C", 10, 105, 40, 10, S::kGroup | S::kTabStop),
    Control(K::Edit, kHidden, {}, 60, 105, 40, 12, S::kHidden | S::kTabStop),
};
// clang-format on
constexpr DialogTemplate kProbeTemplate{
    .caption = "Probe", .width = 200, .height = 130, .controls = kProbeControls};

class ProbeDlg : public CDialog {
 public:
  explicit ProbeDlg(QWidget* owner = nullptr) : CDialog(&kProbeTemplate, HandleOf(owner)) {}

  std::int32_t number = 3;
  std::string text = "text";
  std::string log;
  std::int32_t radio = -1;
  std::int32_t check = 0;
  std::string hidden = "kept";
  int otherClicks = 0;
  std::function<void()> onOther;

  void OnOther() {
    ++otherClicks;
    if (onOther) onOther();
  }

 protected:
  const MessageMap* GetMessageMap() const override {
    static constexpr ClickHandler kHandlers[] = {OnClicked<&ProbeDlg::OnOther>(kOther)};
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kHandlers};
    return &kMap;
  }
  void DoDataExchange(CDataExchange& dx) override {
    DDX_Text(dx, kNumber, number);
    DDV_MinMaxInt(dx, number, 0, 255);
    DDX_Text(dx, kText, text);
    DDX_Text(dx, kLog, log);
    DDX_Radio(dx, kFirstRadio, radio);
    DDX_Check(dx, kCheck, check);
    DDX_Text(dx, kHidden, hidden);
  }
};

int IdOf(const CDialog& dialog, const QWidget* widget) {
  for (const int id : {kIdOk, kIdCancel, kOther, kNumber, kText, kLog, kNotes, kFirstRadio,
                       kSecondRadio, kCheck, kHidden}) {
    if (QtControl(dialog, id) == widget) return id;
  }
  return 0;
}

using DialogTest = testing::UiTest;

TEST_F(DialogTest, NoTemplateMeansTheDialogCannotBeMade) {
  CDialog dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_FALSE(dialog.Create());
}

struct EndingCase {
  const char* name;
  std::function<void(ProbeDlg&, QWidget&)> act;
  int result;
};

// How a user ends the modal run, and with which result.
TEST_F(DialogTest, KeysButtonsAndTheCloseBoxEndTheRun) {
  const auto focusThenKey = [](int id, Qt::Key key) {
    return [id, key](ProbeDlg& dlg, QWidget& window) {
      QtControl(dlg, id)->setFocus();
      QTest::keyClick(FocusIn(window), key);
    };
  };
  const EndingCase cases[] = {
      {"Esc", focusThenKey(kText, Qt::Key_Escape), kIdCancel},
      {"Enter in an edit presses the default button", focusThenKey(kText, Qt::Key_Return), kIdOk},
      {"keypad Enter too", focusThenKey(kNumber, Qt::Key_Enter), kIdOk},
      {"Enter in a multi-line edit that wants no Return", focusThenKey(kLog, Qt::Key_Return),
       kIdOk},
      {"Enter on a focused button presses that button", focusThenKey(kIdCancel, Qt::Key_Return),
       kIdCancel},
      {"space on a focused button", focusThenKey(kIdCancel, Qt::Key_Space), kIdCancel},
      {"Enter on a check box", focusThenKey(kCheck, Qt::Key_Return), kIdOk},
      {"the close box", [](ProbeDlg&, QWidget& window) { window.close(); }, kIdCancel},
      {"a click on Cancel",
       [](ProbeDlg& dlg, QWidget&) {
         QTest::mouseClick(QtControl(dlg, kIdCancel), Qt::LeftButton);
       },
       kIdCancel},
  };
  for (const EndingCase& c : cases) {
    ProbeDlg dlg;
    OnNextModal([&](QWidget& window) { c.act(dlg, window); });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
    EXPECT_EQ(QtWindow(dlg), nullptr) << c.name;
  }
}

TEST_F(DialogTest, EnterInAnEditThatWantsReturnMakesANewLine) {
  ProbeDlg dlg;
  OnNextModal([&](QWidget& window) {
    auto* notes = QtControlAs<QPlainTextEdit>(dlg, kNotes);
    notes->setFocus();
    QTest::keyClicks(FocusIn(window), QStringLiteral("a"));
    QTest::keyClick(FocusIn(window), Qt::Key_Return);
    QTest::keyClicks(FocusIn(window), QStringLiteral("b"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(dlg.GetControlText(kNotes), QStringLiteral("a\r\nb"));
    QTest::keyClick(FocusIn(window), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

TEST_F(DialogTest, ClicksReachTheClassTableBeforeTheBaseTable) {
  ProbeDlg dlg;
  dlg.onOther = [&] { EXPECT_TRUE(QtWindow(dlg)->isVisible()); };
  OnNextModal([&](QWidget& window) {
    QtControl(dlg, kOther)->setFocus();
    QTest::keyClick(FocusIn(window), Qt::Key_Return);  // the focused button, not the default one
    QTest::mouseClick(QtControl(dlg, kOther), Qt::LeftButton);
    EXPECT_FALSE(dlg.DispatchClick(12345));
    EXPECT_TRUE(dlg.DispatchClick(kIdOk));  // the base table's OnOK ends the run
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.otherClicks, 2);
}

TEST_F(DialogTest, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder) {
  ProbeDlg dlg;
  std::vector<int> order;
  OnNextModal([&](QWidget& window) {
    for (int i = 0; i < 9; ++i) {
      order.push_back(IdOf(dlg, QApplication::focusWidget()));
      QTest::keyClick(FocusIn(window), Qt::Key_Tab);
    }
    QTest::keyClick(FocusIn(window), Qt::Key_Escape);
  });
  dlg.DoModal();
  // Radio buttons without tab stop and the hidden edit are skipped.
  const std::vector<int> expected{kIdOk, kIdCancel, kOther, kNumber, kText,
                                  kLog,  kNotes,    kCheck, kIdOk};
  EXPECT_EQ(order, expected);
}

TEST_F(DialogTest, NumberOnlyEditTakesOnlyDigitsFromTheKeyboardButAnyPaste) {
  ProbeDlg dlg;
  OnNextModal([&](QWidget& window) {
    auto* edit = QtControlAs<QLineEdit>(dlg, kNumber);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(FocusIn(window), QStringLiteral("1a2 -+3."));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("+x"));
    QTest::keyClick(FocusIn(window), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("123+x"));
    // Other edits take anything.
    QtControl(dlg, kText)->setFocus();
    QTest::keyClicks(FocusIn(window), QStringLiteral(" z"));
    EXPECT_EQ(dlg.GetControlText(kText), QStringLiteral("text z"));
    QTest::keyClick(FocusIn(window), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

TEST_F(DialogTest, RadioGroupCanShowNeitherButtonTicked) {
  const std::int32_t loaded[] = {-1, 0, 1, 7};
  for (const std::int32_t value : loaded) {
    ProbeDlg dlg;
    dlg.radio = value;
    std::int32_t shownFirst = -2, shownSecond = -2;
    OnNextModal([&](QWidget&) {
      shownFirst = dlg.IsDlgButtonChecked(kFirstRadio);
      shownSecond = dlg.IsDlgButtonChecked(kSecondRadio);
      dlg.DispatchClick(kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_EQ(shownFirst, value == 0 ? 1 : 0) << value;
    EXPECT_EQ(shownSecond, value == 1 ? 1 : 0) << value;
    EXPECT_EQ(dlg.radio, value == 0 || value == 1 ? value : -1) << value;
  }
}

TEST_F(DialogTest, RadioButtonsTickThemselvesAndStayExclusive) {
  ProbeDlg dlg;
  OnNextModal([&](QWidget&) {
    QTest::mouseClick(QtControl(dlg, kSecondRadio), Qt::LeftButton);
    QTest::mouseClick(QtControl(dlg, kFirstRadio), Qt::LeftButton);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kSecondRadio), 0);
    dlg.DispatchClick(kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.radio, 0);
}

TEST_F(DialogTest, CheckValuesOutsideTheirRangeBecomeZeroAndTheUndeterminedStateShows) {
  struct CheckCase {
    std::int32_t loaded;
    int shown;
    bool click;
    std::int32_t saved;
  };
  const CheckCase cases[] = {
      {5, 0, false, 0}, {-1, 0, false, 0}, {1, 1, false, 1}, {2, 2, false, 2},
      {0, 0, true, 1},  {1, 1, true, 0},   {2, 2, true, 1},  // a click ticks an undetermined box
  };
  for (const CheckCase& c : cases) {
    ProbeDlg dlg;
    dlg.check = c.loaded;
    int shown = -1;
    std::int32_t fieldWhileOpen = -1;
    OnNextModal([&](QWidget&) {
      shown = dlg.IsDlgButtonChecked(kCheck);
      fieldWhileOpen = dlg.check;
      if (c.click) QTest::mouseClick(QtControl(dlg, kCheck), Qt::LeftButton);
      dlg.DispatchClick(kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk);
    EXPECT_EQ(shown, c.shown) << c.loaded;
    EXPECT_EQ(fieldWhileOpen, c.shown) << c.loaded;
    EXPECT_EQ(dlg.check, c.saved) << c.loaded;
  }
}

TEST_F(DialogTest, MultiLineTextShowsFromItsStartAndKeepsCrLfLineEnds) {
  ProbeDlg dlg;
  dlg.log = "first\r\nsecond\r\nthird\r\n";
  OnNextModal([&](QWidget&) {
    auto* edit = QtControlAs<QPlainTextEdit>(dlg, kLog);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("first\nsecond\nthird\n"));
    EXPECT_EQ(edit->textCursor().position(), 0);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    dlg.DispatchClick(kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.log, "first\r\nsecond\r\nthird\r\n");
}

TEST_F(DialogTest, HiddenControlsExistHoldTheirValuesAndTakePart) {
  ProbeDlg dlg;
  OnNextModal([&](QWidget&) {
    QWidget* hidden = QtControl(dlg, kHidden);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(dlg.GetControlText(kHidden), QStringLiteral("kept"));
    dlg.SetControlText(kHidden, std::string("changed"));
    dlg.DispatchClick(kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.hidden, "changed");
}

// The save pass stops at the first failure: later controls are not read.
TEST_F(DialogTest, FailedSavePassKeepsTheDialogOpenAndFocusesTheEdit) {
  ProbeDlg dlg;
  OnNextModal([&](QWidget& window) {
    dlg.SetControlText(kNumber, std::string("300"));
    dlg.SetControlText(kText, std::string("unread"));
    MessageBoxSeam::SetNextAnswer(kIdOk);
    dlg.DispatchClick(kIdOk);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), QtControl(dlg, kNumber));
    EXPECT_EQ(QtControlAs<QLineEdit>(dlg, kNumber)->selectedText(), QStringLiteral("300"));
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_EQ(dlg.number, 300);
  EXPECT_EQ(dlg.text, "text");
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
  EXPECT_EQ(MessageBoxSeam::Shown()[0].text,
            QStringLiteral("Please enter an integer between 0 and 255."));
}

// A main window whose timer counts its ticks.
class TickingDlg : public CDialog {
 public:
  TickingDlg() : CDialog(&kProbeTemplate) {}
  int ticks = 0;

 protected:
  void OnTimer(int timerId) override {
    if (timerId == 1) ++ticks;
  }
};

TEST_F(DialogTest, OwnerlessDialogBelongsToTheMainWindowWhichKeepsTickingButIsDisabled) {
  CWinApp app(std::string("probe"));
  TickingDlg main;
  ASSERT_TRUE(main.Create());
  QtWindow(main)->move(40, 30);
  app.m_pMainWnd = &main;
  ASSERT_TRUE(main.SetTimer(1, 10));

  ProbeDlg dlg;
  bool mainEnabledWhileOpen = true;
  int ticksWhileOpen = 0;
  QPoint dialogCentre, mainCentre;
  OnNextModal([&](QWidget& window) {
    mainEnabledWhileOpen = main.IsWindowEnabled();
    EXPECT_TRUE(QtWindow(main)->isEnabled()) << "the waiting window keeps its look";
    const int before = main.ticks;
    QTest::qWait(80);
    ticksWhileOpen = main.ticks - before;
    dialogCentre = window.frameGeometry().center();
    mainCentre = QtWindow(main)->frameGeometry().center();
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    QTest::keyClick(FocusIn(window), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_FALSE(mainEnabledWhileOpen);
  EXPECT_GE(ticksWhileOpen, 2);
  EXPECT_LE((dialogCentre - mainCentre).manhattanLength(), 2);
  EXPECT_TRUE(main.IsWindowEnabled());
  main.DestroyWindow();
}

TEST_F(DialogTest, EndingInsideOnInitDialogShowsNothing) {
  class EndsAtOnce : public CDialog {
   public:
    EndsAtOnce() : CDialog(&kProbeTemplate) {}
    bool shown = false;

   protected:
    bool OnInitDialog() override {
      EndDialog(kIdCancel);
      return true;
    }
    void OnShowWindow(bool show) override { shown = shown || show; }
  };
  EndsAtOnce dlg;
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_FALSE(dlg.shown);
}

constexpr ControlTemplate kLists[] = {
    Control(K::DropList, 1, {}, 5, 5, 80, 45, S::kTabStop),
    Control(K::DropList, 2, {}, 5, 25, 80, 45, S::kSorted | S::kTabStop),
};
constexpr DialogTemplate kListsTemplate{
    .caption = "Lists", .width = 100, .height = 60, .controls = kLists};

TEST_F(DialogTest, DropListsStartWithNoCurrentEntryAndSortOnlyWhenAsked) {
  CDialog dialog(&kListsTemplate);
  ASSERT_TRUE(dialog.Create());
  CComboBox plain, sorted;
  plain.Attach(dialog.GetDlgItem(1));
  sorted.Attach(dialog.GetDlgItem(2));
  for (const char* text : {"#2 b", "#10 c", "#1 A"}) {
    plain.AddString(text);
    sorted.AddString(text);
  }
  EXPECT_EQ(plain.GetCurSel(), -1);
  EXPECT_EQ(sorted.GetCurSel(), -1);
  EXPECT_EQ(plain.GetLBText(0), QStringLiteral("#2 b"));
  EXPECT_EQ(plain.GetLBText(2), QStringLiteral("#1 A"));
  EXPECT_EQ(sorted.GetLBText(0), QStringLiteral("#1 A"));
  EXPECT_EQ(sorted.GetLBText(1), QStringLiteral("#10 c"));
  EXPECT_EQ(plain.SetCurSel(2), 2);
  EXPECT_EQ(plain.SetCurSel(3), -1);
  EXPECT_EQ(plain.GetCurSel(), -1);
  // Only the height of the closed box is taken; the rest is the list's.
  EXPECT_LT(QtControl(dialog, 1)->height(), DialogUnitsToPixelsY(45, dialog.BaseUnits()));
  dialog.DestroyWindow();
  EXPECT_FALSE(plain.IsBound());
  EXPECT_EQ(plain.GetCount(), 0);
}

}  // namespace
}  // namespace pelinor
