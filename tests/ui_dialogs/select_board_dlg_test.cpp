#include "ui/dialogs/select_board_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/qt/control_rows.h"
#include "tests/support/qt/qt_test_kit.h"
#include "ui/dialogs/resources.h"

namespace pelinor {
namespace {

using testing::ControlRow;
using testing::ExpectControls;
using testing::FocusIn;
using testing::OnNextModal;

std::vector<std::string> Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back("#" + std::to_string(i) + " - 00:90:e2:1a:2b:" + std::to_string(10 + i) +
                      " - Bench " + std::to_string(i));
  }
  return entries;
}

QStringList ListTexts(const CSelectBoardDlg& dlg) {
  QStringList texts;
  for (int i = 0; i < dlg.boardList.GetCount(); ++i) texts << QtText(dlg.boardList.GetLBText(i));
  return texts;
}

using SelectBoardDlgTest = testing::UiTest;

// The four controls in tab order, where the template puts them. The drop
// list's template height includes the list dropped down, so only its closed
// box is on the window.
TEST_F(SelectBoardDlgTest, BuildsTheFourControlsWhereTheTemplatePutsThem) {
  const ControlRow rows[] = {
      {kIdOk, "QPushButton", "OK", 188, 5, 50, 14, true, true, true},
      {kIdCancel, "QPushButton", "Cancel", 188, 25, 50, 14, true, true, true},
      {kIdStatic, "QLabel", "Select Varkel-26", 5, 5, 145, 20, true, true, false},
      {select_board_ids::kBoardList, "QComboBox", "", 5, 30, 175, 45, true, true, true},
  };
  CSelectBoardDlg dlg;
  OnNextModal([&](QWidget& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select an VARKEL-26"));
    EXPECT_EQ(window.size(), MapDialogRect(0, 0, 253, 71, dlg.BaseUnits()).size());
    ExpectControls(dlg, rows);
    auto* ok = QtControlAs<QPushButton>(dlg, kIdOk);
    EXPECT_TRUE(ok->isDefault());
    auto* label = qobject_cast<QLabel*>(QtControlAt(dlg, 2));
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    auto* list = QtControlAs<QComboBox>(dlg, select_board_ids::kBoardList);
    EXPECT_FALSE(list->isEditable());
    EXPECT_LT(list->height(), MapDialogRect(0, 0, 0, 45, dlg.BaseUnits()).height());
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

TEST_F(SelectBoardDlgTest, TwoEntriesOpenWithTheLastCurrentAndEnterTakesIt) {
  CSelectBoardDlg dlg;
  dlg.entries = Entries(2);
  int currentWhenShown = -2;
  bool okFocused = false;
  OnNextModal([&](QWidget& window) {
    currentWhenShown = dlg.boardList.GetCurSel();
    okFocused = QApplication::focusWidget() == QtControl(dlg, kIdOk);
    QTest::keyClick(FocusIn(window), Qt::Key_Return);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(currentWhenShown, 1);
  EXPECT_TRUE(okFocused);
  EXPECT_EQ(dlg.chosenIndex, 1);
  EXPECT_FALSE(dlg.boardList.IsBound());  // the control went with the window
}

// Twelve entries: "#10" would sort before "#2", so the order shows that the
// list is not sorted.
TEST_F(SelectBoardDlgTest, TwelveEntriesKeepTheirOrderAndTheChosenPositionIsTheIndex) {
  struct ChoiceCase {
    const char* name;
    std::function<void(CSelectBoardDlg&, QWidget&)> choose;
    int chosen;
  };
  const ChoiceCase cases[] = {
      {"#10 by arrow keys, then a click on OK",
       [](CSelectBoardDlg& dlg, QWidget&) {
         QWidget* list = QtControl(dlg, select_board_ids::kBoardList);
         list->setFocus();
         QTest::keyClick(list, Qt::Key_Up);
         QTest::keyClick(list, Qt::Key_Up);
         QTest::mouseClick(QtControl(dlg, kIdOk), Qt::LeftButton);
       },
       9},
      {"the first entry, then Enter in the list",
       [](CSelectBoardDlg& dlg, QWidget& window) {
         QtControl(dlg, select_board_ids::kBoardList)->setFocus();
         QTest::keyClick(FocusIn(window), Qt::Key_Home);
         QTest::keyClick(FocusIn(window), Qt::Key_Return);
       },
       0},
      {"as shown", [](CSelectBoardDlg& dlg, QWidget&) { dlg.DispatchClick(kIdOk); }, 11},
  };
  const std::vector<std::string> entries = Entries(12);
  QStringList expected;
  for (const std::string& e : entries) expected << QString::fromStdString(e);

  for (const ChoiceCase& c : cases) {
    CSelectBoardDlg dlg;
    dlg.entries = entries;
    QStringList shown;
    int currentWhenShown = -2;
    OnNextModal([&](QWidget& window) {
      shown = ListTexts(dlg);
      currentWhenShown = dlg.boardList.GetCurSel();
      c.choose(dlg, window);
    });
    EXPECT_EQ(dlg.DoModal(), kIdOk) << c.name;
    EXPECT_EQ(shown, expected) << c.name;
    EXPECT_EQ(currentWhenShown, 11) << c.name;
    EXPECT_EQ(dlg.chosenIndex, c.chosen) << c.name;
  }
}

TEST_F(SelectBoardDlgTest, CancelEscapeAndTheCloseBoxLeaveChosenIndexAlone) {
  const std::function<void(CSelectBoardDlg&, QWidget&)> endings[] = {
      [](CSelectBoardDlg& dlg, QWidget&) {
        QTest::mouseClick(QtControl(dlg, kIdCancel), Qt::LeftButton);
      },
      [](CSelectBoardDlg&, QWidget& window) { QTest::keyClick(FocusIn(window), Qt::Key_Escape); },
      [](CSelectBoardDlg&, QWidget& window) { window.close(); },
  };
  for (const auto& end : endings) {
    CSelectBoardDlg dlg;
    dlg.entries = Entries(3);
    OnNextModal([&](QWidget& window) { end(dlg, window); });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
    EXPECT_EQ(dlg.chosenIndex, -1);
  }
}

// Board texts are single bytes, shown as Latin-1 characters and never as markup.
TEST_F(SelectBoardDlgTest, EntryTextsAreShownExactlyAsGiven) {
  CSelectBoardDlg dlg;
  dlg.entries = {"#1 - 00:0a:1b:2d:3e:4f - Caf\xe9 <b>bold</b> &amp; &Co",
                 "#2 - 00:0a:1b:2d:3e:50 - "};
  QStringList shown;
  QString shownCurrent;
  OnNextModal([&](QWidget&) {
    shown = ListTexts(dlg);
    shownCurrent = QtControlAs<QComboBox>(dlg, select_board_ids::kBoardList)->currentText();
    dlg.DispatchClick(kIdCancel);
  });
  dlg.DoModal();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], QStringLiteral("#1 - 00:0a:1b:2d:3e:4f - Caf\u00e9 <b>bold</b> &amp; &Co"));
  EXPECT_EQ(shownCurrent, QStringLiteral("#2 - 00:0a:1b:2d:3e:50 - "));
}

TEST_F(SelectBoardDlgTest, OkWithAnEmptyListChoosesNothing) {
  CSelectBoardDlg dlg;
  OnNextModal([&](QWidget& window) { QTest::keyClick(FocusIn(window), Qt::Key_Return); });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.chosenIndex, -1);
}

}  // namespace
}  // namespace pelinor
