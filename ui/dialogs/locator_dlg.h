#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/board_exchange.h"
#include "exchange/exchange_hooks.h"
#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "ui/dialogs/endpoint_intake.h"
#include "ui/framework/dialog.h"
#include "ui/framework/log_edit.h"

namespace pelinor {

inline constexpr int kTickTimerId = 1;
inline constexpr int kTickIntervalMs = 100;

// What the main window is made of besides its template: the application
// shell hands in the real endpoint and services, tests hand in fakes. Both
// are required; the services outlive the window.
struct LocatorParts {
  std::unique_ptr<DatagramEndpoint> endpoint;
  SystemServices* system = nullptr;
  int tickIntervalMs = kTickIntervalMs;
};

// The main window: the log of what the boards report, the Search, Configure,
// Help and Exit buttons, the system menu with the About item, and the 100 ms
// tick that drives the board exchanges. It gives the exchanges their four
// hooks. Every box and dialog it opens is opened from a click, a key or a menu,
// never from the tick: a toolkit may stop a timer while a modal loop runs
// inside that timer's own handler, so the ticks would stop while the box is open.
class CLocatorDlg : public CDialog, private ExchangeHooks {
 public:
  explicit CLocatorDlg(LocatorParts parts);
  ~CLocatorDlg() override;

  void OnSearch();
  void OnConfigure();
  void OnHelpButton();
  // A command of the system menu: About for 16, else the default handling.
  void OnSysCommand(unsigned id) override;

  BoardExchange& Exchange() { return boardExchange; }
  IconHandle MainIcon() const { return mainIcon; }
  const CLogEdit& LogEdit() const { return logEdit_; }

 protected:
  const MessageMap* GetMessageMap() const override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnInitDialog() override;
  void OnTimer(int timerId) override;
  void OnHelpInfo() override;

 private:
  void RefreshLog() override;
  void ShowMessage(const std::string& text) override;
  int ChooseBoard(const std::vector<std::string>& entries) override;
  bool EditSettings(ConfigFormValues& values) override;

  void AddAboutItem();

  int tickIntervalMs_;
  BoardExchange boardExchange;
  EndpointIntake intake_;  // after the exchange: stops watching before its endpoint closes
  IconHandle mainIcon;
  CLogEdit logEdit_;
};

}  // namespace pelinor
