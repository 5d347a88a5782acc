/*
 * Writes a DoctorReport as one JSON document. DoctorJson has helpers build the values for the
 * interfaces, searches, boards and firewall, gathers them and joins them under fixed keys. The
 * values are ordered_json, so keys come out in the order they are written here. An absent value
 * becomes null while an empty list stays [], and the keys are there whatever was found, except
 * linux and windows in the firewall part, which are left out when there is no such reading.
 */
#include <nlohmann/json.hpp>

#include "tools/pelinor-cli/output/doctor_text.h"
#include "tools/pelinor-cli/output/table_output.h"

namespace pelinor::cli {

namespace {

using Json = nlohmann::ordered_json;

// An empty text as null, so that "none" reads the same in every field.
Json TextOrNull(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

// Three states survive: a missing value is null, which a reader must not take for false.
Json Optional(const std::optional<bool>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json Strings(const std::vector<std::string>& texts) {
  // Started as an array because a default Json is null: no texts then give [], not null.
  Json list = Json::array();
  for (const std::string& text : texts) list.push_back(text);
  return list;
}

// Passes on the text of the lines alone, in the order the report holds them.
Json VerdictJson(const std::vector<VerdictLine>& verdict) {
  Json lines = Json::array();
  for (const VerdictLine& line : verdict) lines.push_back(line.text);
  return lines;
}

Json InterfaceJson(const DoctorInterface& i) {
  const HostInterface& link = i.link;
  Json addresses = Json::array();
  for (const InterfaceAddress& a : link.ipv4) {
    // nlohmann/json makes a braced list an object only if each element is a pair that begins with
    // a string; one entry of another shape would turn the whole list into an array. A broadcast
    // address of 0 is written as null, not as 0.0.0.0.
    addresses.push_back({{"address", DottedText(a.address)},
                         {"mask", DottedText(a.netMask)},
                         {"prefix", PrefixLength(a.netMask)},
                         {"broadcast", a.broadcast != 0 ? Json(DottedText(a.broadcast)) : Json()}});
  }
  // searched and not_searched come from the same text, so they cannot contradict each other: an
  // empty reason gives true and null. The broadcast here is a capability of the interface, unlike
  // the broadcast address inside ipv4.
  return {{"name", link.name},
          {"description", TextOrNull(link.description)},
          {"index", link.index},
          {"state", LinkStateName(link.state)},
          {"up", link.up},
          {"kind", InterfaceKindName(link.kind)},
          {"kind_detail", TextOrNull(link.kindDetail)},
          {"loopback", link.loopback},
          {"broadcast", link.broadcastCapable},
          {"point_to_point", link.pointToPoint},
          {"ipv4", std::move(addresses)},
          {"searched", i.notSearched.empty()},
          {"not_searched", TextOrNull(i.notSearched)}};
}

Json SearchJson(const DoctorSearch& search) {
  Json addresses = Json::array();
  for (const std::uint32_t a : search.addresses) addresses.push_back(DottedText(a));
  Json answers = Json::array();
  for (const DoctorAnswer& answer : search.answers) {
    answers.push_back({{"mac", MacText(answer.record.Mac())},
                       {"sender", answer.record.SenderAddress()},
                       {"delay_seconds", answer.delaySeconds}});
  }
  // front and back are undefined on an empty vector, so both delays are null when nothing
  // answered. They are taken from the ends of the list without sorting, so they are the first and
  // last delay only if answers is held in order of arrival.
  const bool any = !search.answers.empty();
  return {{"name", search.name},
          {"interface", TextOrNull(search.interfaceName)},
          {"plain", search.plain},
          {"addresses", std::move(addresses)},
          {"boards", BoardsHeard(search)},
          {"first_delay_seconds", any ? Json(search.answers.front().delaySeconds) : Json()},
          {"last_delay_seconds", any ? Json(search.answers.back().delaySeconds) : Json()},
          {"answers", std::move(answers)}};
}

Json BoardOfReport(const DoctorBoard& board) {
  const BoardRecord& r = board.record;
  // The description is converted because JSON text is UTF-8: the Latin-1 byte E9 becomes C3 A9,
  // where left alone it would be replaced at the dump. The address is written even for a board
  // that uses DHCP, with dhcp beside it, whereas the text table shows DHCP in its place.
  return {{"mac", MacText(r.Mac())},
          {"description", Latin1ToUtf8(r.Description())},
          {"ip", DottedText(r.IpAddress())},
          {"mask", DottedText(r.NetMask())},
          {"gateway", DottedText(r.Gateway())},
          {"dhcp", r.UsesDhcp()},
          {"senders", Strings(board.senders)},
          {"heard_by", Strings(board.heardBy)},
          {"plain_search_reaches", board.reachedByPlain},
          {"reach", TextOrNull(board.reach)},
          {"answered_on", TextOrNull(board.answeredOn)},
          {"stand_in", board.standIn},
          {"outside_host_networks", board.outside},
          {"configure_command", TextOrNull(board.configure)},
          {"host_address_command", TextOrNull(board.hostCommand)},
          {"no_command_because", TextOrNull(board.why)}};
}

const char* SystemName(HostSystem system) {
  // There is no default label, so a compiler that checks switches can point out a new enumerator;
  // the return below also catches a value outside the enumeration.
  switch (system) {
    case HostSystem::Linux:
      return "linux";
    case HostSystem::Windows:
      return "windows";
    case HostSystem::Unknown:
      break;
  }
  return "unknown";
}

Json LinuxJson(const LinuxPacketFilter& filter) {
  Json rulesets = Json::array();
  for (const RulesetReading& reading : filter.rulesets) {
    rulesets.push_back({{"command", reading.command},
                        {"access", RulesAccessName(reading.access)},
                        {"message", TextOrNull(reading.message)},
                        {"verdict", ReplyVerdictName(reading.verdict.verdict)},
                        {"reason", reading.verdict.reason}});
  }
  // iptables_tables is null when the filter holds no list and [] when it holds an empty one.
  return {
      {"modules", Strings(filter.modules)},
      {"iptables_tables", filter.iptablesTables ? Strings(*filter.iptablesTables) : Json(nullptr)},
      {"rulesets", std::move(rulesets)}};
}

Json WindowsJson(const WindowsFirewall& firewall) {
  Json profiles = Json::array();
  for (const FirewallProfileState& state : firewall.currentProfiles) {
    profiles.push_back(
        {{"profile", FirewallProfileName(state.profile)},
         {"enabled", Optional(state.enabled)},
         {"block_all_inbound", Optional(state.blockAllInbound)},
         {"inbound_allowed_by_default", Optional(state.inboundAllowedByDefault)},
         {"answers_to_broadcasts_allowed", Optional(state.answersToBroadcastsAllowed)}});
  }
  Json rules = Json::array();
  // Only application turns to null when empty; the name, ports and remote addresses are passed on
  // as the rule holds them.
  for (const FirewallRule& rule : firewall.rules) {
    rules.push_back({{"name", rule.name},
                     {"application", TextOrNull(rule.application)},
                     {"enabled", rule.enabled},
                     {"allow", rule.allow},
                     {"protocol", rule.protocol},
                     {"local_ports", rule.localPorts},
                     {"remote_addresses", rule.remoteAddresses},
                     {"profiles", Strings(ProfileNames(rule.profiles))}});
  }
  return {{"program", firewall.program},
          {"failure", TextOrNull(firewall.failure)},
          {"limitation", TextOrNull(firewall.limitation)},
          {"current_profiles", std::move(profiles)},
          {"rules_read", firewall.rulesRead},
          {"rules", std::move(rules)}};
}

Json FirewallJson(const DoctorReport& report) {
  // This verdict is for the firewall as a whole, beside those of the single rulesets under linux.
  // let_in is worked out from the chosen port, not from local_port.
  const RulesVerdict verdict = FirewallVerdict(report.firewall);
  Json firewall{{"system", SystemName(report.system)},
                {"local_port", report.localPort},
                {"verdict", ReplyVerdictName(verdict.verdict)},
                {"reason", verdict.reason},
                {"let_in", TextOrNull(LetTheAnswersIn(report.firewall, report.chosenPort).Line())}};
  // Added only when there is such a reading, so a reader has to test for the key itself rather
  // than for null.
  if (report.firewall.packetFilter) firewall["linux"] = LinuxJson(*report.firewall.packetFilter);
  if (report.firewall.windowsFirewall) {
    firewall["windows"] = WindowsJson(*report.firewall.windowsFirewall);
  }
  return firewall;
}

}  // namespace

std::string DoctorJson(const DoctorReport& report) {
  Json interfaces = Json::array();
  for (const DoctorInterface& i : report.interfaces) interfaces.push_back(InterfaceJson(i));
  // Stays null without a broadcast route; with one, a source or gateway of 0 is null inside the
  // object.
  Json route = nullptr;
  if (report.broadcastRoute) {
    const Route& r = *report.broadcastRoute;
    route = {{"interface", TextOrNull(r.interfaceName)},
             {"index", r.interfaceIndex},
             {"source", r.source != 0 ? Json(DottedText(r.source)) : Json()},
             {"gateway", r.gateway != 0 ? Json(DottedText(r.gateway)) : Json()}};
  }
  Json searches = Json::array();
  for (const DoctorSearch& search : report.searches) searches.push_back(SearchJson(search));
  Json boards = Json::array();
  for (const DoctorBoard& board : report.boards) boards.push_back(BoardOfReport(board));
  const Json document{{"interfaces", std::move(interfaces)},
                      {"interfaces_error", TextOrNull(report.interfacesFailure)},
                      {"broadcast_route", std::move(route)},
                      {"broadcast_route_error", TextOrNull(report.routeFailure)},
                      {"search_seconds", report.searchSeconds},
                      {"local_port", report.localPort},
                      {"chosen_port", report.chosenPort != 0 ? Json(report.chosenPort) : Json()},
                      {"searches", std::move(searches)},
                      {"boards", std::move(boards)},
                      {"firewall", FirewallJson(report)},
                      {"verdict", VerdictJson(report.verdict)},
                      {"answered", report.answered}};
  // What the system names need not be UTF-8 (an interface's name on Linux
  // is bytes); such a byte is replaced, never a reason to fail.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace pelinor::cli
