#include "ui/framework/data_exchange.h"

#include <QAbstractButton>
#include <QComboBox>

#include "text_rules/form_text.h"
#include "ui/framework/combo_box.h"
#include "ui/framework/dialog.h"
#include "ui/framework/message_box.h"

namespace pelinor {

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

QString ParseIntRangeMessage(std::int32_t min, std::int32_t max) {
  return QString::fromStdString(IntegerRangeMessage(min, max));
}

void DDX_Text(CDataExchange& dx, int id, std::int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareEditCtrl(id);
  if (!dx.saveAndValidate) {
    dx.Dialog().SetDlgItemText(id, QString::number(value));
    return;
  }
  const QByteArray text = dx.Dialog().GetDlgItemText(id).toLatin1();
  const std::optional<std::int32_t> read =
      ReadDialogInteger(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  if (!read) {
    AfxMessageBox(FromView(kNotAnIntegerMessage), MB_OK);
    dx.Fail();
    return;
  }
  value = *read;
}

void DDX_Text(CDataExchange& dx, int id, QString& value) {
  if (dx.Failed()) return;
  dx.PrepareEditCtrl(id);
  if (dx.saveAndValidate) {
    value = dx.Dialog().GetDlgItemText(id);
  } else {
    dx.Dialog().SetDlgItemText(id, value);
  }
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  dx.PrepareEditCtrl(id);
  if (dx.saveAndValidate) {
    // Characters beyond Latin-1 cannot be held in a single byte; they come
    // back as '?', as a narrow text would have them.
    value = dx.Dialog().GetDlgItemText(id).toLatin1().toStdString();
  } else {
    dx.Dialog().SetDlgItemText(
        id, QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
  }
}

void DDV_MinMaxInt(CDataExchange& dx, std::int32_t value, std::int32_t min, std::int32_t max) {
  if (dx.Failed() || !dx.saveAndValidate) return;
  if (value >= min && value <= max) return;
  AfxMessageBox(ParseIntRangeMessage(min, max), MB_OK);
  dx.Fail();
}

void DDX_Radio(CDataExchange& dx, int firstId, std::int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(firstId);
  const CDialog& dialog = dx.Dialog();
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
    if (t->controls[i].kind != ControlKind::RadioButton) continue;
    auto* radio = static_cast<QAbstractButton*>(dialog.ControlAt(i));
    if (radio == nullptr) continue;
    if (dx.saveAndValidate) {
      if (radio->isChecked()) value = index;
    } else {
      dx.Dialog().CheckDlgButton(t->controls[i].id, index == value ? 1 : 0);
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
  auto* widget = dx.Dialog().GetDlgItemAs<QComboBox>(id);
  if (control.Widget() != widget) control.Attach(widget);
}

}  // namespace pelinor
