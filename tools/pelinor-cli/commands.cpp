#include "tools/pelinor-cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "exchange/board_exchange.h"
#include "tools/pelinor-cli/cli_hooks.h"
#include "tools/pelinor-cli/exchange_driver.h"
#include "tools/pelinor-cli/fd_output.h"
#include "tools/pelinor-cli/log_sink.h"
#include "tools/pelinor-cli/loss_report.h"
#include "tools/pelinor-cli/table_output.h"

namespace pelinor::cli {

namespace {

// One exchange over the wrapped endpoint, with its hooks and its driver.
class Session {
 public:
  Session(const CommonSettings& settings, CliEnvironment& env)
      : hooks_(env.err),
        endpoint_(new CliEndpoint(env.makeEndpoint(), settings.targets,
                                  settings.verbose ? &env.err : nullptr)),
        exchange_(std::unique_ptr<DatagramEndpoint>(endpoint_), env.system, hooks_),
        driver_(exchange_, *endpoint_, env.clock, settings.fast,
                settings.verbose ? &env.err : nullptr),
        clock_(env.clock),
        err_(env.err),
        fast_(settings.fast) {
    clock_.Watch(endpoint_);
  }
  // Every way out of a command passes here, so the losses are always told, last.
  ~Session() {
    clock_.Watch(nullptr);
    ReportLosses(endpoint_->Losses(), endpoint_->ReceiveBufferSize(), fast_, err_);
    err_.flush();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  CliHooks& Hooks() { return hooks_; }
  CliEndpoint& Endpoint() { return *endpoint_; }
  BoardExchange& Exchange() { return exchange_; }
  ExchangeDriver& Driver() { return driver_; }

 private:
  CliHooks hooks_;
  CliEndpoint* endpoint_;  // owned by the exchange
  BoardExchange exchange_;
  ExchangeDriver driver_;
  TickClock& clock_;
  std::ostream& err_;
  bool fast_;
};

// Without a socket nothing went out, which is a failure and not an empty network.
bool ReportNoSocket(Session& session, std::ostream& err) {
  if (!session.Endpoint().CreateFailed()) return false;
  err << "pelinor-cli: could not open a UDP socket; nothing was sent\n";
  return true;
}

void ReportNoAnswer(Session& session, std::ostream& err) {
  std::string address;
  int port = 0;
  session.Endpoint().GetSockName(address, port);
  err << "pelinor-cli: no board answered the search sent to "
      << DescribeTargets(session.Endpoint().Targets()) << ", UDP port " << kBoardPort << ".\n"
      << "pelinor-cli: boards answer from UDP port " << kBoardPort << " to local port " << port
      << "; a firewall on this host may be blocking those replies.\n";
}

// The last entry with this MAC, as the window's selection would show it last.
std::optional<std::size_t> LastWithMac(const std::vector<BoardRecord>& table,
                                       const MacAddress& mac) {
  for (std::size_t i = table.size(); i-- > 0;) {
    if (table[i].Mac() == mac) return i;
  }
  return std::nullopt;
}

std::size_t DistinctBoards(const std::vector<BoardRecord>& table) {
  std::set<MacAddress> macs;
  for (const BoardRecord& record : table) macs.insert(record.Mac());
  return macs.size();
}

void ApplyOptions(const ConfigureSettings& settings, ConfigFormValues& form) {
  if (settings.ip) {
    form.ipOctet = *settings.ip;
    form.useManual = 1;
  }
  if (settings.mask) form.maskOctet = *settings.mask;
  if (settings.gateway) form.gatewayOctet = *settings.gateway;
  if (settings.dhcp) form.useManual = 0;
  if (settings.newMac) {
    for (std::size_t i = 0; i < kMacSize; ++i) {
      char text[3];
      std::snprintf(text, sizeof text, "%02x", (*settings.newMac)[i]);
      form.macText[i] = text;
    }
  }
  if (settings.reset) form.resetCheck = 1;
}

// What the board should show after taking the request that was sent.
std::vector<std::string> Differences(const ConfigureSettings& settings, const BoardRecord& sent,
                                     const BoardRecord& now) {
  std::vector<std::string> differences;
  const auto describeMode = [](bool dhcp) { return dhcp ? "DHCP" : "manual settings"; };
  if (sent.UsesDhcp() != now.UsesDhcp()) {
    differences.push_back(std::string("uses ") + describeMode(now.UsesDhcp()) + ", expected " +
                          describeMode(sent.UsesDhcp()));
  }
  if (!sent.UsesDhcp() && !now.UsesDhcp() && sent.IpAddress() != now.IpAddress()) {
    differences.push_back("IP address is " + DottedText(now.IpAddress()) + ", expected " +
                          DottedText(sent.IpAddress()));
  }
  if ((!sent.UsesDhcp() || settings.mask) && sent.NetMask() != now.NetMask()) {
    differences.push_back("net mask is " + DottedText(now.NetMask()) + ", expected " +
                          DottedText(sent.NetMask()));
  }
  return differences;
}

int Verify(const ConfigureSettings& settings, Session& session, const BoardRecord& sent,
           CliEnvironment& env) {
  LogSink searchLog(&env.err, LogSink::LineEnds::Unix, env.errTerminal);
  session.Driver().RunSearch(searchLog);
  if (const auto failed = WriteFailure(env)) return *failed;
  const auto& table = session.Exchange().BoardTable();
  auto found = LastWithMac(table, sent.NewMac());
  if (!found) found = LastWithMac(table, sent.Mac());
  const std::string name = MacText(sent.NewMac());
  if (!found) {
    env.err << "pelinor-cli: verify failed: board " << name
            << " did not answer the second search\n";
    return kExitFailure;
  }
  const BoardRecord& now = table[*found];
  const auto differences = Differences(settings, sent, now);
  if (!differences.empty()) {
    env.err << "pelinor-cli: verify failed: board " << MacText(now.Mac()) << ":\n";
    for (const std::string& difference : differences) env.err << "  " << difference << "\n";
    return kExitFailure;
  }
  env.out << "Verified: board " << MacText(now.Mac()) << " shows "
          << (now.UsesDhcp() ? std::string("DHCP") : "IP address " + DottedText(now.IpAddress()))
          << ", net mask " << DottedText(now.NetMask()) << "\n";
  return kExitSuccess;
}

void ReportCutDrain(Session& session, std::ostream& err) {
  if (!session.Driver().FinalDrainCut()) return;
  err << "pelinor-cli: datagrams were still arriving when the search ended; those still "
         "waiting were not read\n";
}

}  // namespace

std::optional<int> WriteFailure(CliEnvironment& env) {
  env.out.flush();
  env.err.flush();
  const bool outFailed = !env.out;
  if (!outFailed && env.err) return std::nullopt;
  const int error = WriteErrno(outFailed ? env.out : env.err);
  if (error == EPIPE) return kExitBrokenPipe;
  if (outFailed && !env.writeFailureTold) {
    env.writeFailureTold = true;
    env.err << "pelinor-cli: could not write to stdout"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    env.err.flush();
  }
  return kExitFailure;
}

int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env) {
  Session session(settings.common, env);
  // --raw promises the bytes as held, wherever they go.
  LogSink log = settings.format != TableFormat::Log ? LogSink::Discard()
                : settings.raw                      ? LogSink(&env.out, LogSink::LineEnds::AsHeld)
                               : LogSink(&env.out, LogSink::LineEnds::Unix, env.outTerminal);
  session.Driver().RunSearch(log);
  if (const auto failed = WriteFailure(env)) return *failed;
  if (ReportNoSocket(session, env.err)) return kExitFailure;
  ReportCutDrain(session, env.err);

  const auto& table = session.Exchange().BoardTable();
  if (settings.format == TableFormat::Json) env.out << TableJson(table);
  if (settings.format == TableFormat::Csv) env.out << TableCsv(table, env.outTerminal);
  if (const auto failed = WriteFailure(env)) return *failed;
  if (table.empty()) ReportNoAnswer(session, env.err);
  const std::size_t boards = DistinctBoards(table);
  if (boards < static_cast<std::size_t>(settings.expect)) {
    env.err << "pelinor-cli: expected at least " << settings.expect << " boards, " << boards
            << " answered\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env) {
  Session session(settings.common, env);
  LogSink errLog(&env.err, LogSink::LineEnds::Unix, env.errTerminal);
  LogSink outLog(&env.out, LogSink::LineEnds::Unix, env.outTerminal);
  session.Driver().RunSearch(errLog);
  // Nothing is sent when the search's log could not be written.
  if (const auto failed = WriteFailure(env)) return *failed;
  if (ReportNoSocket(session, env.err)) return kExitFailure;
  ReportCutDrain(session, env.err);

  const auto& table = session.Exchange().BoardTable();
  if (table.empty()) ReportNoAnswer(session, env.err);
  const auto chosen = LastWithMac(table, settings.mac);
  if (!chosen) {
    env.err << "pelinor-cli: no board with MAC " << MacText(settings.mac)
            << " answered the search; nothing was sent\n";
    return kExitFailure;
  }

  session.Hooks().SetChosenIndex(static_cast<int>(*chosen));
  session.Hooks().SetEditor([&](ConfigFormValues& form) { ApplyOptions(settings, form); });
  session.Driver().Configure(errLog);
  if (!session.Hooks().SettingsEdited()) {
    env.err << "pelinor-cli: the board could not be chosen; nothing was sent\n";
    return kExitFailure;
  }
  const BoardRecord sent = session.Exchange().BoardTable()[*chosen];

  const std::vector<MacAddress> names{sent.Mac(), sent.NewMac()};
  const auto answer = session.Driver().WaitForAnswer(
      names, std::chrono::duration<double>(settings.waitSeconds), outLog, errLog);
  if (const auto failed = WriteFailure(env)) return *failed;
  switch (answer) {
    case BoardAnswer::ConfigureAck:
      return settings.verify ? Verify(settings, session, sent, env) : kExitSuccess;
    case BoardAnswer::BadMacReply:
      env.err << "pelinor-cli: board " << MacText(sent.Mac())
              << " refused the request (bad MAC address " << MacText(sent.NewMac()) << ")\n";
      return kExitFailure;
    case BoardAnswer::None:
      break;
  }
  std::ostringstream seconds;
  seconds << settings.waitSeconds;
  env.err << "pelinor-cli: no answer from board " << MacText(sent.Mac()) << " within "
          << seconds.str() << " s\n";
  return kExitFailure;
}

}  // namespace pelinor::cli
