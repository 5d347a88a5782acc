// CDialog on Qt Widgets: making the window, the one open step that DoModal
// and Create share (owner lookup, placement, showing, first focus), the modal
// run, EndDialog, timers, the window menu and the icon.

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <optional>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/message_box.h"
#include "ui/framework/qt/dialog_builder.h"
#include "ui/framework/qt/dialog_state.h"
#include "ui/framework/qt/dialog_window.h"
#include "ui/framework/qt/modal_owner.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/qt/window_menu.h"
#include "ui/framework/qt/window_placement.h"
#include "ui/framework/running_dialogs.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

QWidget* FirstTabStop(const DialogTemplate& t, const std::vector<BuiltControl>& controls) {
  for (std::size_t i = 0; i < controls.size() && i < t.controls.size(); ++i) {
    QWidget* control = controls[i].widget;
    if (t.controls[i].tabStop && !control->isHidden() && control->isEnabled()) return control;
  }
  return nullptr;
}

bool MakeWindow(CDialog& dialog) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  const DialogTemplate* t = dialog.Template();
  if (t == nullptr || state.window) return false;
  BuiltWindow built = BuildDialogWindow(*t, dialog);
  state.byId.clear();
  for (std::size_t i = 0; i < built.controls.size(); ++i) {
    if (t->controls[i].id != kIdStatic) state.byId.emplace(t->controls[i].id, built.controls[i]);
  }
  state.controls = std::move(built.controls);
  state.units = built.units;
  state.window = std::move(built.window);
  state.ended = false;
  state.result = -1;
  // F1 with no modifier is the help command; the window's shortcut, so that
  // a control's own use of the key comes first.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), state.window.get());
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, state.window.get(),
                   [&dialog] { DialogAccess::HelpInfo(dialog); });
  return true;
}

// Both lifecycles open the window the same way: the given owner, else the
// main window; a modal run blocks its owner and counts as running before
// OnInitDialog, so that message boxes from there are owned by it; then
// placement over the owner, showing (unless the dialog has already ended)
// and the first focus. false when OnInitDialog destroyed the window.
bool OpenWindow(CDialog& dialog, bool modal, std::optional<ModalOwnerScope>& ownerWaits) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  QWidget* owner = state.explicitOwner;
  if (owner == nullptr) {
    CDialog* main = MainDialog();
    if (main != nullptr && main != &dialog) owner = QtWindow(*main);
  }
  state.owner = owner;
  DialogWindow& window = *state.window;
  SetWindowOwner(window, owner);
  if (modal) {
    window.setWindowModality(Qt::ApplicationModal);
    RunningDialogs().push_back(&dialog);
    ownerWaits.emplace(owner);
  }
  const bool focusFirst = DialogAccess::InitDialog(dialog);
  if (!state.window) return false;
  // A modal run that ended in OnInitDialog is never shown at all.
  if (modal && state.ended) return true;
  CentreWindow(*state.window, owner);
  if (!state.ended) {
    state.window->show();
    if (modal) state.window->activateWindow();
  }
  if (focusFirst) {
    if (QWidget* first = FirstTabStop(*dialog.Template(), state.controls))
      first->setFocus(Qt::TabFocusReason);
  }
  return true;
}

WindowMenu* EnsureWindowMenu(CDialog& dialog) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  if (!state.window) return nullptr;
  if (state.windowMenu == nullptr) {
    state.windowMenu =
        new WindowMenu(*state.window, [&dialog](unsigned id) { dialog.OnSysCommand(id); });
    // What the title-bar menu offers first.
    state.windowMenu->AppendItem(kScClose, QStringLiteral("&Close\tAlt+F4"));
  }
  return state.windowMenu;
}

}  // namespace

// The dialog manager's Enter: the focused push button, else the default
// button, unless that is disabled.
void HandleEnterKey(CDialog& dialog) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  QWidget* focus = state.window ? state.window->focusWidget() : nullptr;
  if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && button->isEnabled()) {
    button->click();
    return;
  }
  int defaultId = kIdOk;
  for (const ControlTemplate& control : dialog.Template()->controls) {
    if (control.defaultButton) defaultId = control.id;
  }
  QWidget* defaultControl = QtControl(dialog, defaultId);
  if (defaultControl != nullptr && !defaultControl->isEnabled()) {
    QApplication::beep();
    return;
  }
  dialog.DispatchClick(defaultId);
}

// The window menu takes the right clicks on the window's free area.
bool HandleWindowEvent(CDialog& dialog, QEvent& event) {
  CDialog::State& state = DialogAccess::StateOf(dialog);
  return event.type() == QEvent::ContextMenu && state.windowMenu != nullptr &&
         state.windowMenu->HandleContextMenu(static_cast<QContextMenuEvent&>(event));
}

CDialog::CDialog(const DialogTemplate* dialogTemplate, WindowHandle owner)
    : template_(dialogTemplate), state_(std::make_unique<State>()) {
  state_->explicitOwner = QtWidget(owner);
}

CDialog::~CDialog() {
  if (state_->loop != nullptr) state_->loop->exit();
  ForgetRunningDialog(*this);
  DestroyWindow();
}

void CDialog::DestroyWindow() {
  if (!state_->window) return;
  state_->timers.clear();
  MessageBoxSeam::ForgetOwner(Window());
  // Controls go with their window; nothing may reach them afterwards.
  std::unique_ptr<DialogWindow> window = std::move(state_->window);
  state_->controls.clear();
  state_->byId.clear();
  window.reset();
}

int CDialog::DoModal() {
  if (state_->window || !MakeWindow(*this)) return -1;
  std::optional<ModalOwnerScope> ownerWaits;
  if (OpenWindow(*this, true, ownerWaits) && !state_->ended) {
    QEventLoop loop;
    state_->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    state_->loop = nullptr;
  }

  QPointer<QWidget> guardedOwner = state_->owner;
  ownerWaits->Release();
  if (state_->window && state_->window->isVisible()) state_->window->hide();
  ForgetRunningDialog(*this);
  const int result = state_->result;
  DestroyWindow();
  if (guardedOwner) guardedOwner->window()->activateWindow();
  return result;
}

bool CDialog::Create() {
  if (state_->window || !MakeWindow(*this)) return false;
  std::optional<ModalOwnerScope> unused;
  return OpenWindow(*this, false, unused);
}

void CDialog::EndDialog(int result) {
  state_->result = result;
  state_->ended = true;
  if (state_->window && state_->window->isVisible()) state_->window->hide();
  if (state_->loop != nullptr) state_->loop->exit();
}

WindowHandle CDialog::Window() const {
  return HandleOf(state_->window.get());
}

bool CDialog::IsWindowEnabled() const {
  return state_->window && pelinor::IsWindowEnabled(*state_->window);
}

DialogBaseUnits CDialog::BaseUnits() const {
  return state_->window ? state_->units : DialogBaseUnits{};
}

bool CDialog::SetTimer(int timerId, int intervalMs) {
  if (!state_->window) return false;
  KillTimer(timerId);
  auto* timer = new QTimer(state_->window.get());
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, timer, [this, timerId] { OnTimer(timerId); });
  timer->start();
  state_->timers[timerId] = timer;
  return true;
}

void CDialog::KillTimer(int timerId) {
  const auto it = state_->timers.find(timerId);
  if (it == state_->timers.end()) return;
  delete it->second;
  state_->timers.erase(it);
}

void CDialog::SetIcon(IconHandle icon) {
  if (state_->window) state_->window->setWindowIcon(QtIcon(icon));
}

bool CDialog::HasSystemMenu() {
  return EnsureWindowMenu(*this) != nullptr;
}

bool CDialog::AppendSystemMenuSeparator() {
  WindowMenu* menu = EnsureWindowMenu(*this);
  if (menu == nullptr) return false;
  menu->AppendSeparator();
  return true;
}

bool CDialog::AppendSystemMenuItem(unsigned id, std::string_view text) {
  WindowMenu* menu = EnsureWindowMenu(*this);
  if (menu == nullptr) return false;
  menu->AppendItem(id, QtText(text));
  return true;
}

void CDialog::OnSysCommand(unsigned id) {
  // The close command takes the close box's way.
  if ((id & 0xFFF0u) == kScClose && state_->window) state_->window->close();
}

QDialog* QtWindow(const CDialog& dialog) {
  return DialogAccess::StateOf(dialog).window.get();
}

WindowMenu* QtWindowMenu(const CDialog& dialog) {
  return DialogAccess::StateOf(dialog).windowMenu;
}

}  // namespace pelinor
