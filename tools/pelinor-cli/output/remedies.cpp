/*
 * Turns a firewall reading or a set of addresses into the text of a command for someone to type;
 * nothing here runs one. The reading first settles the host's system, and the system then picks
 * the command's syntax and its way of quoting names. For an unknown system the command comes back
 * empty.
 */
#include "tools/pelinor-cli/output/remedies.h"

#include "protocol/datagram.h"

namespace pelinor::cli {

namespace {

// Whether nft's own rules were read and drop the answers while iptables'
// do not: the rule then belongs among nft's. The readings come nft's first.
bool NftDrops(const LinuxPacketFilter& filter) {
  // A reading that is absent or was not read counts as not dropping. With a single reading that
  // was read to drop, drops(0) is true and drops(1) false, so nft is chosen; when both drop, the
  // iptables rule is given.
  const auto drops = [&](std::size_t i) {
    return i < filter.rulesets.size() && filter.rulesets[i].access == RulesAccess::kRead &&
           filter.rulesets[i].verdict.verdict == ReplyVerdict::kDropped;
  };
  return drops(0) && !drops(1);
}

// cmd takes a double-quoted word whole; Windows forbids the quote itself in
// the names and paths quoted here.
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

HostSystem SystemOf(const FirewallReading& reading) {
  if (reading.windowsFirewall) return HostSystem::Windows;
  if (reading.packetFilter) return HostSystem::Linux;
  return HostSystem::Unknown;
}

// Each case may dereference its reading without a check, because SystemOf names a system only when
// that reading is set.
FirewallRemedy LetTheAnswersIn(const FirewallReading& reading, std::uint16_t chosenPort) {
  const std::string from = std::to_string(kBoardPort);
  switch (SystemOf(reading)) {
    case HostSystem::Windows:
      return {"in an administrator's console",
              "netsh advfirewall firewall add rule name=\"Pelinor command line\" dir=in "
              "action=allow program=" +
                  Quoted(reading.windowsFirewall->program) +
                  " protocol=UDP profile=any enable=yes"};
    case HostSystem::Linux: {
      // Port 0 stands for none chosen: the rule then names 19999, and the advice starts "run with
      // --port 19999 and, as root". With 5000 chosen it is just "as root".
      const std::uint16_t port = chosenPort != 0 ? chosenPort : kSuggestedPort;
      const std::string to = std::to_string(port);
      const std::string run = chosenPort != 0 ? std::string() : "run with --port " + to + " and, ";
      if (NftDrops(*reading.packetFilter)) {
        return {
            run + "as root, in the table and chain that drop them (nft list ruleset)",
            "nft insert rule inet filter input udp sport " + from + " udp dport " + to + " accept"};
      }
      return {run + "as root",
              "iptables -I INPUT -p udp --sport " + from + " --dport " + to + " -j ACCEPT"};
    }
    case HostSystem::Unknown:
      break;
  }
  return {};
}

RulesVerdict FirewallVerdict(const FirewallReading& reading) {
  if (reading.windowsFirewall) return reading.windowsFirewall->verdict;
  if (reading.packetFilter) return reading.packetFilter->verdict;
  return {ReplyVerdict::kUnknown, "the firewall was not read"};
}

std::string ShellWord(std::string_view word) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._-:@%+=/,").find(c) != std::string_view::npos;
  };
  // An empty word has to become '' or it would vanish from the command line and shift the words
  // after it.
  bool quote = word.empty();
  for (const char c : word) quote = quote || !plain(c);
  if (!quote) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds \' and
  // opens it again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `reach` goes in as it stands, so a name within it that needs quoting must already be quoted.
std::string ConfigureCommand(const MacAddress& mac, std::uint32_t ip, std::uint32_t mask,
                             const std::string& reach, std::uint16_t port) {
  std::string command = "pelinor-cli configure --mac " + MacText(mac) + " --ip " + DottedText(ip) +
                        " --mask " + DottedText(mask);
  if (!reach.empty()) command += " " + reach;
  if (port != 0) command += " --port " + std::to_string(port);
  return command;
}

std::string HostAddressCommand(HostSystem system, const std::string& interfaceName,
                               std::uint32_t address, std::uint32_t mask) {
  switch (system) {
    case HostSystem::Linux:
      return "ip addr add " + AddressWithPrefix(address, mask) + " dev " + ShellWord(interfaceName);
    case HostSystem::Windows:
      // store=active: netsh keeps an address across restarts unless told.
      return "netsh interface ipv4 add address name=" + Quoted(interfaceName) +
             " address=" + DottedText(address) + " mask=" + DottedText(mask) + " store=active";
    case HostSystem::Unknown:
      break;
  }
  return {};
}

const char* AdministratorOf(HostSystem system) {
  return system == HostSystem::Windows ? "in an administrator's console" : "as root";
}

int PrefixLength(std::uint32_t mask) {
  int length = 0;
  // Counts from the top bit down to the first zero: 0xFFFF0000 gives 16, and 0 gives 0. For an
  // all-ones mask the shift brings `bit` to 0 after 32 rounds, which ends the loop.
  for (std::uint32_t bit = 0x80000000u; bit != 0 && (mask & bit) != 0; bit >>= 1) ++length;
  return length;
}

std::string AddressWithPrefix(std::uint32_t address, std::uint32_t mask) {
  return DottedText(address) + "/" + std::to_string(PrefixLength(mask));
}

std::string NetworkWithPrefix(std::uint32_t address, std::uint32_t mask) {
  return AddressWithPrefix(address & mask, mask);
}

}  // namespace pelinor::cli
