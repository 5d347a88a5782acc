/*
 * Checks the application title, the choice of icon and the message box itself, both as a real
 * modal window and with answers queued through MessageBoxSeam. AfxMessageBox and DoModal block, so
 * a test that shows a window first hands OnNextModal a callback, which inspects the window from
 * inside its modal loop and closes it. What the callback sees is copied into locals and compared
 * after the blocking call returns. MessageBoxSeam records each box's text, icon and owner, whether
 * it was shown or answered from the queue.
 */
#include "ui/framework/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include "tests/support/qt/qt_test_kit.h"
#include "ui/framework/control_builder.h"
#include "ui/framework/dialog.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::OnNextModal;

TEST(AppTitleTest, IsTheFileNameWithoutDirectoryAndLastExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:/Program Files/Tool.exe", "Tool"}, {"/usr/bin/pelinor", "pelinor"},
      {"/opt/x/my.tool.exe", "my.tool"},     {"/opt/x/.pelinor", ".pelinor"},
      {"relative/Locator.EXE", "Locator"},
  };
  // One extension at most is dropped, so "my.tool.exe" keeps "my.tool", and a leading dot does not
  // start an extension.
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(TitleFromExecutablePath(path), title) << path;
  }
}

TEST(AppTitleTest, ComesFromTheRunningExecutableUnlessTheAppIsNamed) {
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  {
    // The inner scope destroys this app before the named one is constructed, so the state with no
    // app at all can be checked in between.
    CWinApp app;
    EXPECT_EQ(AppTitle(), exe);
    EXPECT_EQ(AfxGetApp(), &app);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(AppTitle(), exe);
  CWinApp named(std::string("Named"));
  EXPECT_EQ(AppTitle(), QStringLiteral("Named"));
}

TEST(MessageIconTest, AnOkBoxThatNamesNoIconGetsTheExclamation) {
  const std::pair<unsigned, MessageIcon> cases[] = {
      {kMbOk, MessageIcon::Exclamation},           {kMbIconExclamation, MessageIcon::Exclamation},
      {kMbIconQuestion, MessageIcon::Question},    {kMbIconHand, MessageIcon::Stop},
      {kMbIconAsterisk, MessageIcon::Information},
  };
  for (const auto& [type, icon] : cases) EXPECT_EQ(IconForType(type), icon) << type;
}

using MessageBoxTest = testing::UiTest;

TEST_F(MessageBoxTest, RealBoxShowsPlainTextWithTheTitleAndOneOkButton) {
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QString title, text;
  // These start at values other than the expected ones, so a callback that did not run shows up as
  // a failure.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  qsizetype buttons = 0;
  OnNextModal([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    format = box->textFormat();
    buttons = box->buttons().size();
    // The click ends the modal loop and lets AfxMessageBox return, so the properties are read
    // before it.
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(AfxMessageBox(std::string("<b>No boards</b>\r\nfound")), kIdOk);
  EXPECT_EQ(title, exe);
  EXPECT_EQ(text, QStringLiteral("<b>No boards</b>\nfound"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, 1);
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 1u);
  // The record keeps the caller's "\r\n", while the widget was given "\n".
  EXPECT_EQ(MessageBoxSeam::Shown()[0].text, QStringLiteral("<b>No boards</b>\r\nfound"));
  EXPECT_EQ(MessageBoxSeam::Shown()[0].owner, nullptr);
}

constexpr ControlTemplate kButtons[] = {
    Control(ControlKind::PushButton, kIdOk, "OK", 0, 0, 50, 14, control_style::kTabStop),
};
constexpr DialogTemplate kOwnerTemplate{
    .caption = "Owner", .width = 100, .height = 40, .controls = kButtons};

TEST_F(MessageBoxTest, BoxIsOwnedByTheRunningDialogWhichWaitsDisabled) {
  CWinApp app(std::string("Pelinor"));
  CDialog dialog(&kOwnerTemplate);
  // Both flags start at the opposite of what is expected, so they must really be set by the
  // callbacks.
  bool ownerEnabledDuringBox = true;
  bool ownerEnabledAfterBox = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QPoint boxCentre, ownerCentre;
  OnNextModal([&](QWidget&) {
    // Runs inside the dialog's modal loop. The second callback has to be registered before
    // AfxMessageBox, which does not return until that callback closes the box.
    OnNextModal([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      ASSERT_NE(box, nullptr);
      ownerEnabledDuringBox = dialog.IsWindowEnabled();
      // The waiting owner keeps its look but takes no click and no key.
      EXPECT_TRUE(QtControl(dialog, kIdOk)->isEnabled());
      // DoModal is expected to return kIdCancel below, which also shows that neither this click
      // nor the key press ended the dialog with OK.
      QTest::mouseClick(QtControl(dialog, kIdOk), Qt::LeftButton);
      QTest::keyClick(QtControl(dialog, kIdOk), Qt::Key_Space);
      boxCentre = box->frameGeometry().center();
      ownerCentre = QtWindow(dialog)->frameGeometry().center();
      icon = box->icon();
      title = box->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    });
    // A long text of several lines: the box lays itself out anew when shown.
    AfxMessageBox(
        Utf8(QString(QStringLiteral("This utility is used to configure the boards; the board to be "
                                    "configured must be on the local network, as said.\r\n"))
                 .repeated(8)),
        kMbIconQuestion);
    // Read before the Cancel click, which ends the dialog's own run.
    ownerEnabledAfterBox = dialog.IsWindowEnabled();
    dialog.DispatchClick(kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_FALSE(ownerEnabledDuringBox);
  // Centres are whole pixels, so a difference of one on each axis, 2 in Manhattan length, is
  // tolerated.
  EXPECT_LE((boxCentre - ownerCentre).manhattanLength(), 2);
  EXPECT_TRUE(ownerEnabledAfterBox);
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(title, QStringLiteral("Pelinor"));
}

TEST_F(MessageBoxTest, QueuedAnswersAreTakenWithoutShowingAnything) {
  // Answers are taken first in, first out: "one" gets kIdOk and "two" gets kIdCancel.
  MessageBoxSeam::SetNextAnswer(kIdOk);
  MessageBoxSeam::SetNextAnswer(kIdCancel);
  EXPECT_EQ(AfxMessageBox(std::string("one")), kIdOk);
  EXPECT_EQ(AfxMessageBox(std::string("two"), kMbIconQuestion), kIdCancel);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(MessageBoxSeam::Shown().size(), 2u);
  EXPECT_EQ(MessageBoxSeam::Shown()[1].text, QStringLiteral("two"));
  EXPECT_EQ(MessageBoxSeam::Shown()[1].icon, MessageIcon::Question);
  MessageBoxSeam::Reset();
  EXPECT_TRUE(MessageBoxSeam::Shown().empty());
}

}  // namespace
}  // namespace pelinor
