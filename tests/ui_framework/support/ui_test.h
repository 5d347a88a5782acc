#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/framework/message_box.h"

namespace pelinor::ui_test {

// Every widget test starts with no recorded message boxes and must end with
// no top-level window left open.
class UiTest : public ::testing::Test {
 protected:
  void TearDown() override {
    QApplication::processEvents();
    QStringList open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) {
        open << QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") +
                    widget->windowTitle() + QStringLiteral("\"");
      }
    }
    EXPECT_TRUE(open.isEmpty()) << "windows left open: "
                                << open.join(QStringLiteral(", ")).toStdString();
    MessageBoxSeam::Reset();
  }
};

// Runs action on the next modal window that comes up (a dialog's modal run or
// a message box), from inside its modal loop, once it is the active window. If none comes within
// the time limit the test fails and whatever modal window is up is cancelled, so that a broken test
// ends instead of hanging.
inline void OnNextModal(std::function<void(QWidget&)> action, int timeoutMs = 5000) {
  QWidget* before = QApplication::activeModalWidget();
  auto* poll = new QTimer;
  auto elapsed = std::make_shared<int>(0);
  QObject::connect(
      poll, &QTimer::timeout, poll, [poll, before, elapsed, timeoutMs, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != before && modal->isVisible()) {
          poll->stop();
          poll->deleteLater();
          // Keys go to the active window only, as they would for a user.
          EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << "the modal window never became active";
          action(*modal);
          return;
        }
        *elapsed += poll->interval();
        if (*elapsed >= timeoutMs) {
          poll->stop();
          poll->deleteLater();
          ADD_FAILURE() << "no modal window came up";
          if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        }
      });
  poll->start(5);
}

// The widget that has the keyboard focus inside window, which is where typed
// keys go.
inline QWidget* FocusIn(QWidget& window) {
  QWidget* focus = window.focusWidget();
  return focus != nullptr ? focus : &window;
}

}  // namespace pelinor::ui_test
