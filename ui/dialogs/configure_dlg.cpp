#include "ui/dialogs/configure_dlg.h"

#include "ui/dialogs/resources.h"

namespace pelinor {

namespace ids = configure_ids;

CConfigureDlg::CConfigureDlg(WindowHandle owner)
    : CDialog(FindDialogTemplate(kConfigureTemplate), owner) {}

CConfigureDlg::~CConfigureDlg() = default;

const MessageMap* CConfigureDlg::GetMessageMap() const {
  static constexpr ClickHandler kHandlers[] = {
      OnClicked<&CConfigureDlg::OnUseDhcp>(ids::kUseDhcp),
      OnClicked<&CConfigureDlg::OnSetManually>(ids::kSetManually),
      OnClicked<&CConfigureDlg::OnReset>(ids::kReset),
  };
  static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kHandlers};
  return &kMap;
}

void CConfigureDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  // Gateway, IP, mask, each left to right: each octet is read and checked
  // before the next, so the first bad one is the one reported.
  const auto octetRow = [&dx](const std::array<int, 4>& edits,
                              std::array<std::int32_t, 4>& octets) {
    for (std::size_t i = 0; i < edits.size(); ++i) {
      DDX_Text(dx, edits[i], octets[i]);
      DDV_MinMaxInt(dx, octets[i], 0, 255);
    }
  };
  octetRow(ids::kGatewayOctets, gatewayOctet);
  octetRow(ids::kIpOctets, ipOctet);
  octetRow(ids::kMaskOctets, maskOctet);
  DDX_Radio(dx, ids::kUseDhcp, useManual);
  for (std::size_t i = 0; i < ids::kMacOctets.size(); ++i)
    DDX_Text(dx, ids::kMacOctets[i], macText[i]);
  DDX_Check(dx, ids::kReset, resetCheck);
  DDX_Check(dx, ids::kDefaults, defaultsCheck);
  DDX_Check(dx, ids::kAllowMacChange, allowMacChange);
}

bool CConfigureDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateEnables();
  return true;
}

void CConfigureDlg::UpdateEnables() {
  for (const int id : ids::kMacOctets) EnableControl(id, allowMacChange != 0);
  for (const int id : ids::kMaskOctets) EnableControl(id, useManual != 0);
  for (const int id : ids::kIpOctets) EnableControl(id, useManual != 0);
}

void CConfigureDlg::OnUseDhcp() {
  useManual = 0;
  UpdateEnables();
}

void CConfigureDlg::OnSetManually() {
  useManual = 1;
  UpdateEnables();
}

void CConfigureDlg::OnReset() {
  // The auto check box has flipped itself already; the field follows suit
  // without looking at it.
  resetCheck = resetCheck == 0 ? 1 : 0;
  const bool enable = resetCheck == 0;
  for (const int id : ids::kMaskOctets) EnableControl(id, enable);
  for (const int id : ids::kIpOctets) EnableControl(id, enable);
  for (const int id : ids::kGatewayOctets) EnableControl(id, enable);
  for (const int id : ids::kMacOctets) EnableControl(id, enable);
}

}  // namespace pelinor
