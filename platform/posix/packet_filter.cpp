#include "platform/posix/packet_filter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace pelinor::posix {

namespace {

constexpr std::chrono::seconds kLongestListing{5};

// The modules of the packet filter worth naming, in the order named.
constexpr std::array<const char*, 9> kFilterModules = {
    "nf_tables",       "nft_compat", "ip_tables",    "ip6_tables", "iptable_filter",
    "ip6table_filter", "x_tables",   "nf_conntrack", "ebtables"};

bool Listed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// One name a line; an absent file is an empty list (the module that
// would make it is not loaded), one that may not be read is none.
std::optional<std::vector<std::string>> TableNames(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    if (errno == ENOENT) return std::vector<std::string>{};
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// The modules loaded, and whether the kernel can load modules at all (it
// has /proc/modules).
std::vector<std::string> LoadedModules(const PacketFilterSources& sources, bool& modular) {
  std::vector<std::string> loaded;
  std::ifstream in(sources.proc + "/modules");
  modular = static_cast<bool>(in);
  for (std::string line; modular && std::getline(in, line);) {
    const std::string name = line.substr(0, line.find(' '));
    if (std::find(kFilterModules.begin(), kFilterModules.end(), name) != kFilterModules.end()) {
      loaded.push_back(name);
    }
  }
  for (const char* name : kFilterModules) {
    std::error_code ignored;
    if (!Listed(loaded, name) &&
        std::filesystem::exists(sources.sys + "/module/" + name, ignored)) {
      loaded.emplace_back(name);
    }
  }
  std::sort(loaded.begin(), loaded.end(), [](const std::string& a, const std::string& b) {
    const auto rank = [](const std::string& name) {
      return std::find(kFilterModules.begin(), kFilterModules.end(), name) - kFilterModules.begin();
    };
    return rank(a) < rank(b);
  });
  return loaded;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The first of the paths that is a program.
std::optional<std::string> Installed(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

using Judge = RulesVerdict (*)(std::string_view, PortRange);

RulesetReading Listing(const std::vector<std::string>& paths, const std::vector<std::string>& args,
                       const std::string& name, Judge judge, PortRange answerPorts) {
  std::string words = name;
  for (const std::string& arg : args) words += " " + arg;
  RulesetReading reading;
  reading.command = words;
  const auto program = Installed(paths);
  if (!program) {
    reading.verdict = {ReplyVerdict::kUnknown, name + " is not installed"};
    return reading;
  }
  reading.command = *program + words.substr(name.size());
  const auto ran = RunFixedCommand(*program, args, kLongestListing);
  if (!ran) {
    reading.access = RulesAccess::kFailed;
    reading.message = std::string(ran.Call()) + ": " + ran.Error();
  } else if (ran->timedOut) {
    reading.access = RulesAccess::kFailed;
    reading.message = "no answer within " + std::to_string(kLongestListing.count()) + " seconds";
  } else {
    reading.access = AccessOf(*ran);
    if (reading.access == RulesAccess::kRead) {
      reading.verdict = judge(ran->out, answerPorts);
      return reading;
    }
    reading.message = FirstLine(ran->err.empty() ? ran->out : ran->err);
  }
  reading.verdict = {ReplyVerdict::kUnknown,
                     reading.access == RulesAccess::kNeedsPrivileges
                         ? "`" + words + "` cannot be read without privileges"
                         : "`" + words + "` failed: " + reading.message};
  return reading;
}

RulesetReading NotLoaded(const std::string& command, const std::string& why) {
  RulesetReading reading;
  reading.command = command;
  reading.access = RulesAccess::kNotLoaded;
  reading.verdict = {ReplyVerdict::kLetThrough, why};
  return reading;
}

}  // namespace

RulesAccess AccessOf(const CommandOutput& output) {
  if (output.exitStatus == 0) return RulesAccess::kRead;
  const std::string said = output.err + output.out;
  for (const char* refusal : {"Operation not permitted", "Permission denied", "you must be root"}) {
    if (said.find(refusal) != std::string::npos) return RulesAccess::kNeedsPrivileges;
  }
  return RulesAccess::kFailed;
}

PortRange LocalPortRange(const std::string& proc) {
  std::ifstream in(proc + "/sys/net/ipv4/ip_local_port_range");
  unsigned low = 0;
  unsigned high = 0;
  if (in >> low >> high && low > 0 && low <= high && high <= 65535) {
    return {static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high)};
  }
  return kLinuxEphemeralPorts;
}

LinuxPacketFilter ReadPacketFilter(const PacketFilterSources& sources, PortRange answerPorts) {
  LinuxPacketFilter filter;
  filter.iptablesTables = TableNames(sources.proc + "/net/ip_tables_names");
  filter.ip6tablesTables = TableNames(sources.proc + "/net/ip6_tables_names");
  bool modular = false;
  filter.modules = LoadedModules(sources, modular);
  const bool nftables = Listed(filter.modules, "nf_tables");
  // An unreadable table list means no privileges, and without them no
  // listing tool can have a module loaded.
  const bool iptables = !filter.iptablesTables || Listed(*filter.iptablesTables, "filter");

  if (modular && !nftables) {
    filter.rulesets.push_back(
        NotLoaded("nft list ruleset", "no nftables rules: nf_tables is not loaded"));
  } else {
    filter.rulesets.push_back(
        Listing(sources.nft, {"list", "ruleset"}, "nft", &JudgeNftRuleset, answerPorts));
  }
  if (modular && !nftables && !iptables) {
    filter.rulesets.push_back(NotLoaded(
        "iptables -S", "no iptables rules: neither its filter table nor nf_tables is loaded"));
  } else {
    filter.rulesets.push_back(
        Listing(sources.iptables, {"-S"}, "iptables", &JudgeIptablesRules, answerPorts));
  }

  std::vector<RulesVerdict> counted;
  for (const RulesetReading& reading : filter.rulesets) {
    if (reading.access != RulesAccess::kNotInstalled) counted.push_back(reading.verdict);
  }
  filter.verdict =
      counted.empty() ? RulesVerdict{ReplyVerdict::kUnknown,
                                     "neither nft nor iptables is installed to read the rules with"}
                      : WorstVerdict(counted);
  return filter;
}

}  // namespace pelinor::posix
