#include "tools/pelinor-cli/commands/board_conflicts.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "tools/pelinor-cli/commands/name_list.h"

namespace pelinor::cli {

namespace {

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

std::uint64_t MacKey(const MacAddress& mac) {
  std::uint64_t key = 0;
  for (const std::uint8_t byte : mac) key = (key << 8) | byte;
  return key;
}

// A MAC or IP address that more than one entry has; entries is filled only
// for those that turn out to be conflicts.
struct Group {
  explicit Group(std::size_t firstEntry) : first(firstEntry) {}
  std::size_t first;      // its first entry
  bool conflict = false;  // duplicate IP: another MAC; MAC: another sender or answer
  bool severalSenders = false;
  bool differ = false;
  std::vector<std::size_t> entries;
};

// Flags an entry carries, set in one pass over the table and named in this order.
enum EntryFlag : std::uint8_t {
  kFlagDuplicateIp = 1,
  kFlagSeveralSenders = 2,
  kFlagAnswersDiffer = 4,
  kFlagMask = 8,
  kFlagOutside = 16,
};

struct PairHash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint32_t>& key) const {
    return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
  }
};

// The conflicting groups of a map, in the order of their keys.
template <typename Key>
std::vector<std::pair<Key, Group*>> Conflicting(std::unordered_map<Key, Group>& groups) {
  std::vector<std::pair<Key, Group*>> found;
  for (auto& [key, group] : groups) {
    if (group.conflict) found.emplace_back(key, &group);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return found;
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

// One pass over the table finds every conflict; the entries of a MAC or an
// address are gathered again only for the few that are conflicts. The
// messages come as they always have: duplicate addresses in address order,
// then MACs in MAC order, then masks in table order, then the boards outside the host's networks.
ConflictReport FindConflicts(const std::vector<BoardRecord>& table,
                             const std::vector<Ipv4Interface>& host) {
  ConflictReport report;
  report.perEntry.resize(table.size());
  std::vector<const Ipv4Interface*> networks;
  for (const Ipv4Interface& link : host) {
    if (link.up) networks.push_back(&link);
  }
  std::string networkNames;
  for (const Ipv4Interface* n : networks) {
    if (!networkNames.empty()) networkNames += ", ";
    networkNames += n->name + " " + DottedText(n->address & n->netMask) + "/" +
                    std::to_string(PrefixLength(n->netMask));
  }
  if (networkNames.empty()) networkNames = "none";

  std::unordered_map<std::uint64_t, Group> byMac;
  std::unordered_map<std::uint32_t, Group> byIp;
  byMac.reserve(table.size());
  byIp.reserve(table.size());
  std::vector<std::uint8_t> flags(table.size(), 0);
  std::vector<std::string> entryMessages;  // masks in table order, then the networks
  std::vector<std::size_t> outside;        // one entry per board and address, in table order
  std::unordered_set<std::pair<std::uint64_t, std::uint32_t>, PairHash> maskReported,
      outsideReported;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    const std::uint64_t mac = MacKey(record.Mac());
    const auto [macGroup, newMac] = byMac.try_emplace(mac, i);
    if (!newMac) {
      Group& group = macGroup->second;
      const BoardRecord& first = table[group.first];
      group.severalSenders |= record.SenderAddress() != first.SenderAddress();
      group.differ |= !SameAnswer(record, first);
      group.conflict = group.severalSenders || group.differ;
    }
    if (!record.UsesDhcp()) {
      const auto [ipGroup, newIp] = byIp.try_emplace(record.IpAddress(), i);
      if (!newIp && record.Mac() != table[ipGroup->second.first].Mac()) {
        ipGroup->second.conflict = true;
      }
    }
    if (!ContiguousMask(record.NetMask())) {
      flags[i] |= kFlagMask;
      if (maskReported.emplace(mac, record.NetMask()).second) {
        entryMessages.push_back("board " + MacText(record.Mac()) + ": net mask " +
                                DottedText(record.NetMask()) + " is not contiguous");
      }
    }
    if (record.UsesDhcp()) continue;
    const std::uint32_t ip = record.IpAddress();
    const bool inside = std::any_of(networks.begin(), networks.end(), [&](const Ipv4Interface* n) {
      return (n->address & n->netMask) == (ip & n->netMask);
    });
    if (inside) continue;
    flags[i] |= kFlagOutside;
    if (outsideReported.emplace(mac, ip).second) outside.push_back(i);
  }
  if (outside.size() == 1) {
    const BoardRecord& record = table[outside.front()];
    entryMessages.push_back("board " + MacText(record.Mac()) + ": IP address " +
                            DottedText(record.IpAddress()) +
                            " is in none of this host's networks (" + networkNames +
                            "); it is reachable only after it is reconfigured");
  } else if (!outside.empty()) {
    // A bench of boards fresh from the factory all sit outside: one line, not one each.
    std::vector<std::string> macs;
    macs.reserve(outside.size());
    for (const std::size_t i : outside) macs.push_back(MacText(table[i].Mac()));
    entryMessages.push_back(std::to_string(outside.size()) +
                            " boards are in none of this host's networks (" + networkNames +
                            "): " + FirstNames(macs) +
                            "; they are reachable only after they are reconfigured");
  }

  auto ipConflicts = Conflicting(byIp);
  auto macConflicts = Conflicting(byMac);
  if (!ipConflicts.empty() || !macConflicts.empty()) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      const BoardRecord& record = table[i];
      const auto mac = byMac.find(MacKey(record.Mac()));
      if (mac->second.conflict) mac->second.entries.push_back(i);
      if (record.UsesDhcp()) continue;
      const auto ip = byIp.find(record.IpAddress());
      if (ip->second.conflict) ip->second.entries.push_back(i);
    }
  }
  for (const auto& [ip, group] : ipConflicts) {
    std::vector<std::string> macs;
    for (const std::size_t i : group->entries) {
      flags[i] |= kFlagDuplicateIp;
      const std::string mac = MacText(table[i].Mac());
      if (std::find(macs.begin(), macs.end(), mac) == macs.end()) macs.push_back(mac);
    }
    report.messages.push_back("IP address " + DottedText(ip) + " is used by " +
                              std::to_string(macs.size()) + " boards: " + JoinTexts(macs));
  }
  for (const auto& [key, group] : macConflicts) {
    for (const std::size_t i : group->entries) {
      if (group->severalSenders) flags[i] |= kFlagSeveralSenders;
      if (group->differ) flags[i] |= kFlagAnswersDiffer;
    }
    const bool severalSenders = group->severalSenders;
    const bool differ = group->differ;
    std::string message = "MAC " + MacText(table[group->first].Mac()) + " answered";
    if (severalSenders) message += " from " + JoinTexts(SendersOf(table, group->entries));
    if (differ)
      message += severalSenders ? " with different settings" : " with different settings each time";
    if (severalSenders && differ) message += "; configure it with --sender naming one of them";
    report.messages.push_back(message);
  }
  for (std::string& message : entryMessages) report.messages.push_back(std::move(message));

  for (std::size_t i = 0; i < table.size(); ++i) {
    if (flags[i] == 0) continue;
    auto& names = report.perEntry[i];
    if ((flags[i] & kFlagDuplicateIp) != 0) names.emplace_back(kDuplicateIp);
    if ((flags[i] & kFlagSeveralSenders) != 0) names.emplace_back(kMacFromSeveralSenders);
    if ((flags[i] & kFlagAnswersDiffer) != 0) names.emplace_back(kMacAnswersDiffer);
    if ((flags[i] & kFlagMask) != 0) names.emplace_back(kMaskNotContiguous);
    if ((flags[i] & kFlagOutside) != 0) names.emplace_back(kOutsideHostNetworks);
  }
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

ConflictReport HostConflicts(const std::vector<BoardRecord>& table, CliEnvironment& env) {
  return FindConflicts(table, env.readInventory().ipv4);
}

}  // namespace pelinor::cli
