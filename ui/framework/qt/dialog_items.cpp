// CDialog's controls by id: their texts, checks, focus and enabled state,
// each through its kind's entry of the control table.

#include <QWidget>

#include "ui/framework/dialog.h"
#include "ui/framework/qt/dialog_state.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/running_dialogs.h"

namespace pelinor {

namespace {

// The pointer leads into the map and is good only until the entry goes, and DestroyWindow clears
// them all, so callers use it at once and do not store it.
const BuiltControl* Find(const std::map<int, BuiltControl>& byId, int id) {
  const auto it = byId.find(id);
  return it == byId.end() ? nullptr : &it->second;
}

}  // namespace

WindowHandle CDialog::GetDlgItem(int id) const {
  return HandleOf(QtControl(*this, id));
}

// Null for an unknown id and while there is no window. Controls with kIdStatic are not in the map,
// and if two controls share an id the first in the template is found, because MakeWindow fills the
// map with emplace.
QWidget* QtControl(const CDialog& dialog, int id) {
  const BuiltControl* control = Find(DialogAccess::StateOf(dialog).byId, id);
  return control != nullptr ? control->widget : nullptr;
}

// Reaches controls by their place in the template, and so also those with kIdStatic, which have no
// entry by id. An index past the end gives null.
QWidget* QtControlAt(const CDialog& dialog, std::size_t templateIndex) {
  const auto& controls = DialogAccess::StateOf(dialog).controls;
  return templateIndex < controls.size() ? controls[templateIndex].widget : nullptr;
}

void CDialog::EnableControl(int id, bool enable) {
  if (QWidget* control = QtControl(*this, id)) control->setEnabled(enable);
}

// An unknown id counts as disabled. Qt also reports a control as disabled while its window is.
bool CDialog::IsControlEnabled(int id) const {
  const QWidget* control = QtControl(*this, id);
  return control != nullptr && control->isEnabled();
}

void CDialog::FocusControl(int id) {
  if (QWidget* control = QtControl(*this, id)) control->setFocus(Qt::OtherFocusReason);
}

void CDialog::SelectAllText(int id) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->selectAll(*control->widget);
}

std::string CDialog::GetControlText(int id) const {
  const BuiltControl* control = Find(state_->byId, id);
  return control != nullptr ? Utf8(control->access->getText(*control->widget)) : std::string();
}

void CDialog::SetControlText(int id, std::string_view text) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->setText(*control->widget, QtText(text));
}

// 0 can mean a clear box, a kind without a check or an unknown id; the caller cannot tell them
// apart.
int CDialog::IsDlgButtonChecked(int id) const {
  const BuiltControl* control = Find(state_->byId, id);
  return control != nullptr ? control->access->getCheck(*control->widget) : 0;
}

void CDialog::CheckDlgButton(int id, int state) {
  if (const BuiltControl* control = Find(state_->byId, id))
    control->access->setCheck(*control->widget, state);
}

}  // namespace pelinor
