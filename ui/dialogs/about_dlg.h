#pragma once

#include "ui/framework/dialog.h"

namespace pelinor {

// The About box: the icon, the version and the maker's notice, closed by OK,
// Esc or its close box.
class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

 protected:
  const MessageMap* GetMessageMap() const override;
  void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace pelinor
