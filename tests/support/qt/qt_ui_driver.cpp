#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "tests/support/ui_driver.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/qt/window_menu.h"

namespace pelinor::testing {

namespace {

WindowFrame FrameOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

class QtUiDriver final : public UiDriver {
 public:
  void Post(std::function<void()> action) override {
    QTimer::singleShot(0, qApp, std::move(action));
  }

  void Every(std::function<bool()> poll) override {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, poll = std::move(poll)] {
      if (!poll()) {
        timer->stop();
        timer->deleteLater();
      }
    });
    timer->start(5);
  }

  bool RunUntil(const std::function<bool()>& done, int timeoutMs) override {
    return QTest::qWaitFor(done, timeoutMs);
  }

  WindowHandle ActiveWindow() override {
    QWidget* modal = QApplication::activeModalWidget();
    return HandleOf(modal != nullptr ? modal : QApplication::activeWindow());
  }

  std::string Caption(WindowHandle window) override {
    return Utf8(QtWidget(window)->windowTitle());
  }

  WindowFrame Frame(WindowHandle window) override {
    return FrameOf(QtWidget(window)->frameGeometry());
  }

  WindowFrame WorkArea() override {
    return FrameOf(QGuiApplication::primaryScreen()->availableGeometry());
  }

  WindowHandle FocusedControl() override { return HandleOf(QApplication::focusWidget()); }

  bool WholeTextSelected(WindowHandle edit) override {
    const auto* line = qobject_cast<const QLineEdit*>(QtWidget(edit));
    return line != nullptr && line->selectedText() == line->text();
  }

  std::vector<std::string> OpenWindows() override {
    std::vector<std::string> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) open.push_back(Utf8(widget->windowTitle()));
    }
    return open;
  }

  std::vector<MenuItem> SystemMenu(WindowHandle window) override {
    std::vector<MenuItem> items;
    QWidget* shown = QtWidget(window);
    auto* menu =
        shown != nullptr ? shown->findChild<QMenu*>(QStringLiteral("windowMenu")) : nullptr;
    if (menu == nullptr) return items;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        items.push_back({});
      } else {
        items.push_back({action->property("pelinorCommand").toUInt(), Utf8(action->text())});
      }
    }
    return items;
  }

  bool HasIcon(WindowHandle window) override { return !QtWidget(window)->windowIcon().isNull(); }

  void ChooseSystemMenuItem(CDialog& dialog, unsigned id) override { dialog.OnSysCommand(id); }

  void Click(WindowHandle control) override {
    QWidget* widget = QtWidget(control);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  void PressEnter() override {
    QWidget* window = QtWidget(ActiveWindow());
    QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Return);
  }

  void PressEscape() override {
    QWidget* window = QtWidget(ActiveWindow());
    QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Escape);
  }

  void Focus(WindowHandle control) override { QtWidget(control)->setFocus(Qt::TabFocusReason); }

  void TypeText(WindowHandle edit, const std::string& text) override {
    QWidget* widget = QtWidget(edit);
    widget->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      line->selectAll();
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
      lines->selectAll();
    }
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, QtText(text));
  }
};

}  // namespace

UiDriver& Driver() {
  static QtUiDriver driver;
  return driver;
}

}  // namespace pelinor::testing
