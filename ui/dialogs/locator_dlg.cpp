#include "ui/dialogs/locator_dlg.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QString>

#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/configure_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/dialogs/select_board_dlg.h"
#include "ui/dialogs/window_menu.h"
#include "ui/framework/message_box.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

namespace ids = main_window_ids;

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

CLocatorDlg::CLocatorDlg(LocatorParts parts)
    : CDialog(FindDialogTemplate(kMainWindowTemplate)),
      tickIntervalMs_(parts.tickIntervalMs),
      boardExchange(std::move(parts.endpoint), *parts.system, *this),
      mainIcon(LoadIconResource(kMainIcon)) {}

CLocatorDlg::~CLocatorDlg() = default;

const MessageMap* CLocatorDlg::GetMessageMap() const {
  return LocatorMessageMap();
}

WindowMenu* CLocatorDlg::GetWindowMenu() const {
  return windowMenu_;
}

void CLocatorDlg::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  auto* log = GetDlgItemAs<QPlainTextEdit>(ids::kLog);
  if (log == nullptr) return;
  if (logView_.Edit() != log) logView_.Attach(log);
  if (dx.saveAndValidate) {
    boardExchange.SetLogText(logView_.Text());
  } else {
    logView_.Show(boardExchange.LogText(), boardExchange.LogGeneration());
  }
}

bool CLocatorDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  QDialog* window = Window();
  windowMenu_ = new WindowMenu(*window, [this](unsigned id) { OnSysCommand(id); });
  windowMenu_->AppendItem(kScClose, QStringLiteral("&Close\tAlt+F4"));
  AddAboutItem();

  window->setWindowIcon(mainIcon);

  // F1 has no help file to open: it shows the help message, as Help does.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, window, [this] { OnHelpButton(); });

  SetTimer(kTickTimerId, tickIntervalMs_);
  return true;
}

void CLocatorDlg::AddAboutItem() {
  const QString about = LoadString(kAboutMenuString);
  if (about.isEmpty()) return;
  windowMenu_->AppendSeparator();
  windowMenu_->AppendItem(kAboutCommand, about);
}

void CLocatorDlg::OnTimer(int timerId) {
  if (timerId == kTickTimerId) {
    boardExchange.Tick();
    intake_.Follow(boardExchange.Endpoint());
  }
  CDialog::OnTimer(timerId);
}

bool CLocatorDlg::OnWindowEvent(QEvent& event) {
  if (event.type() == QEvent::ContextMenu && windowMenu_ != nullptr &&
      windowMenu_->HandleContextMenu(static_cast<QContextMenuEvent&>(event))) {
    return true;
  }
  return CDialog::OnWindowEvent(event);
}

void CLocatorDlg::OnSearch() {
  boardExchange.Search();
}

void CLocatorDlg::OnConfigure() {
  boardExchange.Configure();
}

void CLocatorDlg::OnHelpButton() {
  AfxMessageBox(LoadString(kHelpString), MB_ICONQUESTION);
}

void CLocatorDlg::OnSysCommand(unsigned id) {
  if ((id & kSysCommandMask) == kAboutCommand) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  // The one other command of the menu; the close box takes the same way.
  if ((id & kSysCommandMask) == kScClose && Window() != nullptr) Window()->close();
}

void CLocatorDlg::RefreshLog() {
  UpdateData(false);
}

void CLocatorDlg::ShowMessage(const std::string& text) {
  AfxMessageBox(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), MB_OK, 0);
}

int CLocatorDlg::ChooseBoard(const std::vector<std::string>& entries) {
  CSelectBoardDlg select;
  select.entries = entries;
  return select.DoModal() == IDOK ? select.chosenIndex : -1;
}

bool CLocatorDlg::EditSettings(ConfigFormValues& values) {
  CConfigureDlg configure;
  configure.Values() = values;
  if (configure.DoModal() != IDOK) return false;
  values = configure.Values();
  return true;
}

}  // namespace pelinor
