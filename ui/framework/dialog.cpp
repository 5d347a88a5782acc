#include "ui/framework/dialog.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "ui/framework/dialog_builder.h"
#include "ui/framework/dialog_state.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/modal_owner.h"
#include "ui/framework/win_app.h"
#include "ui/framework/window_placement.h"

namespace pelinor {

namespace {

std::vector<CDialog*>& RunningDialogs() {
  static std::vector<CDialog*> running;
  return running;
}

QWidget* FirstTabStop(const DialogTemplate& t, const std::vector<BuiltControl>& controls) {
  for (std::size_t i = 0; i < controls.size() && i < t.controls.size(); ++i) {
    QWidget* control = controls[i].widget;
    if (t.controls[i].tabStop && !control->isHidden() && control->isEnabled()) return control;
  }
  return nullptr;
}

}  // namespace

CDialog::CDialog(const DialogTemplate* dialogTemplate, QWidget* owner)
    : template_(dialogTemplate), state_(std::make_unique<State>()) {
  state_->explicitOwner = owner;
}

CDialog::~CDialog() {
  if (state_->loop != nullptr) state_->loop->exit();
  auto& running = RunningDialogs();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  DestroyWindow();
}

const MessageMap* CDialog::ThisMessageMap() {
  static constexpr ClickHandler kHandlers[] = {
      OnClicked<&CDialog::OnOK>(IDOK),
      OnClicked<&CDialog::OnCancel>(IDCANCEL),
  };
  static constexpr MessageMap kMap{nullptr, kHandlers};
  return &kMap;
}

const MessageMap* CDialog::GetMessageMap() const {
  return ThisMessageMap();
}

bool CDialog::DispatchClick(int id) {
  for (const MessageMap* map = GetMessageMap(); map != nullptr;
       map = map->base ? map->base() : nullptr) {
    for (const ClickHandler& handler : map->handlers) {
      if (handler.controlId == id) {
        handler.invoke(*this);
        return true;
      }
    }
  }
  return false;
}

void CDialog::DoDataExchange(CDataExchange&) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::OnShowWindow(bool) {}

void CDialog::OnTimer(int) {}

bool CDialog::OnWindowEvent(QEvent&) {
  return false;
}

bool CDialog::UpdateData(bool saveAndValidate) {
  if (!state_->window) return false;
  CDataExchange exchange(*this, saveAndValidate);
  DoDataExchange(exchange);
  return !exchange.Failed();
}

bool CDialog::MakeWindow() {
  if (template_ == nullptr || state_->window) return false;
  BuiltWindow built = BuildDialogWindow(*template_, *this);
  state_->byId.clear();
  for (std::size_t i = 0; i < built.controls.size(); ++i) {
    if (template_->controls[i].id != IDC_STATIC)
      state_->byId.emplace(template_->controls[i].id, built.controls[i]);
  }
  state_->controls = std::move(built.controls);
  state_->units = built.units;
  state_->window = std::move(built.window);
  state_->ended = false;
  state_->result = -1;
  return true;
}

// Both lifecycles open the window the same way: the given owner, else the
// main window; a modal run blocks its owner and counts as running before
// OnInitDialog, so that message boxes from there are owned by it; then
// placement over the owner, showing (unless the dialog has already ended)
// and the first focus. false when OnInitDialog destroyed the window.
bool CDialog::OpenWindow(bool modal, std::optional<ModalOwnerScope>& ownerWaits) {
  QWidget* owner = state_->explicitOwner;
  if (owner == nullptr) {
    CDialog* main = MainDialog();
    if (main != nullptr && main != this) owner = main->Window();
  }
  state_->owner = owner;
  DialogWindow& window = *state_->window;
  SetWindowOwner(window, owner);
  if (modal) {
    window.setWindowModality(Qt::ApplicationModal);
    RunningDialogs().push_back(this);
    ownerWaits.emplace(owner);
  }
  const bool focusFirst = OnInitDialog();
  if (!state_->window) return false;
  // A modal run that ended in OnInitDialog is never shown at all.
  if (modal && state_->ended) return true;
  CentreWindow(*state_->window, owner);
  if (!state_->ended) {
    state_->window->show();
    if (modal) state_->window->activateWindow();
  }
  if (focusFirst) {
    if (QWidget* first = FirstTabStop(*template_, state_->controls))
      first->setFocus(Qt::TabFocusReason);
  }
  return true;
}

void CDialog::DestroyWindow() {
  if (!state_->window) return;
  state_->timers.clear();
  // Controls go with their window; nothing may reach them afterwards.
  std::unique_ptr<DialogWindow> window = std::move(state_->window);
  state_->controls.clear();
  state_->byId.clear();
  window.reset();
}

int CDialog::DoModal() {
  if (state_->window || !MakeWindow()) return -1;
  std::optional<ModalOwnerScope> ownerWaits;
  if (OpenWindow(true, ownerWaits) && !state_->ended) {
    QEventLoop loop;
    state_->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    state_->loop = nullptr;
  }

  QPointer<QWidget> guardedOwner = state_->owner;
  ownerWaits->Release();
  if (state_->window && state_->window->isVisible()) state_->window->hide();
  auto& running = RunningDialogs();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  const int result = state_->result;
  DestroyWindow();
  if (guardedOwner) guardedOwner->window()->activateWindow();
  return result;
}

bool CDialog::Create() {
  if (state_->window || !MakeWindow()) return false;
  std::optional<ModalOwnerScope> unused;
  return OpenWindow(false, unused);
}

void CDialog::EndDialog(int result) {
  state_->result = result;
  state_->ended = true;
  if (state_->window && state_->window->isVisible()) state_->window->hide();
  if (state_->loop != nullptr) state_->loop->exit();
}

void CDialog::HandleEnterKey() {
  QWidget* focus = state_->window ? state_->window->focusWidget() : nullptr;
  if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && button->isEnabled()) {
    button->click();
    return;
  }
  int defaultId = IDOK;
  for (const ControlTemplate& control : template_->controls) {
    if (control.defaultButton) defaultId = control.id;
  }
  QWidget* defaultControl = GetDlgItem(defaultId);
  if (defaultControl != nullptr && !defaultControl->isEnabled()) {
    QApplication::beep();
    return;
  }
  DispatchClick(defaultId);
}

QDialog* CDialog::Window() const {
  return state_->window.get();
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

CDialog* InnermostRunningDialog() {
  const auto& running = RunningDialogs();
  return running.empty() ? nullptr : running.back();
}

}  // namespace pelinor
