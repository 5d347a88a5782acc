#include "ui/framework/data_exchange.h"

#include "text_rules/form_text.h"
#include "ui/framework/combo_box.h"
#include "ui/framework/dialog.h"
#include "ui/framework/log_edit.h"
#include "ui/framework/message_box.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

const ControlTemplate* FindControl(const CDialog& dialog, int id) {
  const DialogTemplate* t = dialog.Template();
  if (t == nullptr || id == kIdStatic) return nullptr;
  for (const ControlTemplate& control : t->controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// The control of id when the template says it is of that kind; a control
// object is never bound to a control of another kind.
WindowHandle ControlOfKind(const CDialog& dialog, int id, ControlKind kind, bool multiLine) {
  const ControlTemplate* control = FindControl(dialog, id);
  if (control == nullptr || control->kind != kind || control->multiLine != multiLine) {
    return nullptr;
  }
  return dialog.GetDlgItem(id);
}

}  // namespace

CDataExchange::CDataExchange(CDialog& dialog, bool save) : saveAndValidate(save), dialog_(dialog) {}

void CDataExchange::PrepareCtrl(int id) {
  lastControl_ = id;
  lastIsEdit_ = false;
}

void CDataExchange::PrepareEditCtrl(int id) {
  lastControl_ = id;
  lastIsEdit_ = true;
}

void CDataExchange::Fail() {
  failed_ = true;
  if (!saveAndValidate) return;
  dialog_.FocusControl(lastControl_);
  if (lastIsEdit_) dialog_.SelectAllText(lastControl_);
}

std::string ParseIntRangeMessage(std::int32_t min, std::int32_t max) {
  return IntegerRangeMessage(min, max);
}

void DDX_Text(CDataExchange& dx, int id, std::int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareEditCtrl(id);
  if (!dx.saveAndValidate) {
    dx.Dialog().SetControlText(id, std::to_string(value));
    return;
  }
  // Read as the narrow text the rule was made for: one byte per character.
  const std::string text = SingleByteFromText(dx.Dialog().GetControlText(id));
  const std::optional<std::int32_t> read = ReadDialogInteger(text);
  if (!read) {
    AfxMessageBox(std::string(kNotAnIntegerMessage), kMbOk);
    dx.Fail();
    return;
  }
  value = *read;
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  dx.PrepareEditCtrl(id);
  if (dx.saveAndValidate) {
    // Characters beyond the single-byte set come back as '?', as a narrow
    // text would have them.
    value = SingleByteFromText(dx.Dialog().GetControlText(id));
  } else {
    dx.Dialog().SetControlText(id, TextFromSingleByte(value));
  }
}

void DDV_MinMaxInt(CDataExchange& dx, std::int32_t value, std::int32_t min, std::int32_t max) {
  if (dx.Failed() || !dx.saveAndValidate) return;
  if (value >= min && value <= max) return;
  AfxMessageBox(ParseIntRangeMessage(min, max), kMbOk);
  dx.Fail();
}

void DDX_Radio(CDataExchange& dx, int firstId, std::int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(firstId);
  CDialog& dialog = dx.Dialog();
  const DialogTemplate* t = dialog.Template();
  if (t == nullptr) return;

  std::size_t first = t->controls.size();
  for (std::size_t i = 0; i < t->controls.size(); ++i) {
    if (t->controls[i].id == firstId) {
      first = i;
      break;
    }
  }
  if (dx.saveAndValidate) value = -1;
  int index = 0;
  // The group runs up to the next control that starts a group.
  for (std::size_t i = first; i < t->controls.size() && (i == first || !t->controls[i].group);
       ++i) {
    const ControlTemplate& control = t->controls[i];
    if (control.kind != ControlKind::RadioButton) continue;
    if (!dialog.HasControl(control.id)) continue;
    if (dx.saveAndValidate) {
      if (dialog.IsDlgButtonChecked(control.id) == 1) value = index;
    } else {
      dialog.CheckDlgButton(control.id, index == value ? 1 : 0);
    }
    ++index;
  }
}

void DDX_Check(CDataExchange& dx, int id, std::int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  if (dx.saveAndValidate) {
    value = dx.Dialog().IsDlgButtonChecked(id);
    return;
  }
  if (value < 0 || value > 2) value = 0;
  dx.Dialog().CheckDlgButton(id, value);
}

void DDX_Control(CDataExchange& dx, int id, CComboBox& control) {
  if (dx.Failed()) return;
  const WindowHandle list = ControlOfKind(dx.Dialog(), id, ControlKind::DropList, false);
  if (control.Control() != list) control.Attach(list);
}

void DDX_Control(CDataExchange& dx, int id, CLogEdit& control) {
  if (dx.Failed()) return;
  const WindowHandle edit = ControlOfKind(dx.Dialog(), id, ControlKind::Edit, true);
  if (control.Control() != edit) control.Attach(edit);
}

}  // namespace pelinor
