#include "ui/dialogs/about_dlg.h"

#include "ui/dialogs/resources.h"

namespace pelinor {

namespace {

const MessageMap* AboutMessageMap() {
  static const MessageMap map{&CDialog::ThisMessageMap, {}};
  return &map;
}

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(FindDialogTemplate(kAboutBoxTemplate)) {}

CAboutDlg::~CAboutDlg() = default;

const MessageMap* CAboutDlg::GetMessageMap() const {
  return AboutMessageMap();
}

// The box shows fixed texts only: nothing to exchange.
void CAboutDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
}

}  // namespace pelinor
