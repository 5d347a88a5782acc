#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What this host's firewall does to the boards' answers, read without
// privileges and without changing anything. The answers are UDP datagrams
// from port 9999 to the program's port; the request went to a broadcast
// address, so no connection tracking takes them for replies.
namespace pelinor {

enum class ReplyVerdict {
  kLetThrough,  // nothing that was read drops them
  kDropped,     // a rule or a default drops them
  kUnknown,     // the rules could not be read, or they are beyond a plain reading
};

// "let-through", "dropped", "unknown".
const char* ReplyVerdictName(ReplyVerdict verdict);

struct RulesVerdict {
  ReplyVerdict verdict = ReplyVerdict::kUnknown;
  // The rule or default that decides, as the system words it, or why the
  // reading is unsure.
  std::string reason;

  friend bool operator==(const RulesVerdict&, const RulesVerdict&) = default;
};

// Linux: one tool's listing of the rules. kNotLoaded: not run, because the
// kernel's part of that filter is not loaded, so it has no rules.
enum class RulesAccess { kRead, kNeedsPrivileges, kNotInstalled, kNotLoaded, kFailed };

// "read", "needs-privileges", "not-installed", "not-loaded", "failed".
const char* RulesAccessName(RulesAccess access);

struct RulesetReading {
  std::string command;  // as run: "/usr/sbin/nft list ruleset"
  RulesAccess access = RulesAccess::kNotInstalled;
  std::string message;   // when not read: the tool's own first line of complaint
  RulesVerdict verdict;  // unknown unless read
};

struct LinuxPacketFilter {
  // The iptables tables in use in this network namespace
  // (/proc/net/ip_tables_names, ip6_tables_names); nullopt when the file
  // cannot be read, as it is root's alone.
  std::optional<std::vector<std::string>> iptablesTables;
  std::optional<std::vector<std::string>> ip6tablesTables;
  // The packet filter modules the kernel has loaded ("nf_tables",
  // "ip_tables"...), from /proc/modules and /sys/module; one built into the
  // kernel may show in neither.
  std::vector<std::string> modules;
  std::vector<RulesetReading> rulesets;  // `nft list ruleset`'s, then `iptables -S`'s
  RulesVerdict verdict;                  // over every ruleset read
};

// Windows Defender Firewall's network profiles, as its bits.
enum class FirewallProfile : std::uint32_t { kDomain = 1, kPrivate = 2, kPublic = 4 };

// "Domain", "Private", "Public", as Windows names them.
const char* FirewallProfileName(FirewallProfile profile);

struct FirewallProfileState {
  FirewallProfile profile = FirewallProfile::kPublic;
  // Each nullopt when the firewall did not say.
  std::optional<bool> enabled;
  std::optional<bool> blockAllInbound;  // "Block all incoming connections"
  std::optional<bool> inboundAllowedByDefault;
  // Windows lets answers to a broadcast in for about three seconds after
  // it, unless this is turned off.
  std::optional<bool> answersToBroadcastsAllowed;
};

// An inbound rule that may let UDP in for this program: its own, or one for
// every program.
struct FirewallRule {
  std::string name;
  std::string application;  // as the rule names it; empty: every program
  bool enabled = false;
  bool allow = false;           // allow, else block
  int protocol = 256;           // IANA protocol number (17: UDP); 256: any
  std::string localPorts;       // "*", "9999", "5000-5100,7000"
  std::string remoteAddresses;  // "*", or the senders it is limited to
  std::uint32_t profiles = 0;   // FirewallProfile bits

  friend bool operator==(const FirewallRule&, const FirewallRule&) = default;
};

struct WindowsFirewall {
  std::string program;  // the path the rules were matched against: this program's
  std::vector<FirewallProfileState> currentProfiles;
  bool rulesRead = false;
  std::vector<FirewallRule> rules;
  std::string failure;     // why the firewall could not be asked, when it could not
  std::string limitation;  // what this system cannot show (under Wine, all of it)
  RulesVerdict verdict;
};

struct FirewallReading {
  std::optional<LinuxPacketFilter> packetFilter;   // on Linux
  std::optional<WindowsFirewall> windowsFirewall;  // on Windows
};

// Reads the firewall. localPort: the port the answers will be sent to, when
// one was chosen; else any port the system may pick for the search.
FirewallReading ReadFirewall(std::optional<std::uint16_t> localPort = std::nullopt);

}  // namespace pelinor
