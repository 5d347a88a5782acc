// CDialog's controls by id: their texts, checks, focus and enabled state,
// each through its kind's entry of the control table.

#include <QWidget>

#include "ui/framework/dialog.h"
#include "ui/framework/dialog_state.h"

namespace pelinor {

namespace {

const BuiltControl* Find(const std::map<int, BuiltControl>& byId, int id) {
  const auto it = byId.find(id);
  return it == byId.end() ? nullptr : &it->second;
}

}  // namespace

QWidget* CDialog::GetDlgItem(int id) const {
  const BuiltControl* control = Find(state_->byId, id);
  return control != nullptr ? control->widget : nullptr;
}

QWidget* CDialog::ControlAt(std::size_t templateIndex) const {
  return templateIndex < state_->controls.size() ? state_->controls[templateIndex].widget : nullptr;
}

void CDialog::EnableControl(int id, bool enable) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
}

void CDialog::FocusControl(int id) {
  if (QWidget* control = GetDlgItem(id)) control->setFocus(Qt::OtherFocusReason);
}

void CDialog::SelectAllText(int id) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->selectAll(*control->widget);
}

void CDialog::GotoDlgCtrl(int id) {
  FocusControl(id);
  SelectAllText(id);
}

QString CDialog::GetDlgItemText(int id) const {
  const BuiltControl* control = Find(state_->byId, id);
  return control != nullptr ? control->access->getText(*control->widget) : QString();
}

void CDialog::SetDlgItemText(int id, const QString& text) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->setText(*control->widget, text);
}

int CDialog::IsDlgButtonChecked(int id) const {
  const BuiltControl* control = Find(state_->byId, id);
  return control != nullptr ? control->access->getCheck(*control->widget) : 0;
}

void CDialog::CheckDlgButton(int id, int state) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->setCheck(*control->widget, state);
}

}  // namespace pelinor
