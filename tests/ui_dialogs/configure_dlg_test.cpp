/*
 * Opens the Configure dialog modally, drives it from inside its own event loop and compares its
 * controls and fields with what the form rules demand. A test fills the dialog's fields, hands
 * OnNextModal a callback and then calls DoModal, which blocks while the callback runs. The
 * callback must therefore be registered first, and it must close the dialog with OK or Cancel or
 * DoModal would not return. Fields are checked both in the callback and after DoModal, since they
 * outlive the window. Message boxes are recorded in MessageBoxSeam, state shared by the whole
 * process, which can also answer the next box in the user's place.
 */
#include "ui/dialogs/configure_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "exchange/form_mapping.h"
#include "tests/support/qt/control_rows.h"
#include "tests/support/qt/qt_test_kit.h"
#include "text_rules/form_text.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::ControlRow;
using testing::ExpectControls;
using testing::FocusIn;
using testing::OnNextModal;
namespace ids = configure_ids;

// The form as the Configure command fills it for a board with an address.
ConfigFormValues BoardWithAddress() {
  // The highest byte of an address is its first octet, so the mask 0xFFFFFF00 fills the edits with
  // 255, 255, 255, 0 and the gateway 0xC0A80101 with 192, 168, 1, 1. The six MAC bytes become
  // two-digit lower-case hex texts such as "0a".
  BoardRecord record;
  record.WriteMac(record_offset::kMac, {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f});
  record.SetIpAddress(0xC0A8'0114u);  // 192.168.1.20
  record.SetNetMask(0xFFFF'FF00u);
  record.SetGateway(0xC0A8'0101u);
  return FormFromRecord(record);
}

QLineEdit* Edit(CConfigureDlg& dlg, int id) {
  return QtControlAs<QLineEdit>(dlg, id);
}

using ConfigureDlgTest = testing::UiTest;

// The thirty controls as the dialog must build them, in tab order, opened for
// a board with an address (useManual 1, allowMacChange 0): every enabled
// state is then the template's.
TEST_F(ConfigureDlgTest, BuildsTheThirtyControlsWhereTheTemplatePutsThem) {
  // A row holds the id, Qt class, text, then x, y, width and height in dialog units, and three
  // flags, of which the first two are visible and enabled. The MAC edits are thus shown but
  // disabled, and the "Gateway:" label is hidden but enabled. Labels and the group box share the
  // id -1, so they can be found only by their place in this list, and moving a row changes the
  // indexes that QtControlAt takes.
  const ControlRow rows[] = {
      {1, "QPushButton", "OK", 110, 7, 50, 14, true, true, true},
      {2, "QPushButton", "Cancel", 175, 7, 50, 14, true, true, true},
      {1002, "QRadioButton", "Use DHCP for settings", 10, 5, 87, 10, false, false, false},
      {1003, "QRadioButton", "Set Manually", 10, 20, 57, 10, false, true, false},
      {-1, "QGroupBox", "Manual Settings", 74, 40, 154, 53, true, true, false},
      {1004, "QLineEdit", "192", 85, 50, 30, 15, true, true, true},
      {1005, "QLineEdit", "168", 120, 50, 30, 15, true, true, true},
      {1006, "QLineEdit", "1", 155, 50, 30, 15, true, true, true},
      {1007, "QLineEdit", "20", 190, 50, 30, 15, true, true, true},
      {-1, "QLabel", "IP Address:", 10, 50, 70, 15, true, true, false},
      {1008, "QLineEdit", "255", 85, 70, 30, 15, true, true, true},
      {1009, "QLineEdit", "255", 120, 70, 30, 15, true, true, true},
      {1010, "QLineEdit", "255", 155, 70, 30, 15, true, true, true},
      {1011, "QLineEdit", "0", 190, 70, 30, 15, true, true, true},
      {-1, "QLabel", "Net Mask:", 10, 70, 70, 15, true, true, false},
      {1012, "QLineEdit", "192", 85, 90, 30, 15, false, false, true},
      {1013, "QLineEdit", "168", 120, 90, 30, 15, false, false, true},
      {1014, "QLineEdit", "1", 155, 90, 30, 15, false, false, true},
      {1015, "QLineEdit", "1", 190, 90, 30, 15, false, false, true},
      {-1, "QLabel", "Gateway:", 10, 90, 70, 15, false, true, false},
      {1034, "QLineEdit", "00", 69, 134, 15, 14, true, false, true},
      {1040, "QLineEdit", "0a", 95, 134, 15, 14, true, false, true},
      {1041, "QLineEdit", "1b", 121, 134, 15, 14, true, false, true},
      {1042, "QLineEdit", "2d", 147, 134, 15, 14, true, false, true},
      {1043, "QLineEdit", "3e", 173, 134, 15, 14, true, false, true},
      {1044, "QLineEdit", "4f", 199, 134, 15, 14, true, false, true},
      {-1, "QLabel", "Mac Address", 67, 122, 42, 8, true, true, false},
      {1036, "QCheckBox", "Reset", 161, 28, 35, 10, false, false, true},
      {1037, "QCheckBox", "Set ALL Default VARKEL-26 Values", 65, 164, 125, 10, false, false, true},
      {1038, "QCheckBox", "Allow MAC chnage", 46, 177, 76, 10, false, true, true},
  };
  CConfigureDlg dlg;
  dlg.Values() = BoardWithAddress();
  OnNextModal([&](QWidget& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Configure VARKEL-26 IP Parameters"));
    // The template's 316 by 199 are dialog units; the dialog's own base units turn them into
    // pixels, so the check holds whatever the font's size.
    EXPECT_EQ(window.size(), MapDialogRect(0, 0, 316, 199, dlg.BaseUnits()).size());
    EXPECT_EQ(QApplication::focusWidget(), QtControl(dlg, kIdOk));
    ExpectControls(dlg, rows);
    // "Set Manually" ticked, its hidden partner clear.
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kSetManually), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kUseDhcp), 0);
    // This check box is hidden, yet it is loaded from the form like the others and opens ticked
    // for this board.
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kDefaults), 1);
    // Counting the rows from 0, index 9 is "IP Address:" and index 26, used below, is "Mac
    // Address".
    const auto* ipLabel = qobject_cast<QLabel*>(QtControlAt(dlg, 9));
    EXPECT_EQ(ipLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The mask drops the vertical flags, so this label is held to its left alignment and nothing
    // more.
    EXPECT_EQ(qobject_cast<QLabel*>(QtControlAt(dlg, 26))->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    // Ids 1004 to 1007 are the four IP edits, so 1005 is octet 2: the spoken names count from 1,
    // while the id arrays count from 0.
    EXPECT_EQ(QtControl(dlg, 1005)->accessibleName(), QStringLiteral("IP Address octet 2 of 4"));
    EXPECT_EQ(QtControl(dlg, 1011)->accessibleName(), QStringLiteral("Net Mask octet 4 of 4"));
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// The group box as the template lays it out: its title on the top edge of
// its rectangle and the frame's top line through the title's middle, above
// the first row of edits, which sit inside the frame. Read from the pixels.
TEST_F(ConfigureDlgTest, GroupBoxFrameRunsThroughItsTitleAboveTheFirstRowOfEdits) {
  CConfigureDlg dlg;
  dlg.Values() = BoardWithAddress();
  OnNextModal([&](QWidget& window) {
    // Widget coordinates are used below as pixel positions in this image, which holds at a device
    // pixel ratio of 1.
    const QImage picture = window.grab().toImage();
    const QRect group = QtControlAt(dlg, 4)->geometry();
    ASSERT_TRUE(qobject_cast<QGroupBox*>(QtControlAt(dlg, 4)));
    // Sampled two pixels above the box's rectangle near its right end, away from the title. Any
    // pixel of another colour counts as ink.
    const QRgb background = picture.pixel(group.right() - 2, group.top() - 2);
    auto ink = [&](int x, int y) { return picture.pixel(x, y) != background; };

    // Right of the last edit only the frame is drawn.
    const int column = group.right() - 2;
    int topLine = -1;
    // The scan begins ten pixels above the rectangle so that a frame drawn too high is found and
    // fails the check below. When no ink turns up, topLine stays -1 and fails the same check.
    for (int y = group.top() - 10; y <= group.bottom() && topLine < 0; ++y) {
      if (ink(column, y)) topLine = y;
    }
    ASSERT_GE(topLine, group.top()) << "a line above the group box's rectangle";
    // The IP edits are the row nearest the title, so a line above their tops clears the mask row
    // under them too.
    for (const int id : ids::kIpOctets) {
      EXPECT_LT(topLine, QtControl(dlg, id)->geometry().top())
          << "the frame's top line crosses edit " << id;
    }

    // The title's ink, left in the box, lies above and below that line and
    // not above the rectangle.
    const QFontMetrics metrics(window.font());
    const int titleLeft = group.left() + 1;
    const int titleRight =
        group.left() + metrics.horizontalAdvance(QStringLiteral("Manual Settings"));
    int inkTop = -1, inkBottom = -1;
    for (int y = group.top() - 10; y < group.top() + metrics.height() + 4; ++y) {
      // Starting half an average character in keeps the box's left edge out of the scan, and
      // ending at the title's measured width keeps out what lies to its right.
      for (int x = titleLeft + metrics.averageCharWidth() / 2; x <= titleRight; ++x) {
        // The line's own row and the one below it are left out, or the frame itself would pass for
        // title ink.
        if (!ink(x, y) || y == topLine || y == topLine + 1) continue;
        if (inkTop < 0) inkTop = y;
        inkBottom = y;
      }
    }
    EXPECT_GE(inkTop, group.top());
    EXPECT_LT(inkTop, topLine);
    EXPECT_GT(inkBottom, topLine + 1);
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// Paste stands for setText, which sends no key events, so the text skips the keyboard filter; Type
// sends one key click per character.
enum class Entry { Paste, Type };

// The expected field tells the two kinds of failure apart. A text that is no integer leaves the
// field at its earlier 1, while an integer outside 0 to 255 is stored before the range is checked,
// so "256" leaves 256 behind.
struct IntegerCase {
  const char* name;
  Entry entry;
  std::string text;
  std::optional<std::string_view> message;  // none: OK accepted the text
  std::int32_t field;                       // ipOctet[0] afterwards
};

// The integer rule of the save pass, through the first IP octet edit, which
// held 1 before. Pasted texts reach the edit whole; typed ones go through the
// digits-only keyboard filter.
TEST_F(ConfigureDlgTest, OctetEditsReadIntegersByTheDialogRule) {
  // Too many digits do not make a text a non-integer: the value stops at the 32-bit limit,
  // 2147483647 here, and then fails the range check. "-99999999999" stops at the lower limit in
  // the same way. In the last case the 7 is character 32, so just the 31 blanks before it are
  // read, and blanks alone are no integer.
  const std::string fortyDigits(40, '9');
  const IntegerCase cases[] = {
      {"leading blank", Entry::Paste, " 42", std::nullopt, 42},
      {"leading tab, trailing blank", Entry::Paste, "\t9 ", std::nullopt, 9},
      {"leading zeros", Entry::Paste, "007", std::nullopt, 7},
      {"zero", Entry::Paste, "0", std::nullopt, 0},
      {"plus sign", Entry::Paste, "+5", std::nullopt, 5},
      {"typed letters are refused", Entry::Type, "12a", std::nullopt, 12},
      {"minus zero", Entry::Paste, "-0", kNotAnIntegerMessage, 1},
      {"lone plus", Entry::Paste, "+", kNotAnIntegerMessage, 1},
      {"trailing letter", Entry::Paste, "12a", kNotAnIntegerMessage, 1},
      {"empty", Entry::Paste, "", kNotAnIntegerMessage, 1},
      {"blanks only", Entry::Paste, "  ", kNotAnIntegerMessage, 1},
      {"blank inside", Entry::Paste, "1 2", kNotAnIntegerMessage, 1},
      {"just above the range", Entry::Paste, "256", kOctetRangeMessage, 256},
      {"negative", Entry::Paste, "-1", kOctetRangeMessage, -1},
      {"forty digits typed", Entry::Type, fortyDigits, kOctetRangeMessage, 2147483647},
      {"far below the range", Entry::Paste, "-99999999999", kOctetRangeMessage, -2147483647 - 1},
      {"digits after 31 characters are not read", Entry::Paste, std::string(31, ' ') + "7",
       kNotAnIntegerMessage, 1},
  };
  for (const IntegerCase& c : cases) {
    CConfigureDlg dlg;
    dlg.Values() = BoardWithAddress();
    // No accepted text in the table reads as 1, so a 1 afterwards shows that the pass did not
    // write the field.
    dlg.ipOctet[0] = 1;
    bool openAfterOk = false;
    OnNextModal([&](QWidget& window) {
      QLineEdit* edit = Edit(dlg, ids::kIpOctets[0]);
      if (c.entry == Entry::Paste) {
        edit->setText(QString::fromLatin1(c.text.data(), static_cast<qsizetype>(c.text.size())));
      } else {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit,
                         QString::fromLatin1(c.text.data(), static_cast<qsizetype>(c.text.size())));
      }
      // Set before the click, because a failing pass shows its box inside DispatchClick, which
      // would otherwise wait for someone to answer it.
      MessageBoxSeam::SetNextAnswer(kIdOk);
      dlg.DispatchClick(kIdOk);
      // Read straight after the click: a window still visible means that the pass failed and kept
      // the dialog open. It then needs the Cancel below to end DoModal, which is why a failing
      // case expects kIdCancel as its result.
      openAfterOk = window.isVisible();
      if (openAfterOk) dlg.DispatchClick(kIdCancel);
    });
    const int result = dlg.DoModal();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(result, c.message ? kIdCancel : kIdOk);
    EXPECT_EQ(openAfterOk, c.message.has_value());
    EXPECT_EQ(dlg.ipOctet[0], c.field);
    if (c.message) {
      ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
      EXPECT_EQ(MessageBoxSeam::Shown()[0].text,
                QString::fromUtf8(c.message->data(), static_cast<qsizetype>(c.message->size())));
    } else {
      EXPECT_TRUE(MessageBoxSeam::Shown().empty());
    }
    // The next case counts the boxes shown from zero and must not inherit an answer that an
    // accepted text left unused.
    MessageBoxSeam::Reset();
  }
}

// Two bad edits: the first OK reports the IP edit through the real message
// box, the second the mask edit; Cancel then leaves what the failed passes read.
TEST_F(ConfigureDlgTest, SavePassStopsAtItsFirstFailureAndTheNextOkReportsTheNext) {
  // The application's name becomes the title of the message box, which is checked at the end.
  CWinApp app(std::string("Pelinor"));
  CConfigureDlg dlg;
  dlg.Values() = BoardWithAddress();
  QString boxTitle, boxText;
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  OnNextModal([&](QWidget& window) {
    Edit(dlg, ids::kIpOctets[0])->setText(QStringLiteral("10"));
    Edit(dlg, ids::kIpOctets[1])->setText(QStringLiteral("x1"));
    Edit(dlg, ids::kIpOctets[2])->setText(QStringLiteral("77"));
    Edit(dlg, ids::kMaskOctets[0])->setText(QStringLiteral("999"));

    // Registered from inside the first callback, and before the key press, because the press does
    // not return until the box has closed. No answer is set for this box, so a real QMessageBox
    // opens and Return dismisses it.
    OnNextModal([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      ASSERT_NE(box, nullptr);
      boxTitle = box->windowTitle();
      boxText = box->text();
      boxIcon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(FocusIn(window), Qt::Key_Return);  // OK has the focus
    EXPECT_TRUE(window.isVisible());
    // Qt reports a focus widget only for an active window, so the focus checks have to wait until
    // the dialog is active again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));  // back from the box
    EXPECT_EQ(QApplication::focusWidget(), Edit(dlg, ids::kIpOctets[1]));
    EXPECT_EQ(Edit(dlg, ids::kIpOctets[1])->selectedText(), QStringLiteral("x1"));
    EXPECT_EQ(dlg.gatewayOctet, (std::array<std::int32_t, 4>{192, 168, 1, 1}));
    // The pass read 10 into the first octet and stopped at "x1", so the second keeps 168 and the
    // 77 waiting in the third edit is not read yet.
    EXPECT_EQ(dlg.ipOctet, (std::array<std::int32_t, 4>{10, 168, 1, 20}));

    Edit(dlg, ids::kIpOctets[1])->setText(QStringLiteral("5"));
    // This time the answer comes from the seam and no box opens. Both boxes are recorded all the
    // same, which gives the count of two after DoModal.
    MessageBoxSeam::SetNextAnswer(kIdOk);
    QTest::keyClick(FocusIn(window), Qt::Key_Return);  // from the edit: OK again
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Edit(dlg, ids::kMaskOctets[0]));
    EXPECT_EQ(Edit(dlg, ids::kMaskOctets[0])->selectedText(), QStringLiteral("999"));
    QTest::keyClick(FocusIn(window), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_EQ(boxTitle, QStringLiteral("Pelinor"));
  EXPECT_EQ(boxText, QStringLiteral("Please enter an integer."));
  EXPECT_EQ(boxIcon, QMessageBox::Warning);
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 2u);
  EXPECT_EQ(MessageBoxSeam::Shown()[1].text,
            QStringLiteral("Please enter an integer between 0 and 255."));
  EXPECT_EQ(MessageBoxSeam::Shown()[1].owner, nullptr);  // its window is gone by now
  // The second pass got through the whole IP row, taking in 5 and 77, and stored 999 in the mask
  // before refusing it. Cancel does not roll any of this back.
  EXPECT_EQ(dlg.ipOctet, (std::array<std::int32_t, 4>{10, 5, 77, 20}));
  EXPECT_EQ(dlg.maskOctet, (std::array<std::int32_t, 4>{999, 255, 255, 0}));
}

TEST_F(ConfigureDlgTest, LoadPassShowsWhatItIsGivenWithoutChecking) {
  CConfigureDlg dlg;
  EXPECT_EQ(dlg.Values(), ConfigFormValues{});  // construction values
  // None of these four values is one that a plain 0 or 1 form would hold: 300 is above the octet
  // range, and the check values test which numbers a check box accepts.
  dlg.maskOctet[2] = 300;
  dlg.resetCheck = 5;
  dlg.defaultsCheck = -3;
  dlg.allowMacChange = 2;
  OnNextModal([&](QWidget&) {
    EXPECT_TRUE(MessageBoxSeam::Shown().empty());
    EXPECT_EQ(dlg.GetControlText(ids::kMaskOctets[2]), QStringLiteral("300"));
    // A check value the box cannot show is replaced by 0 in the field itself as well as in the
    // control: 5 and -3 both become 0. The 2 in allowMacChange is a valid check state and stays.
    EXPECT_EQ(dlg.resetCheck, 0);
    EXPECT_EQ(dlg.defaultsCheck, 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kReset), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kAllowMacChange), 2);
    // useManual -1: neither radio button ticked, and it counts as manual.
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kUseDhcp), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kSetManually), 0);
    EXPECT_TRUE(QtControl(dlg, ids::kIpOctets[0])->isEnabled());
    // The MAC edits are enabled because allowMacChange is 2: any value left non-zero by the load
    // pass allows the change.
    EXPECT_TRUE(QtControl(dlg, ids::kMacOctets[0])->isEnabled());

    MessageBoxSeam::SetNextAnswer(kIdOk);
    // The 300 that loaded without complaint is refused here, as the range is checked on the way
    // out of the dialog. The focus goes to the edit at fault.
    dlg.DispatchClick(kIdOk);
    ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
    EXPECT_EQ(MessageBoxSeam::Shown()[0].text,
              QStringLiteral("Please enter an integer between 0 and 255."));
    EXPECT_EQ(QApplication::focusWidget(), QtControl(dlg, ids::kMaskOctets[2]));
    EXPECT_EQ(dlg.maskOctet[2], 300);
    Edit(dlg, ids::kMaskOctets[2])->setText(QStringLiteral("252"));
    // With 252 in the edit the pass succeeds, so this second OK closes the dialog and needs no
    // prepared answer.
    dlg.DispatchClick(kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  // Starts from the construction values, so the comparison also shows that the 5 and -3 set at the
  // beginning are gone for good.
  ConfigFormValues expected;
  expected.maskOctet[2] = 252;
  expected.allowMacChange = 2;
  EXPECT_EQ(dlg.Values(), expected);  // useManual -1 again, the empty MAC texts unchanged
}

TEST_F(ConfigureDlgTest, OkWithoutChangesGivesBackEveryValue) {
  CConfigureDlg dlg;
  ConfigFormValues form;
  // The octets take in both ends of the range, 0 and 255, which have to be accepted.
  form.gatewayOctet = {0, 1, 254, 255};
  form.ipOctet = {255, 0, 128, 7};
  form.maskOctet = {255, 255, 240, 0};
  form.useManual = 0;
  // Several of these are not two-digit hex numbers, yet OK takes them without a message: the
  // dialog does not check MAC texts. The last is a single byte above ASCII, which has to survive
  // the way into the edit and back as the same byte.
  form.macText = {"00", "", "zz", "1FF", "-1", "\xe9"};
  form.resetCheck = 1;
  form.defaultsCheck = 1;
  form.allowMacChange = 0;
  dlg.Values() = form;
  OnNextModal([&](QWidget& window) {
    // DHCP: the IP and mask edits are disabled and still read on OK.
    EXPECT_FALSE(QtControl(dlg, ids::kIpOctets[0])->isEnabled());
    EXPECT_FALSE(QtControl(dlg, ids::kMaskOctets[3])->isEnabled());
    QTest::keyClick(FocusIn(window), Qt::Key_Return);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.Values(), form);
  EXPECT_TRUE(MessageBoxSeam::Shown().empty());
}

// One opening of the dialog: the two fields set beforehand and the enabled states they must lead
// to.
struct EnableCase {
  std::int32_t useManual;
  std::int32_t allowMacChange;
  bool addressEdits;  // IP and mask
  bool macEdits;
};

TEST_F(ConfigureDlgTest, UpdateEnablesFollowsTheFieldsOnly) {
  // The two fields act independently, as {0, 1} shows with the address edits off and the MAC edits
  // on. For useManual 0 alone means DHCP, so -1 enables the address edits just as 1 does.
  const EnableCase cases[] = {
      {1, 0, true, false}, {0, 0, false, false}, {-1, 0, true, false}, {0, 1, false, true},
      {1, 2, true, true},  {1, 7, true, false},  // the load pass has made 7 a 0 before
                                                 // UpdateEnables reads it
  };
  for (const EnableCase& c : cases) {
    CConfigureDlg dlg;
    dlg.useManual = c.useManual;
    dlg.allowMacChange = c.allowMacChange;
    OnNextModal([&](QWidget&) {
      SCOPED_TRACE(::testing::Message()
                   << "useManual " << c.useManual << ", allowMacChange " << c.allowMacChange);
      for (const int id : ids::kIpOctets)
        EXPECT_EQ(QtControl(dlg, id)->isEnabled(), c.addressEdits) << id;
      for (const int id : ids::kMaskOctets)
        EXPECT_EQ(QtControl(dlg, id)->isEnabled(), c.addressEdits) << id;
      for (const int id : ids::kMacOctets)
        EXPECT_EQ(QtControl(dlg, id)->isEnabled(), c.macEdits) << id;
      // In none of these cases does opening the dialog enable the gateway edits, not even with
      // useManual 1.
      for (const int id : ids::kGatewayOctets) EXPECT_FALSE(QtControl(dlg, id)->isEnabled()) << id;
      dlg.DispatchClick(kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), kIdCancel);
  }
}

TEST_F(ConfigureDlgTest, ResetTogglesEveryEditAndTheRadioHandlersRestoreTheRules) {
  CConfigureDlg dlg;
  dlg.Values() = BoardWithAddress();
  // Takes in all sixteen edits, the hidden gateway ones included, because Reset switches the four
  // rows together.
  const auto allEdits = [&](bool enabled) {
    for (const auto& row :
         {std::vector<int>(ids::kMaskOctets.begin(), ids::kMaskOctets.end()),
          std::vector<int>(ids::kIpOctets.begin(), ids::kIpOctets.end()),
          std::vector<int>(ids::kGatewayOctets.begin(), ids::kGatewayOctets.end()),
          std::vector<int>(ids::kMacOctets.begin(), ids::kMacOctets.end())}) {
      for (const int id : row) EXPECT_EQ(QtControl(dlg, id)->isEnabled(), enabled) << id;
    }
  };
  OnNextModal([&](QWidget&) {
    // The handler is called directly, without a click. It flips resetCheck itself and sets the
    // edits to match: 1 disables them, the next call returns to 0 and enables them.
    dlg.OnReset();
    EXPECT_EQ(dlg.resetCheck, 1);
    allEdits(false);
    dlg.OnReset();
    EXPECT_EQ(dlg.resetCheck, 0);
    allEdits(true);  // MAC edits too, although allowMacChange is 0
    // Enabled and visible are separate states: Reset has enabled the gateway edits, but they
    // remain hidden.
    EXPECT_FALSE(QtControl(dlg, ids::kGatewayOctets[0])->isVisible());

    // Choosing DHCP applies the rules again: the address edits go off with useManual 0, and the
    // MAC edits go off because allowMacChange is 0. The gateway edits are still enabled, as the
    // second OnReset left them.
    dlg.OnUseDhcp();
    EXPECT_EQ(dlg.useManual, 0);
    for (const int id : ids::kIpOctets) EXPECT_FALSE(QtControl(dlg, id)->isEnabled()) << id;
    for (const int id : ids::kMaskOctets) EXPECT_FALSE(QtControl(dlg, id)->isEnabled()) << id;
    for (const int id : ids::kMacOctets) EXPECT_FALSE(QtControl(dlg, id)->isEnabled()) << id;
    for (const int id : ids::kGatewayOctets) EXPECT_TRUE(QtControl(dlg, id)->isEnabled()) << id;
    // The handlers change the field, not the ticks.
    EXPECT_EQ(dlg.IsDlgButtonChecked(ids::kSetManually), 1);

    // Back to manual, so the address edits are enabled again, without the dialog being closed and
    // reopened.
    dlg.OnSetManually();
    EXPECT_EQ(dlg.useManual, 1);
    EXPECT_TRUE(QtControl(dlg, ids::kIpOctets[3])->isEnabled());
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// The hidden controls still carry their handlers: the click table reaches them.
TEST_F(ConfigureDlgTest, ClickTableBindsTheRadioButtonsAndTheResetBox) {
  CConfigureDlg dlg;
  dlg.Values() = BoardWithAddress();
  OnNextModal([&](QWidget&) {
    // DispatchClick looks the id up and returns whether a handler was found. The changed field
    // after it shows that the id leads to the right handler and not merely to some handler.
    EXPECT_TRUE(dlg.DispatchClick(ids::kUseDhcp));
    EXPECT_EQ(dlg.useManual, 0);
    EXPECT_TRUE(dlg.DispatchClick(ids::kSetManually));
    EXPECT_EQ(dlg.useManual, 1);
    EXPECT_TRUE(dlg.DispatchClick(ids::kReset));
    EXPECT_EQ(dlg.resetCheck, 1);
    // These two check boxes have no entry in the table, so false is the correct answer here: a
    // click on them changes no other control, and their ticks are read by the save pass.
    EXPECT_FALSE(dlg.DispatchClick(ids::kDefaults));
    EXPECT_FALSE(dlg.DispatchClick(ids::kAllowMacChange));
    dlg.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

}  // namespace
}  // namespace pelinor
