#pragma once

// What the framework's behaviour tests need of a backend to act as a user
// and to look at the windows, in the framework's own types; one
// implementation per backend (qt/qt_ui_driver.cpp, win32/win32_ui_driver.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/handles.h"

namespace pelinor {
class CDialog;
}

namespace pelinor::testing {

struct MenuItem {
  unsigned id = 0;  // 0 for a separator
  std::string text;
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct WindowFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  // Runs action once from the event loop, soon: inside whatever modal run is
  // going on then, never inside the caller's own stack.
  virtual void Post(std::function<void()> action) = 0;
  // Calls poll every few milliseconds from the event loop, modal runs
  // included, until it gives false.
  virtual void Every(std::function<bool()> poll) = 0;
  // Runs the event loop until done() holds; false when timeoutMs passed first.
  virtual bool RunUntil(const std::function<bool()>& done, int timeoutMs) = 0;

  // The top-level window that has the keyboard now (a dialog or a box).
  virtual WindowHandle ActiveWindow() = 0;
  virtual std::string Caption(WindowHandle window) = 0;
  virtual WindowFrame Frame(WindowHandle window) = 0;  // frame included
  virtual WindowFrame WorkArea() = 0;                  // the screen less its panels
  // The control that has the keyboard focus, null when none.
  virtual WindowHandle FocusedControl() = 0;
  // An edit's whole text is selected.
  virtual bool WholeTextSelected(WindowHandle edit) = 0;
  // Visible top-level windows: after each test there must be none.
  virtual std::vector<std::string> OpenWindows() = 0;
  // The items of the window's system menu (or the framework's stand-in).
  virtual std::vector<MenuItem> SystemMenu(WindowHandle window) = 0;
  virtual bool HasIcon(WindowHandle window) = 0;

  // As the user does it: a mouse click on a control, Enter to the window
  // that has the keyboard, text typed into an edit in place of its text.
  virtual void Click(WindowHandle control) = 0;
  virtual void PressEnter() = 0;
  virtual void PressEscape() = 0;
  virtual void Focus(WindowHandle control) = 0;
  virtual void TypeText(WindowHandle edit, const std::string& text) = 0;
  // A system menu item chosen, as the menu hands it to the dialog.
  virtual void ChooseSystemMenuItem(CDialog& dialog, unsigned id) = 0;
};

// The backend's driver, made once for the test program.
UiDriver& Driver();

// Steps that each wait for their condition, then act from a posted call, so
// that an action may start a modal run of its own while the polling goes on
// (a toolkit may hold a timer whose own handler runs a modal loop). The
// polling stops when the steps are done or gone, whichever comes first: the
// event loop may poll once more after the modal run they drove has ended.
class Steps {
 public:
  Steps() = default;
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  ~Steps() { state_->gone = true; }

  Steps& Then(std::function<bool()> ready, std::function<void()> act) {
    state_->steps.push_back({std::move(ready), std::move(act)});
    return *this;
  }
  // Starts polling; the modal run the caller starts next drives it.
  void Start() {
    Driver().Every([state = state_] {
      if (state->gone) return false;
      if (state->busy) return true;
      if (state->next == state->steps.size()) return false;
      if (!state->steps[state->next].ready()) return true;
      state->busy = true;
      Driver().Post([state] {
        if (state->gone) return;
        Step& step = state->steps[state->next++];
        state->busy = false;
        step.act();
      });
      return true;
    });
  }
  bool Finished() const { return state_->next == state_->steps.size() && !state_->busy; }
  // The step that is waiting, counted from 0.
  std::size_t Position() const { return state_->next; }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  struct State {
    std::vector<Step> steps;
    std::size_t next = 0;
    bool busy = false;
    bool gone = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace pelinor::testing
