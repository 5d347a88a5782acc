#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>

#include "ui/framework/data_exchange.h"
#include "ui/framework/dialog_template.h"
#include "ui/framework/dialog_units.h"
#include "ui/framework/framework_ids.h"
#include "ui/framework/message_map.h"

class QDialog;
class QEvent;

namespace pelinor {

class DialogWindow;

// A dialog built from a template. The object lives before and after its
// window: DoModal makes the window and every control, runs it, and destroys
// it again, while the value fields of a derived class stay.
//
// A dialog given no owner takes the application's main window (if it has a
// window) as owner: it opens centred over it and keeps it disabled while it
// runs: the owner takes no input but keeps its look, and its focused control
// gets the focus back afterwards. Without an owner it opens centred on the
// screen. Timers of other windows keep firing inside the modal run.
class CDialog {
 public:
  explicit CDialog(const DialogTemplate* dialogTemplate, QWidget* owner = nullptr);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // IDOK or IDCANCEL (or whatever EndDialog was given); -1 when the window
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

  QDialog* Window() const;  // null while there is no window
  // false while the window waits for a dialog or box that it owns (its
  // controls still look enabled), and while there is no window.
  bool IsWindowEnabled() const;
  const DialogTemplate* Template() const { return template_; }
  DialogBaseUnits BaseUnits() const;  // of the window's font; zero without a window

  // Controls by id (IDC_STATIC ones only by template index). Null when the
  // window does not exist or has no such control.
  QWidget* GetDlgItem(int id) const;
  template <class W>
  W* GetDlgItemAs(int id) const {
    return qobject_cast<W*>(GetDlgItem(id));
  }
  QWidget* ControlAt(std::size_t templateIndex) const;

  void EnableControl(int id, bool enable);
  // Focus to the control; an edit gets its whole text selected too.
  void GotoDlgCtrl(int id);
  void FocusControl(int id);
  void SelectAllText(int id);
  QString GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const QString& text);
  // 0 clear, 1 ticked, 2 undetermined.
  int IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, int state);

  // A repeating timer of this window; OnTimer(timerId) on each tick. Missed
  // ticks do not pile up. false when there is no window yet.
  bool SetTimer(int timerId, int intervalMs);
  void KillTimer(int timerId);

  static const MessageMap* ThisMessageMap();

 protected:
  virtual const MessageMap* GetMessageMap() const;
  virtual void DoDataExchange(CDataExchange& dx);
  // Runs the load pass. true: the focus goes to the first enabled tab stop.
  virtual bool OnInitDialog();
  // The save pass; ends the run with IDOK when it succeeds.
  virtual void OnOK();
  // Ends the run with IDCANCEL; no exchange.
  virtual void OnCancel();
  // Each time the window is shown or hidden.
  virtual void OnShowWindow(bool show);
  virtual void OnTimer(int timerId);
  // Every event of the dialog window, before the framework handles it; true
  // consumes it (window menus, F1 and the like).
  virtual bool OnWindowEvent(QEvent& event);

 private:
  friend class DialogWindow;
  struct State;

  bool MakeWindow();
  void HandleEnterKey();

  const DialogTemplate* template_;
  std::unique_ptr<State> state_;
};

// The dialogs running modally right now, innermost last: message boxes are
// owned by the innermost one.
CDialog* InnermostRunningDialog();

}  // namespace pelinor
