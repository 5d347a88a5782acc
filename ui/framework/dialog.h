#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ui/framework/data_exchange.h"
#include "ui/framework/dialog_template.h"
#include "ui/framework/dialog_units.h"
#include "ui/framework/framework_ids.h"
#include "ui/framework/handles.h"
#include "ui/framework/message_map.h"

namespace pelinor {

struct DialogAccess;

// A dialog built from a template. The object lives before and after its
// window: DoModal makes the window and every control, runs it, and destroys
// it again, while the value fields of a derived class stay.
//
// A dialog given no owner takes the application's main window (if it has a
// window) as owner: it opens centred over it and keeps it disabled while it
// runs, and the control that had the focus in the owner gets it back
// afterwards. Without an owner it opens centred on the screen. Timers of
// other windows keep firing inside the modal run.
//
// Texts are UTF-8.
class CDialog {
 public:
  explicit CDialog(const DialogTemplate* dialogTemplate, WindowHandle owner = nullptr);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // kIdOk or kIdCancel (or whatever EndDialog was given); -1 when the window
  // cannot be made (no template, or the dialog is already open).
  int DoModal();
  // A modeless window: made, initialised and shown; false if it cannot be made.
  bool Create();
  void DestroyWindow();
  // Ends the modal run with result once the current handler returns.
  void EndDialog(int result);

  // false: towards the controls; true: from the controls, with the checks.
  // Gives false when the save pass failed.
  bool UpdateData(bool saveAndValidate = true);

  // Runs the click handler bound to id, most derived table first. false when
  // none is bound.
  bool DispatchClick(int id);

  WindowHandle Window() const;  // null while there is no window
  // false while the window waits for a dialog or box that it owns (its
  // controls still look enabled), and while there is no window.
  bool IsWindowEnabled() const;
  const DialogTemplate* Template() const { return template_; }
  DialogBaseUnits BaseUnits() const;  // of the window's font; zero without a window

  // Controls by id; null when the window does not exist or has no such
  // control (kIdStatic ones have none).
  WindowHandle GetDlgItem(int id) const;
  bool HasControl(int id) const { return GetDlgItem(id) != nullptr; }

  void EnableControl(int id, bool enable);
  bool IsControlEnabled(int id) const;
  // Focus to the control; an edit gets its whole text selected too.
  void GotoDlgCtrl(int id);
  void FocusControl(int id);
  void SelectAllText(int id);
  std::string GetControlText(int id) const;
  void SetControlText(int id, std::string_view text);
  // 0 clear, 1 ticked, 2 undetermined.
  int IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, int state);

  // The window's big and small icon.
  void SetIcon(IconHandle icon);

  // The window's system menu (on a desktop whose window manager owns the
  // title-bar menu, a window menu of the framework's own, opened by Alt+Space
  // and a right click on the window's free area). Choosing an item calls
  // OnSysCommand with its id. false when the window has no such menu.
  // HasSystemMenu takes the menu as GetSystemMenu does (the framework's own
  // is made then).
  bool HasSystemMenu();
  bool AppendSystemMenuSeparator();
  bool AppendSystemMenuItem(unsigned id, std::string_view text);

  // A repeating timer of this window; OnTimer(timerId) on each tick. Missed
  // ticks do not pile up. false when there is no window yet.
  bool SetTimer(int timerId, int intervalMs);
  void KillTimer(int timerId);

  static const MessageMap* ThisMessageMap();

  // What the backend holds while the window exists; its own business.
  struct State;

  // A command of the system menu; the default handling closes the window for
  // kScClose as the close box does.
  virtual void OnSysCommand(unsigned id);

 protected:
  virtual const MessageMap* GetMessageMap() const;
  virtual void DoDataExchange(CDataExchange& dx);
  // Runs the load pass. true: the focus goes to the first enabled tab stop.
  virtual bool OnInitDialog();
  // The save pass; ends the run with kIdOk when it succeeds.
  virtual void OnOK();
  // Ends the run with kIdCancel; no exchange.
  virtual void OnCancel();
  // Each time the window is shown or hidden.
  virtual void OnShowWindow(bool show);
  virtual void OnTimer(int timerId);
  // F1 with no Shift, Ctrl or Alt: the application's help command.
  virtual void OnHelpInfo();

 private:
  friend struct DialogAccess;

  const DialogTemplate* template_;
  std::unique_ptr<State> state_;
};

// The dialogs running modally right now, innermost last: message boxes are
// owned by the innermost one.
CDialog* InnermostRunningDialog();

}  // namespace pelinor
