#include "tools/pelinor-cli/commands/doctor_command.h"

#include <algorithm>
#include <chrono>
#include <variant>

#include "tools/pelinor-cli/commands/doctor_findings.h"
#include "tools/pelinor-cli/run/no_answer_causes.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::cli {

namespace {

// When each answer of the search under way arrived, counted from its
// request: the searches take every datagram as it comes (--fast), so the
// moment an answer is taken is the moment it came.
class AnswerTimes final : private ExchangeListener {
 public:
  AnswerTimes(BoardExchange& exchange, TickClock& clock) : exchange_(exchange), clock_(clock) {
    exchange_.AddListener(*this);
  }
  ~AnswerTimes() override { exchange_.RemoveListener(*this); }
  AnswerTimes(const AnswerTimes&) = delete;
  AnswerTimes& operator=(const AnswerTimes&) = delete;

  // Where the answers of the next search go.
  void Into(std::vector<DoctorAnswer>& answers) { answers_ = &answers; }

 private:
  void OnEvent(const ExchangeEvent& event) override {
    if (std::holds_alternative<SearchStarted>(event)) {
      start_ = clock_.Now();
    } else if (const auto* answered = std::get_if<BoardAnswered>(&event)) {
      if (answers_ == nullptr) return;
      answers_->push_back(
          {answered->record, std::chrono::duration<double>(clock_.Now() - start_).count()});
    }
  }

  BoardExchange& exchange_;
  TickClock& clock_;
  TickClock::TimePoint start_{};
  std::vector<DoctorAnswer>* answers_ = nullptr;
};

std::string WhyNotSearched(const HostInterface& link, const std::vector<std::string>& named) {
  if (!named.empty() && std::find(named.begin(), named.end(), link.name) == named.end()) {
    return "not named by --interface";
  }
  if (!link.up) return "switched off";
  if (link.ipv4.empty()) return "no IPv4 address";
  if (!link.broadcastCapable && !link.loopback) {
    return link.pointToPoint ? "a point-to-point link, which takes no broadcast"
                             : "it cannot broadcast";
  }
  return {};
}

// The interfaces, each with its search or why it has none, and the
// searches: the plain one first, as a search without options sends it;
// then one per interface; then one per --to.
void PlanSearches(const std::vector<BroadcastTarget>& targets, const InterfaceInventory& inventory,
                  DoctorReport& report) {
  std::vector<std::string> named;
  std::vector<std::uint32_t> to;
  for (const BroadcastTarget& target : targets) {
    if (!target.interfaceName.empty()) {
      named.push_back(target.interfaceName);
    } else if (target.address != kLimitedBroadcast) {
      to.push_back(target.address);
    }
  }
  report.searches.push_back({DottedText(kLimitedBroadcast), "", true, {kLimitedBroadcast}, {}});
  for (const HostInterface& link : inventory.interfaces) {
    DoctorInterface listed{link, WhyNotSearched(link, named)};
    if (listed.notSearched.empty()) {
      const auto chosen = ChooseTargets({link.name}, false, inventory);
      DoctorSearch search{link.name, link.name, false, {}, {}};
      if (chosen) search.addresses = TargetAddresses(*chosen);
      report.searches.push_back(std::move(search));
    }
    report.interfaces.push_back(std::move(listed));
  }
  for (const std::uint32_t address : to) {
    report.searches.push_back({DottedText(address), "", false, {address}, {}});
  }
}

}  // namespace

int RunDoctorCommand(const DoctorSettings& settings, CliEnvironment& env) {
  DoctorReport report;
  const InterfaceInventory inventory = env.readInventory();
  report.interfacesFailure = inventory.failure;
  if (!env.routeTo) {
    report.routeFailure = "this system's routes cannot be asked";
  } else if (const auto route = env.routeTo(kLimitedBroadcast)) {
    report.broadcastRoute = *route;
  } else {
    report.routeFailure = RouteFailureText(route);
  }
  report.searchSeconds = settings.common.searchSeconds;
  report.chosenPort = settings.common.localPort;
  PlanSearches(settings.common.targets, inventory, report);

  // Every answer as it comes, for its time; no count ends a search early.
  CommonSettings common = settings.common;
  common.fast = true;
  common.expect = 0;
  Session session(common, env);
  if (!session.Open()) return kExitFailure;
  {
    AnswerTimes times(session.Exchange(), env.clock);
    LogSink discard = LogSink::Discard();
    for (DoctorSearch& search : report.searches) {
      session.Exchange().SetSearchDestinations(search.addresses);
      times.Into(search.answers);
      session.Driver().RunSearch(discard);
      report.answered |= !search.answers.empty();
    }
  }
  ReportCutDrain(session);
  std::string address;
  int port = 0;
  session.Endpoint().GetSockName(address, port);
  report.localPort = static_cast<std::uint16_t>(port);
  if (env.readFirewall) report.firewall = env.readFirewall(report.localPort);
  report.system = SystemOf(report.firewall);
  report.boards = FindBoards(report);
  report.verdict = DoctorVerdict(report);
  session.Print().Doctor(report, settings.json);
  if (const auto failed = WriteFailure(env)) return *failed;
  return report.answered ? kExitSuccess : kExitFailure;
}

}  // namespace pelinor::cli
