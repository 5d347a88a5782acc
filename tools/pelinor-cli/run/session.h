#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"
#include "tools/pelinor-cli/commands/cli_hooks.h"
#include "tools/pelinor-cli/commands/commands.h"
#include "tools/pelinor-cli/output/loss_report.h"
#include "tools/pelinor-cli/run/exchange_driver.h"
#include "tools/pelinor-cli/run/fan_out_endpoint.h"

namespace pelinor::cli {

// One exchange over the wrapped endpoint, with its hooks and its driver:
// every command runs on one endpoint and one board table.
class Session {
 public:
  Session(const CommonSettings& settings, CliEnvironment& env)
      : hooks_(env.err),
        endpoint_(
            new FanOutLoggingEndpoint(env.makeEndpoint(static_cast<std::size_t>(settings.expect)),
                                      settings.targets, settings.verbose ? &env.err : nullptr)),
        exchange_(std::unique_ptr<DatagramEndpoint>(endpoint_), env.system, hooks_),
        driver_(exchange_, *endpoint_, env.clock, settings.fast,
                settings.verbose ? &env.err : nullptr),
        clock_(env.clock),
        err_(env.err),
        fast_(settings.fast),
        expect_(settings.expect) {
    clock_.Watch(endpoint_);
  }
  // Every way out of a command passes here, so the losses are always told, last.
  ~Session() {
    clock_.Watch(nullptr);
    ReportLosses(endpoint_->Losses(), endpoint_->ReceiveBufferSize(),
                 {exchange_.BoardTable().size(), fast_, expect_}, err_);
    err_.flush();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  CliHooks& Hooks() { return hooks_; }
  FanOutLoggingEndpoint& Endpoint() { return *endpoint_; }
  BoardExchange& Exchange() { return exchange_; }
  ExchangeDriver& Driver() { return driver_; }

 private:
  CliHooks hooks_;
  FanOutLoggingEndpoint* endpoint_;  // owned by the exchange
  BoardExchange exchange_;
  ExchangeDriver driver_;
  TickClock& clock_;
  std::ostream& err_;
  bool fast_;
  int expect_;
};

// How a command learns that the user asked it to end: the environment's
// own test (tests), else SIGINT and SIGTERM, caught from now on.
struct Interrupts {
  explicit Interrupts(CliEnvironment& env);
  std::function<bool()> check;
  // 130 for SIGINT, 143 for SIGTERM, as a shell reports a program they ended.
  int Status() const;

 private:
  bool caught_ = false;
};

// Without a socket nothing went out, which is a failure and not an empty network.
bool ReportNoSocket(Session& session, std::ostream& err);
void ReportNoAnswer(Session& session, std::ostream& err);
void ReportCutDrain(Session& session, std::ostream& err);

// The conflicts of the table against this host's networks.
ConflictReport HostConflicts(const std::vector<BoardRecord>& table, CliEnvironment& env);
// Each of its messages on stderr.
void ReportConflicts(const ConflictReport& report, std::ostream& err);

// Runs Configure on table entry `index` with `edit` applied to the form;
// with `sender`, the request goes to that address alone instead of the
// chosen targets, so that only the board that answered from it takes it.
// Gives the record sent, or nothing when the exchange sent nothing.
std::optional<BoardRecord> ConfigureEntry(Session& session, std::size_t index,
                                          const std::function<void(ConfigFormValues&)>& edit,
                                          const std::optional<std::uint32_t>& sender, LogSink& log);

// The entry of a board configured by `sent` in a later search: by its new
// MAC, else its old one; with `sender`, only an answer from that address or
// from the board's new address counts.
std::optional<std::size_t> FindConfigured(const std::vector<BoardRecord>& table,
                                          const BoardRecord& sent,
                                          const std::optional<std::uint32_t>& sender);

}  // namespace pelinor::cli
