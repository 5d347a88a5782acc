#pragma once

#include "exchange/config_form_values.h"
#include "ui/framework/dialog.h"

namespace pelinor {

// The configuration dialog. Its public value fields are those of
// ConfigFormValues (gatewayOctet, ipOctet, maskOctet, useManual, macText,
// resetCheck, defaultsCheck, allowMacChange), so a caller copies a whole form
// in with Values() = form and out with form = Values().
class CConfigureDlg : public CDialog, public ConfigFormValues {
 public:
  explicit CConfigureDlg(WindowHandle owner = nullptr);
  ~CConfigureDlg() override;

  ConfigFormValues& Values() { return *this; }
  const ConfigFormValues& Values() const { return *this; }

  // The MAC edits follow allowMacChange, the mask and IP edits useManual
  // (-1 counts as set); nothing else changes.
  void UpdateEnables();
  void OnUseDhcp();      // click on 1002
  void OnSetManually();  // click on 1003
  void OnReset();        // click on 1036: flips resetCheck, all eighteen edits follow it

 protected:
  const MessageMap* GetMessageMap() const override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnInitDialog() override;
};

}  // namespace pelinor
