#pragma once

// The one kit of the widget tests: a fixture that starts with no recorded
// message boxes and ends with no window left open, and one helper that drives
// modal runs from inside their loops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/message_box.h"
#include "ui/framework/qt/dialog_font.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor::testing {

// Every widget test starts with no recorded message boxes and must end with
// no top-level window left open.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageBoxSeam::Reset(); }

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

// The modal window that is open on top of `below`, if any.
inline QWidget* ModalAbove(const QWidget* below) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != below ? modal : nullptr;
}

// The widget that has the keyboard focus inside window, which is where typed
// keys go.
inline QWidget* FocusIn(QWidget& window) {
  QWidget* focus = window.focusWidget();
  return focus != nullptr ? focus : &window;
}

// Steps run in order while a modal run goes on: each waits until its
// condition holds, then acts. Actions run from a posted call, never inside
// the polling timer's own handler, so that an action may open a modal box
// and the polling (and every other timer) goes on inside it. When time runs
// out every open modal run is closed, so that a broken test ends instead of
// hanging.
class Script {
 public:
  Script& Then(
      std::function<bool()> ready, std::function<void()> act = [] {}) {
    steps_.push_back({std::move(ready), std::move(act)});
    return *this;
  }

  // Starts polling; the modal run the caller starts next drives it.
  void Start(int timeoutMs = 15000) {
    clock_.start();
    timeoutMs_ = timeoutMs;
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(2);
  }

  // As Start, for a script that nobody waits on: it deletes itself after its
  // last step, and running out of time fails the test with `whatTimedOut`.
  void StartOwned(int timeoutMs, std::string whatTimedOut) {
    owned_ = true;
    whatTimedOut_ = std::move(whatTimedOut);
    Start(timeoutMs);
  }

  bool Finished() const { return next_ == steps_.size() && !busy_; }
  bool TimedOut() const { return timedOut_; }
  // The step that was waiting when time ran out, counted from 0.
  std::size_t Position() const { return next_; }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };

  void Poll() {
    if (busy_) return;
    if (next_ == steps_.size()) {
      poll_.stop();  // an owned script goes once its last action has returned
      return;
    }
    if (clock_.elapsed() > timeoutMs_) {
      timedOut_ = true;
      poll_.stop();
      if (owned_) ADD_FAILURE() << whatTimedOut_;
      CloseEverything();
      if (owned_ && acting_ == 0) QTimer::singleShot(0, [this] { delete this; });
      return;
    }
    if (!steps_[next_].ready()) return;
    busy_ = true;
    QTimer::singleShot(0, [this] {
      Step& step = steps_[next_];
      ++next_;
      busy_ = false;  // before acting: the action may open a modal run
      ++acting_;
      step.act();
      --acting_;
      // The action may have run whole modal loops, in which the polling saw
      // the script end; only now is nothing of it on the stack any more.
      if (owned_ && acting_ == 0 && (next_ == steps_.size() || timedOut_)) delete this;
    });
  }

  // Ends every open modal run, innermost first.
  static void CloseEverything() {
    for (int i = 0; i < 10; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) break;
      modal->close();
      QApplication::processEvents();
    }
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool busy_ = false;
  bool timedOut_ = false;
  bool owned_ = false;
  int acting_ = 0;
  std::string whatTimedOut_;
  int timeoutMs_ = 15000;
  QElapsedTimer clock_;
  QTimer poll_;
};

// Runs action on the next modal window that comes up (a dialog's modal run or
// a message box), from inside its modal loop, once it is the active window:
// a one-step Script. If none comes within the time limit the test fails and
// the modal runs are closed.
inline void OnNextModal(std::function<void(QWidget&)> action, int timeoutMs = 5000) {
  QWidget* before = QApplication::activeModalWidget();
  auto found = std::make_shared<QPointer<QWidget>>();
  auto* script = new Script;
  script->Then(
      [before, found] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == before || !modal->isVisible()) return false;
        *found = modal;
        return true;
      },
      [found, action = std::move(action)] {
        QWidget* modal = found->data();
        if (modal == nullptr) {
          ADD_FAILURE() << "the modal window went away before it was acted on";
          return;
        }
        // Keys go to the active window only, as they would for a user.
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << "the modal window never became active";
        action(*modal);
      });
  script->StartOwned(timeoutMs, "no modal window came up");
}

}  // namespace pelinor::testing

// The framework's texts are UTF-8; the tests compare them with what the
// widgets hold.
inline bool operator==(const std::string& text, const QString& shown) {
  return QString::fromStdString(text) == shown;
}
