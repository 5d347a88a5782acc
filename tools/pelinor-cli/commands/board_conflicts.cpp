#include "tools/pelinor-cli/commands/board_conflicts.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelinor::cli {

namespace {

void Flag(ConflictReport& report, std::size_t entry, const char* name) {
  auto& flags = report.perEntry[entry];
  if (std::find(flags.begin(), flags.end(), name) == flags.end()) flags.emplace_back(name);
}

std::string JoinTexts(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += ", ";
    joined += text;
  }
  return joined;
}

int PrefixLength(std::uint32_t mask) {
  int length = 0;
  for (std::uint32_t bit = 0x80000000u; bit != 0 && (mask & bit) != 0; bit >>= 1) ++length;
  return length;
}

// The entries of each MAC in table order.
std::map<MacAddress, std::vector<std::size_t>> EntriesByMac(const std::vector<BoardRecord>& table) {
  std::map<MacAddress, std::vector<std::size_t>> byMac;
  for (std::size_t i = 0; i < table.size(); ++i) byMac[table[i].Mac()].push_back(i);
  return byMac;
}

bool SeveralSenders(const std::vector<BoardRecord>& table,
                    const std::vector<std::size_t>& entries) {
  return std::any_of(entries.begin(), entries.end(), [&](std::size_t i) {
    return table[i].SenderAddress() != table[entries.front()].SenderAddress();
  });
}

bool AnswersDiffer(const std::vector<BoardRecord>& table, const std::vector<std::size_t>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](std::size_t i) { return !SameAnswer(table[i], table[entries.front()]); });
}

std::vector<std::string> SendersOf(const std::vector<BoardRecord>& table,
                                   const std::vector<std::size_t>& entries) {
  std::vector<std::string> senders;
  for (const std::size_t i : entries) {
    const std::string sender = table[i].SenderAddress();
    if (std::find(senders.begin(), senders.end(), sender) == senders.end()) {
      senders.push_back(sender);
    }
  }
  return senders;
}

void FindDuplicateIps(const std::vector<BoardRecord>& table, ConflictReport& report) {
  std::map<std::uint32_t, std::vector<std::size_t>> byIp;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].UsesDhcp()) byIp[table[i].IpAddress()].push_back(i);
  }
  for (const auto& [ip, entries] : byIp) {
    std::vector<std::string> macs;
    for (const std::size_t i : entries) {
      const std::string mac = MacText(table[i].Mac());
      if (std::find(macs.begin(), macs.end(), mac) == macs.end()) macs.push_back(mac);
    }
    if (macs.size() < 2) continue;
    for (const std::size_t i : entries) Flag(report, i, kDuplicateIp);
    report.messages.push_back("IP address " + DottedText(ip) + " is used by " +
                              std::to_string(macs.size()) + " boards: " + JoinTexts(macs));
  }
}

void FindMacConflicts(const std::vector<BoardRecord>& table, ConflictReport& report) {
  for (const auto& [mac, entries] : EntriesByMac(table)) {
    const bool severalSenders = SeveralSenders(table, entries);
    const bool differ = AnswersDiffer(table, entries);
    if (!severalSenders && !differ) continue;
    for (const std::size_t i : entries) {
      if (severalSenders) Flag(report, i, kMacFromSeveralSenders);
      if (differ) Flag(report, i, kMacAnswersDiffer);
    }
    std::string message = "MAC " + MacText(mac) + " answered";
    if (severalSenders) message += " from " + JoinTexts(SendersOf(table, entries));
    if (differ)
      message += severalSenders ? " with different settings" : " with different settings each time";
    if (severalSenders && differ) message += "; configure it with --sender naming one of them";
    report.messages.push_back(message);
  }
}

void FindMaskAndNetworkFaults(const std::vector<BoardRecord>& table,
                              const std::vector<Ipv4Interface>& host, ConflictReport& report) {
  std::vector<const Ipv4Interface*> networks;
  for (const Ipv4Interface& link : host) {
    if (link.up) networks.push_back(&link);
  }
  std::set<std::pair<MacAddress, std::uint32_t>> maskReported, outsideReported;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    const std::string mac = MacText(record.Mac());
    if (!ContiguousMask(record.NetMask())) {
      Flag(report, i, kMaskNotContiguous);
      if (maskReported.emplace(record.Mac(), record.NetMask()).second) {
        report.messages.push_back("board " + mac + ": net mask " + DottedText(record.NetMask()) +
                                  " is not contiguous");
      }
    }
    if (record.UsesDhcp()) continue;
    const std::uint32_t ip = record.IpAddress();
    const bool inside = std::any_of(networks.begin(), networks.end(), [&](const Ipv4Interface* n) {
      return (n->address & n->netMask) == (ip & n->netMask);
    });
    if (inside) continue;
    Flag(report, i, kOutsideHostNetworks);
    if (!outsideReported.emplace(record.Mac(), ip).second) continue;
    std::vector<std::string> names;
    for (const Ipv4Interface* n : networks) {
      names.push_back(n->name + " " + DottedText(n->address & n->netMask) + "/" +
                      std::to_string(PrefixLength(n->netMask)));
    }
    report.messages.push_back("board " + mac + ": IP address " + DottedText(ip) +
                              " is in none of this host's networks (" +
                              (names.empty() ? std::string("none") : JoinTexts(names)) +
                              "); it is reachable only after it is reconfigured");
  }
}

}  // namespace

bool ContiguousMask(std::uint32_t mask) {
  const std::uint32_t hostBits = ~mask;
  return (hostBits & (hostBits + 1)) == 0;
}

bool SameAnswer(const BoardRecord& a, const BoardRecord& b) {
  const auto end = static_cast<std::ptrdiff_t>(record_offset::kSenderAddress);
  return std::equal(a.bytes.begin(), a.bytes.begin() + end, b.bytes.begin());
}

ConflictReport FindConflicts(const std::vector<BoardRecord>& table,
                             const std::vector<Ipv4Interface>& host) {
  ConflictReport report;
  report.perEntry.resize(table.size());
  FindDuplicateIps(table, report);
  FindMacConflicts(table, report);
  FindMaskAndNetworkFaults(table, host, report);
  return report;
}

EntryChoice ChooseEntry(const std::vector<BoardRecord>& table, const MacAddress& mac,
                        const std::optional<std::uint32_t>& sender, SenderUse use) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Mac() == mac) entries.push_back(i);
  }
  if (entries.empty()) return {};
  const bool ambiguous = SeveralSenders(table, entries) && AnswersDiffer(table, entries);
  const std::string senders = JoinTexts(SendersOf(table, entries));
  if (sender && (use == SenderUse::Always || ambiguous)) {
    const std::string wanted = DottedText(*sender);
    for (std::size_t i = entries.size(); i-- > 0;) {
      if (table[entries[i]].SenderAddress() == wanted) return {entries[i], {}, ambiguous};
    }
    return {std::nullopt,
            "MAC " + MacText(mac) + " did not answer from " + wanted + " but from " + senders};
  }
  if (ambiguous) {
    return {std::nullopt,
            "MAC " + MacText(mac) + " answered from " + senders +
                " with different settings; name the one meant with --sender "
                "(in a plan: its sender column)",
            true};
  }
  return {entries.back(), {}};
}

}  // namespace pelinor::cli
