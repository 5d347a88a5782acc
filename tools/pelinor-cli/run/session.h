#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/output/printer.h"
#include "tools/pelinor-cli/run/environment.h"
#include "tools/pelinor-cli/run/exchange_driver.h"
#include "tools/pelinor-cli/run/verbose_endpoint.h"

namespace pelinor::cli {

// A burst of replies grows the board table while it is taken in: storage
// for about 2,000 replies taken, and written once, at each search, lets that
// growth meet no first-touch faults mid-burst. The exchange keeps no log
// text for the command line, which prints the log from the events.
inline constexpr SearchReserve kBurstReserve{2048, 0};
// The same for a search that expects more boards than that at once
// (--expect N), up to a /16 of them: a larger N is a count to check, not
// storage to take.
// A search that ends at the reply completing the count (--fast --expect N)
// takes storage for those N alone: every page taken is also a page to give
// back while the user waits for the process to end.
inline constexpr std::size_t kMostReservedRecords = std::size_t{1} << 16;
inline SearchReserve ReserveFor(int expectedBoards, bool endsAtTheCount = false) {
  const auto expected = static_cast<std::size_t>(std::max(expectedBoards, 0));
  if (endsAtTheCount && expected > 0) return {std::min(expected, kMostReservedRecords), 0};
  return {std::clamp(expected, kBurstReserve.records, kMostReservedRecords), 0};
}

// One exchange over the wrapped endpoint, with its driver: every command
// runs on one endpoint and one board table. The exchange has none of the
// window's hooks: the CLI prints from its events and configures through
// SendConfiguration.
class Session {
 public:
  Session(const CommonSettings& settings, CliEnvironment& env)
      : targets_(settings.targets),
        printer_(env.out, env.err, env.outTerminal, env.errTerminal, settings.verbose,
                 settings.quiet),
        endpoint_(new VerboseEndpoint(
            env.makeEndpoint({static_cast<std::size_t>(settings.expect), settings.localPort}),
            printer_)),
        exchange_(std::unique_ptr<DatagramEndpoint>(endpoint_), env.system),
        driver_(exchange_, *endpoint_, env.clock, settings.fast, printer_,
                settings.searchSeconds *
                    (std::chrono::milliseconds(std::chrono::seconds(1)) / kTickInterval)),
        clock_(env.clock),
        err_(env.err),
        fast_(settings.fast),
        expect_(settings.expect),
        localPort_(settings.localPort) {
    clock_.Watch(endpoint_);
    exchange_.SetSearchDestinations(TargetAddresses(targets_));
    exchange_.SetSearchReserve(ReserveFor(settings.expect, settings.fast));
    exchange_.SetLogTextKept(false);  // the log is printed from the events
  }
  // Every way out of a command passes here, so the losses are always told, last.
  ~Session() {
    clock_.Watch(nullptr);
    printer_.Losses(endpoint_->Losses(), endpoint_->ReceiveBufferSize(),
                    {exchange_.BoardTable().size(), fast_, expect_});
    err_.flush();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Makes the endpoint's socket before anything is sent, so that a port
  // that cannot be had is told before the search's first line: then says
  // why (the system's reason, and the port when one was asked for) and
  // gives false.
  bool Open();
  // The local port asked for (--port); 0: the system's choice.
  std::uint16_t LocalPort() const { return localPort_; }

  const std::vector<BroadcastTarget>& Targets() const { return targets_; }
  const Printer& Print() const { return printer_; }
  VerboseEndpoint& Endpoint() { return *endpoint_; }
  BoardExchange& Exchange() { return exchange_; }
  ExchangeDriver& Driver() { return driver_; }

 private:
  std::vector<BroadcastTarget> targets_;
  Printer printer_;
  VerboseEndpoint* endpoint_;  // owned by the exchange
  BoardExchange exchange_;
  ExchangeDriver driver_;
  TickClock& clock_;
  std::ostream& err_;
  bool fast_;
  int expect_;
  std::uint16_t localPort_;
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

// These two print notes, which --quiet silences.
// No board answered: where the search went, and the likely causes on this
// host (as `host` lists it), most likely first.
void ReportNoAnswer(Session& session, CliEnvironment& env, const InterfaceInventory& host);
void ReportCutDrain(Session& session);

// Configures table entry `index` through the exchange's plain call: its
// form as the dialog would be filled, with `edit` applied, sent to the
// chosen targets, or with `sender` to that address alone, so that only the
// board that answered from it takes it. Gives the record sent, or nothing
// when there is no such entry.
std::optional<BoardRecord> ConfigureEntry(Session& session, std::size_t index,
                                          const std::function<void(ConfigFormValues&)>& edit,
                                          const std::optional<std::uint32_t>& sender);

// The record ConfigureEntry would send for entry `index`, written the same
// way, with nothing sent and the table left as it is; nothing when there is
// no such entry.
std::optional<BoardRecord> PreviewEntry(Session& session, std::size_t index,
                                        const std::function<void(ConfigFormValues&)>& edit);

// The entry of a board configured by `sent` in a later search: by its new
// MAC, else its old one; with `sender`, only an answer from that address or
// from the board's new address counts.
std::optional<std::size_t> FindConfigured(const std::vector<BoardRecord>& table,
                                          const BoardRecord& sent,
                                          const std::optional<std::uint32_t>& sender);

}  // namespace pelinor::cli
