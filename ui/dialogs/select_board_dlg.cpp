#include "ui/dialogs/select_board_dlg.h"

#include "ui/dialogs/resources.h"
#include "ui/framework/win_app.h"

namespace pelinor {

CSelectBoardDlg::CSelectBoardDlg(WindowHandle owner)
    : CDialog(FindDialogTemplate(kSelectBoardTemplate), owner) {}

CSelectBoardDlg::~CSelectBoardDlg() = default;

void CSelectBoardDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, select_board_ids::kBoardList, boardList);
}

bool CSelectBoardDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Texts from the boards are single-byte characters, shown as they are.
  for (const std::string& entry : entries) {
    boardList.AddString(TextFromSingleByte(entry));
  }
  return true;
}

void CSelectBoardDlg::OnShowWindow(bool show) {
  CDialog::OnShowWindow(show);
  // The board found last is the likeliest choice.
  const int count = boardList.GetCount();
  if (count > 0) boardList.SetCurSel(count - 1);
}

void CSelectBoardDlg::OnOK() {
  chosenIndex = boardList.GetCurSel();
  CDialog::OnOK();
}

}  // namespace pelinor
