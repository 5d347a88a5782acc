#pragma once

#include <string>
#include <vector>

#include "ui/framework/combo_box.h"
#include "ui/framework/dialog.h"

namespace pelinor {

// The board selection dialog: one drop-down list of the entry texts, in the
// order given, with the last entry current whenever the dialog is shown.
class CSelectBoardDlg : public CDialog {
 public:
  explicit CSelectBoardDlg(WindowHandle owner = nullptr);
  ~CSelectBoardDlg() override;

  // The list's current entry when OK was pressed, -1 when it had none. Set by
  // OK only; meaningful after DoModal gave kIdOk.
  int chosenIndex = -1;
  // The entry texts as single-byte characters (the board's character set), shown unchanged.
  std::vector<std::string> entries;
  CComboBox boardList;  // bound to control 1007 while the window exists

 protected:
  void DoDataExchange(CDataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnShowWindow(bool show) override;
};

}  // namespace pelinor
