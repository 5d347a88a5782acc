#include "ui/framework/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "ui/framework/dialog_controls.h"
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

// Clearing every button of an exclusive group needs the group's exclusivity
// lifted for a moment.
void SetRadioChecked(QAbstractButton& button, bool checked) {
  QButtonGroup* group = button.group();
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive) group->setExclusive(false);
  button.setChecked(checked);
  if (exclusive) group->setExclusive(true);
}

Qt::WindowFlags FlagsFor(const WindowStyle& style) {
  Qt::WindowFlags flags = style.appWindow ? Qt::Window : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (style.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  if (!style.sizingBorder) flags |= Qt::MSWindowsFixedSizeDialogHint;
  return flags;
}

QWidget* FirstTabStop(const DialogTemplate& t, const std::vector<QWidget*>& controls) {
  for (std::size_t i = 0; i < controls.size() && i < t.controls.size(); ++i) {
    if (t.controls[i].tabStop && !controls[i]->isHidden() && controls[i]->isEnabled())
      return controls[i];
  }
  return nullptr;
}

}  // namespace

struct CDialog::State {
  QPointer<QWidget> explicitOwner;
  std::unique_ptr<DialogWindow> window;
  std::vector<QWidget*> controls;  // template order
  std::map<int, QWidget*> byId;
  std::map<int, QTimer*> timers;
  DialogBaseUnits units;
  QPointer<QWidget> owner;
  QEventLoop* loop = nullptr;
  bool ended = false;
  int result = -1;
};

// DialogWindow

DialogWindow::DialogWindow(CDialog& dialog) : QDialog(nullptr), dialog_(&dialog) {}

DialogWindow::~DialogWindow() {
  dialog_ = nullptr;
}

void DialogWindow::accept() {
  if (dialog_ != nullptr) dialog_->DispatchClick(IDOK);
}

void DialogWindow::reject() {
  if (dialog_ != nullptr) dialog_->DispatchClick(IDCANCEL);
}

bool DialogWindow::event(QEvent* event) {
  if (dialog_ != nullptr && dialog_->OnWindowEvent(*event)) return true;
  return QDialog::event(event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (dialog_ == nullptr) return QDialog::keyPressEvent(event);
  const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Escape && chord == Qt::NoModifier) {
    dialog_->DispatchClick(IDCANCEL);
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(chord & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
    dialog_->HandleEnterKey();
    return;
  }
  event->ignore();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The close box (and Alt+F4) are Cancel; the run ends only if OnCancel ends it.
  event->ignore();
  if (dialog_ != nullptr) dialog_->DispatchClick(IDCANCEL);
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (dialog_ != nullptr) dialog_->OnShowWindow(true);
}

void DialogWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (dialog_ != nullptr) dialog_->OnShowWindow(false);
}

// CDialog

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
  const DialogTemplate& t = *template_;
  auto window = std::make_unique<DialogWindow>(*this);
  window->setWindowFlags(FlagsFor(t.style));
  window->setWindowTitle(FromTemplateText(t.caption));
  window->setFont(DialogFont(t.fontFace, t.fontPointSize));
  state_->units = MeasureDialogBaseUnits(window->font());
  const QRect client = MapDialogRect(0, 0, t.width, t.height, state_->units);
  if (t.style.sizingBorder) {
    window->resize(client.size());
  } else {
    window->setFixedSize(client.size());
  }

  state_->controls.clear();
  state_->byId.clear();
  QButtonGroup* radioGroup = nullptr;
  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& control : t.controls) {
    QWidget* widget = MakeControl(control, *window, state_->units);
    state_->controls.push_back(widget);
    if (control.id != IDC_STATIC) state_->byId.emplace(control.id, widget);

    if (control.group) radioGroup = nullptr;
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      if (radioGroup == nullptr) radioGroup = new QButtonGroup(window.get());
      radioGroup->addButton(radio);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button != nullptr && control.id != IDC_STATIC) {
      const int id = control.id;
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [this, id] { DispatchClick(id); });
    }
    if (control.tabStop) {
      if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
      previousTabStop = widget;
    }
  }
  state_->window = std::move(window);
  state_->ended = false;
  state_->result = -1;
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
  QWidget* owner = state_->explicitOwner;
  if (owner == nullptr) {
    CDialog* main = MainDialog();
    if (main != nullptr && main != this) owner = main->Window();
  }
  state_->owner = owner;
  DialogWindow& window = *state_->window;
  SetWindowOwner(window, owner);
  window.setWindowModality(Qt::ApplicationModal);
  RunningDialogs().push_back(this);

  ModalOwnerScope ownerWaits(owner);
  const bool focusFirst = OnInitDialog();
  if (!state_->ended && state_->window) {
    CentreWindow(window, owner);
    window.show();
    window.activateWindow();
    if (focusFirst) {
      if (QWidget* first = FirstTabStop(*template_, state_->controls))
        first->setFocus(Qt::TabFocusReason);
    }
    if (!state_->ended) {
      QEventLoop loop;
      state_->loop = &loop;
      loop.exec(QEventLoop::DialogExec);
      state_->loop = nullptr;
    }
  }

  QPointer<QWidget> guardedOwner = state_->owner;
  ownerWaits.Release();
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
  QWidget* owner = state_->explicitOwner;
  if (owner == nullptr) {
    CDialog* main = MainDialog();
    if (main != nullptr && main != this) owner = main->Window();
  }
  state_->owner = owner;
  SetWindowOwner(*state_->window, owner);
  const bool focusFirst = OnInitDialog();
  if (!state_->window) return false;
  CentreWindow(*state_->window, owner);
  if (!state_->ended) state_->window->show();
  if (focusFirst) {
    if (QWidget* first = FirstTabStop(*template_, state_->controls))
      first->setFocus(Qt::TabFocusReason);
  }
  return true;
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

QWidget* CDialog::GetDlgItem(int id) const {
  const auto it = state_->byId.find(id);
  return it == state_->byId.end() ? nullptr : it->second;
}

QWidget* CDialog::ControlAt(std::size_t templateIndex) const {
  return templateIndex < state_->controls.size() ? state_->controls[templateIndex] : nullptr;
}

void CDialog::EnableControl(int id, bool enable) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
}

void CDialog::FocusControl(int id) {
  if (QWidget* control = GetDlgItem(id)) control->setFocus(Qt::OtherFocusReason);
}

void CDialog::SelectAllText(int id) {
  QWidget* control = GetDlgItem(id);
  if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
  if (auto* text = qobject_cast<QPlainTextEdit*>(control)) text->selectAll();
}

void CDialog::GotoDlgCtrl(int id) {
  FocusControl(id);
  SelectAllText(id);
}

QString CDialog::GetDlgItemText(int id) const {
  QWidget* control = GetDlgItem(id);
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
    // A multi-line edit hands out its lines with "\r\n" line ends.
    QString plain = text->toPlainText();
    plain.replace(u'\n', QStringLiteral("\r\n"));
    return plain;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return {};
}

void CDialog::SetDlgItemText(int id, const QString& value) {
  QWidget* control = GetDlgItem(id);
  if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setText(value);
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
    QString plain = value;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->setPlainText(plain);
    // Shown from its first line, caret at the start.
    text->moveCursor(QTextCursor::Start);
    text->verticalScrollBar()->setValue(0);
    text->horizontalScrollBar()->setValue(0);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(value);
  }
}

int CDialog::IsDlgButtonChecked(int id) const {
  QWidget* control = GetDlgItem(id);
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    switch (box->checkState()) {
      case Qt::Checked:
        return 1;
      case Qt::PartiallyChecked:
        return 2;
      case Qt::Unchecked:
        return 0;
    }
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked() ? 1 : 0;
  return 0;
}

void CDialog::CheckDlgButton(int id, int state) {
  QWidget* control = GetDlgItem(id);
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    if (state == 2) {
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      box->setTristate(false);
      box->setCheckState(state != 0 ? Qt::Checked : Qt::Unchecked);
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    SetRadioChecked(*button, state != 0);
  }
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
