// What every backend's CDialog shares: the click table, the default
// handlers, the data exchange passes and the list of running dialogs.

#include "ui/framework/dialog.h"

#include <algorithm>

#include "ui/framework/running_dialogs.h"
#include "ui/framework/win_app.h"

namespace pelinor {

std::vector<CDialog*>& RunningDialogs() {
  static std::vector<CDialog*> running;
  return running;
}

void ForgetRunningDialog(CDialog& dialog) {
  auto& running = RunningDialogs();
  running.erase(std::remove(running.begin(), running.end(), &dialog), running.end());
}

CDialog* InnermostRunningDialog() {
  const auto& running = RunningDialogs();
  return running.empty() ? nullptr : running.back();
}

const MessageMap* CDialog::ThisMessageMap() {
  static constexpr ClickHandler kHandlers[] = {
      OnClicked<&CDialog::OnOK>(kIdOk),
      OnClicked<&CDialog::OnCancel>(kIdCancel),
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
  EndDialog(kIdOk);
}

void CDialog::OnCancel() {
  EndDialog(kIdCancel);
}

void CDialog::OnShowWindow(bool) {}

void CDialog::OnTimer(int) {}

void CDialog::OnHelpInfo() {
  if (CWinApp* app = AfxGetApp()) app->OnHelp();
}

bool CDialog::UpdateData(bool saveAndValidate) {
  if (Window() == nullptr) return false;
  CDataExchange exchange(*this, saveAndValidate);
  DoDataExchange(exchange);
  return !exchange.Failed();
}

void CDialog::GotoDlgCtrl(int id) {
  FocusControl(id);
  SelectAllText(id);
}

}  // namespace pelinor
