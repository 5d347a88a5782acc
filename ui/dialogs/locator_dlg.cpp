/*
 * Connects the main window to the board exchange. Clicks and the tick timer call into
 * boardExchange, which reaches the user through the private hook overrides at the end. The log
 * text passes through DoDataExchange both ways: RefreshLog asks for the showing direction, while
 * the saving direction hands the control's text back to the exchange.
 */
#include "ui/dialogs/locator_dlg.h"

#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/configure_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/dialogs/select_board_dlg.h"
#include "ui/framework/message_box.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

namespace ids = main_window_ids;

// Windows keeps the low four bits of a system command for itself, so they are dropped before
// comparing: 0x0013 becomes 0x0010, which is kAboutCommand. A command added to this menu must have
// those bits clear.
constexpr unsigned kSysCommandMask = 0xFFF0u;

constexpr ClickHandler kLocatorHandlers[] = {
    OnClicked<&CLocatorDlg::OnSearch>(ids::kSearch),
    OnClicked<&CLocatorDlg::OnConfigure>(ids::kConfigure),
    OnClicked<&CLocatorDlg::OnHelpButton>(ids::kHelp),
};

const MessageMap* LocatorMessageMap() {
  static const MessageMap map{&CDialog::ThisMessageMap, kLocatorHandlers};
  return &map;
}

}  // namespace

// boardExchange receives *this before logEdit_ is constructed, so its constructor must not call a
// hook.
CLocatorDlg::CLocatorDlg(LocatorParts parts)
    : CDialog(FindDialogTemplate(kMainWindowTemplate)),
      tickIntervalMs_(parts.tickIntervalMs),
      boardExchange(std::move(parts.endpoint), *parts.system, *this),
      mainIcon(LoadIconResource(kMainIcon)) {}

CLocatorDlg::~CLocatorDlg() = default;

const MessageMap* CLocatorDlg::GetMessageMap() const {
  return LocatorMessageMap();
}

void CLocatorDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, ids::kLog, logEdit_);
  // Without a log control neither direction runs, and the exchange keeps its log text as it is.
  if (logEdit_.Control() == nullptr) return;
  if (dx.saveAndValidate) {
    boardExchange.SetLogText(logEdit_.Text());
  } else {
    logEdit_.Show(boardExchange.LogText(), boardExchange.LogGeneration());
  }
}

bool CLocatorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddAboutItem();
  SetIcon(mainIcon);
  SetTimer(kTickTimerId, tickIntervalMs_);
  return true;
}

void CLocatorDlg::AddAboutItem() {
  if (!HasSystemMenu()) return;
  const std::string about = LoadStringResource(kAboutMenuString);
  if (about.empty()) return;
  AppendSystemMenuSeparator();
  AppendSystemMenuItem(kAboutCommand, about);
}

void CLocatorDlg::OnTimer(int timerId) {
  if (timerId == kTickTimerId) {
    boardExchange.Tick();
    // Follow comes after Tick because a datagram taken out by the tick makes room for a paused
    // intake to drain again.
    intake_.Follow(boardExchange.Endpoint());
  }
  CDialog::OnTimer(timerId);
}

void CLocatorDlg::OnHelpInfo() {
  // With no help engine to open a help file, F1 shows the help message, as
  // Help does.
  if (!HelpEngineAvailable()) {
    OnHelpButton();
    return;
  }
  CDialog::OnHelpInfo();
}

void CLocatorDlg::OnSearch() {
  boardExchange.Search();
}

void CLocatorDlg::OnConfigure() {
  boardExchange.Configure();
}

void CLocatorDlg::OnHelpButton() {
  AfxMessageBox(LoadStringResource(kHelpString), kMbIconQuestion);
}

void CLocatorDlg::OnSysCommand(unsigned id) {
  if ((id & kSysCommandMask) == kAboutCommand) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CDialog::OnSysCommand(id);
}

void CLocatorDlg::RefreshLog() {
  UpdateData(false);
}

void CLocatorDlg::ShowMessage(const std::string& text) {
  AfxMessageBox(TextFromSingleByte(text), kMbOk, 0);
}

int CLocatorDlg::ChooseBoard(const std::vector<std::string>& entries) {
  CSelectBoardDlg select;
  select.entries = entries;
  return select.DoModal() == kIdOk ? select.chosenIndex : -1;
}

bool CLocatorDlg::EditSettings(ConfigFormValues& values) {
  CConfigureDlg configure;
  configure.Values() = values;
  // Leaving by anything but OK returns before the copy back, so the caller's values stay
  // unchanged.
  if (configure.DoModal() != kIdOk) return false;
  values = configure.Values();
  return true;
}

}  // namespace pelinor
