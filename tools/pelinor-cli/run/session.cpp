#include "tools/pelinor-cli/run/session.h"

#include <algorithm>

#include "exchange/form_mapping.h"
#include "tools/pelinor-cli/run/interrupt_flag.h"
#include "tools/pelinor-cli/run/no_answer_causes.h"

namespace pelinor::cli {

Interrupts::Interrupts(CliEnvironment& env) : check(env.interrupted) {
  if (check) return;
  CatchInterrupts();
  check = Interrupted;
  caught_ = true;
}

int Interrupts::Status() const {
  constexpr int kInterruptStatus = 130;  // SIGINT's
  return caught_ ? InterruptedStatus() : kInterruptStatus;
}

// Without a socket nothing went out, which is a failure and not an empty
// network: the system's reason, and the port when one was asked for.
bool Session::Open() {
  if (endpoint_->Create()) return true;
  const std::string why = Endpoint().CreateFailure();
  const std::string what = LocalPort() != 0
                               ? "could not open UDP port " + std::to_string(LocalPort())
                               : std::string("could not open a UDP socket");
  Print().Error(what + (why.empty() ? std::string() : ": " + why) + "; nothing was sent");
  return false;
}

void ReportNoAnswer(Session& session, CliEnvironment& env, const InterfaceInventory& host) {
  session.Print().Note("no board answered the search sent to " +
                       DescribeTargets(session.Targets()) + ", UDP port " +
                       std::to_string(kBoardPort) + ".");
  // The causes read the system; nobody would read them under --quiet.
  if (session.Print().Quiet()) return;
  std::string address;
  int port = 0;
  session.Endpoint().GetSockName(address, port);
  NoAnswerFacts facts;
  facts.targets = session.Targets();
  facts.interfaces = host.interfaces;
  if (env.routeTo) facts.broadcastRoute = env.routeTo(kLimitedBroadcast);
  facts.localPort = static_cast<std::uint16_t>(port);
  facts.chosenPort = session.LocalPort();
  if (env.readFirewall) facts.firewall = env.readFirewall(facts.localPort);
  for (const std::string& line : NoAnswerCauses(facts)) session.Print().Note(line);
}

void ReportCutDrain(Session& session) {
  if (!session.Driver().FinalDrainCut()) return;
  session.Print().Note(
      "datagrams were still arriving when the search ended; those still waiting were not read");
}

std::optional<BoardRecord> ConfigureEntry(Session& session, std::size_t index,
                                          const std::function<void(ConfigFormValues&)>& edit,
                                          const std::optional<std::uint32_t>& sender) {
  const auto& table = session.Exchange().BoardTable();
  if (index >= table.size()) return std::nullopt;
  ConfigFormValues form = FormFromRecord(table[index]);
  edit(form);
  const std::vector<std::uint32_t> destinations =
      sender ? std::vector<std::uint32_t>{*sender} : TargetAddresses(session.Targets());
  return session.Exchange().SendConfiguration(index, form, destinations);
}

std::optional<BoardRecord> PreviewEntry(Session& session, std::size_t index,
                                        const std::function<void(ConfigFormValues&)>& edit) {
  const auto& table = session.Exchange().BoardTable();
  if (index >= table.size()) return std::nullopt;
  ConfigFormValues form = FormFromRecord(table[index]);
  edit(form);
  BoardRecord record = table[index];
  RecordFromForm(form, record);
  return record;
}

std::optional<std::size_t> FindConfigured(const std::vector<BoardRecord>& table,
                                          const BoardRecord& sent,
                                          const std::optional<std::uint32_t>& sender) {
  std::vector<std::string> senders;
  if (sender) {
    senders.push_back(DottedText(*sender));
    if (!sent.UsesDhcp()) senders.push_back(DottedText(sent.IpAddress()));
  }
  const auto counts = [&](const BoardRecord& record) {
    return senders.empty() ||
           std::find(senders.begin(), senders.end(), record.SenderAddress()) != senders.end();
  };
  for (const MacAddress& mac : {sent.NewMac(), sent.Mac()}) {
    for (std::size_t i = table.size(); i-- > 0;) {
      if (table[i].Mac() == mac && counts(table[i])) return i;
    }
  }
  return std::nullopt;
}

}  // namespace pelinor::cli
