#include "tools/pelinor-cli/commands/board_conflicts.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "tools/pelinor-cli/commands/name_list.h"
#include "tools/pelinor-cli/output/remedies.h"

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

using Table = std::vector<BoardRecord>;

// The first entry of a MAC or an IP address, and whether the key turned out
// to be a conflict (an address: another MAC has it; a MAC: another sender or
// answer). Only the few that do have their entries gathered, in a second pass.
struct Group {
  explicit Group(std::size_t firstEntry) : first(firstEntry) {}
  std::size_t first;
  bool conflict = false;
  bool severalSenders = false;
  bool differ = false;
  std::vector<std::size_t> entries;
};

struct PairHash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint32_t>& key) const {
    return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
  }
};
// The (MAC, mask or address) pairs already said: a board says each once.
using SaidPerBoard = std::unordered_set<std::pair<std::uint64_t, std::uint32_t>, PairHash>;

// The conflicting groups in the order of their keys, each with its entries
// in table order. keyOf gives an entry's key, or nothing for an entry the
// rule leaves out.
template <typename Key, typename KeyOf>
std::vector<std::pair<Key, const Group*>> Conflicting(std::unordered_map<Key, Group>& groups,
                                                      const Table& table, KeyOf keyOf) {
  std::vector<std::pair<Key, const Group*>> found;
  for (auto& [key, group] : groups) {
    if (group.conflict) found.emplace_back(key, &group);
  }
  if (found.empty()) return found;
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::optional<Key> key = keyOf(table[i]);
    if (!key) continue;
    Group& group = groups.find(*key)->second;
    if (group.conflict) group.entries.push_back(i);
  }
  return found;
}

std::optional<std::uint32_t> StaticAddress(const BoardRecord& record) {
  if (record.UsesDhcp()) return std::nullopt;
  return record.IpAddress();
}

std::optional<std::uint64_t> MacOf(const BoardRecord& record) {
  return MacKey(record.Mac());
}

// "pel0 198.18.0.0/24, lo 127.0.0.0/8", or "none".
std::string NetworkNames(const std::vector<const Ipv4Interface*>& networks) {
  std::string names;
  for (const Ipv4Interface* n : networks) {
    if (!names.empty()) names += ", ";
    names += n->name + " " + NetworkWithPrefix(n->address, n->netMask);
  }
  return names.empty() ? "none" : names;
}

}  // namespace

std::vector<const Ipv4Interface*> UpNetworks(const std::vector<Ipv4Interface>& host) {
  std::vector<const Ipv4Interface*> up;
  for (const Ipv4Interface& link : host) {
    if (link.up) up.push_back(&link);
  }
  return up;
}

bool InNetworkOf(std::uint32_t address, const std::vector<const Ipv4Interface*>& networks) {
  return std::any_of(networks.begin(), networks.end(), [&](const Ipv4Interface* n) {
    return (n->address & n->netMask) == (address & n->netMask);
  });
}

bool IsLoopbackSender(const std::string& sender) {
  return sender.rfind("127.", 0) == 0;
}

bool ContiguousMask(std::uint32_t mask) {
  const std::uint32_t hostBits = ~mask;
  return (hostBits & (hostBits + 1)) == 0;
}

bool SameAnswer(const BoardRecord& a, const BoardRecord& b) {
  const auto end = static_cast<std::ptrdiff_t>(record_offset::kSenderAddress);
  return std::equal(a.bytes.begin(), a.bytes.begin() + end, b.bytes.begin());
}

namespace {

// An IP address (DHCP's 0.0.0.0 aside) that boards of more than one MAC
// answered with; in address order.
void DuplicateAddresses(const Table& table, ConflictReport& report) {
  std::unordered_map<std::uint32_t, Group> byIp;
  byIp.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].UsesDhcp()) continue;
    const auto [group, added] = byIp.try_emplace(table[i].IpAddress(), i);
    if (!added && table[i].Mac() != table[group->second.first].Mac()) group->second.conflict = true;
  }
  for (const auto& [ip, group] : Conflicting(byIp, table, StaticAddress)) {
    std::vector<std::string> macs;
    for (const std::size_t i : group->entries) {
      report.perEntry[i].emplace_back(kDuplicateIp);
      const std::string mac = MacText(table[i].Mac());
      if (std::find(macs.begin(), macs.end(), mac) == macs.end()) macs.push_back(mac);
    }
    report.messages.push_back("IP address " + DottedText(ip) + " is used by " +
                              std::to_string(macs.size()) + " boards: " + JoinTexts(macs));
  }
}

// A MAC that answered from several senders, or with answers that differ; in
// MAC order.
void MacsThatDiffer(const Table& table, ConflictReport& report) {
  std::unordered_map<std::uint64_t, Group> byMac;
  byMac.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto [found, added] = byMac.try_emplace(MacKey(table[i].Mac()), i);
    if (added) continue;
    Group& group = found->second;
    const BoardRecord& first = table[group.first];
    group.severalSenders |= table[i].SenderAddress() != first.SenderAddress();
    group.differ |= !SameAnswer(table[i], first);
    group.conflict = group.severalSenders || group.differ;
  }
  for (const auto& [key, group] : Conflicting(byMac, table, MacOf)) {
    for (const std::size_t i : group->entries) {
      if (group->severalSenders) report.perEntry[i].emplace_back(kMacFromSeveralSenders);
      if (group->differ) report.perEntry[i].emplace_back(kMacAnswersDiffer);
    }
    const bool severalSenders = group->severalSenders, differ = group->differ;
    std::string message = "MAC " + MacText(table[group->first].Mac()) + " answered";
    if (severalSenders) message += " from " + JoinTexts(SendersOf(table, group->entries));
    if (differ)
      message += severalSenders ? " with different settings" : " with different settings each time";
    if (severalSenders && differ) message += "; configure it with --sender naming one of them";
    report.messages.push_back(message);
  }
}

// A net mask whose one bits do not run unbroken from the left: a message for
// each board and mask, in table order.
void MasksWithHoles(const Table& table, ConflictReport& report) {
  SaidPerBoard said;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    if (ContiguousMask(record.NetMask())) continue;
    report.perEntry[i].emplace_back(kMaskNotContiguous);
    if (said.emplace(MacKey(record.Mac()), record.NetMask()).second) {
      report.messages.push_back("board " + MacText(record.Mac()) + ": net mask " +
                                DottedText(record.NetMask()) + " is not contiguous");
    }
  }
}

// An address (DHCP's aside) in none of the networks of the host's interfaces
// that are up. A bench of boards fresh from the factory all sit outside: one
// message for all of them, not one each.
void OutsideHostNetworks(const Table& table, const std::vector<Ipv4Interface>& host,
                         ConflictReport& report) {
  const std::vector<const Ipv4Interface*> networks = UpNetworks(host);
  std::vector<std::size_t> outside;  // one entry per board and address, in table order
  SaidPerBoard said;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    if (record.UsesDhcp()) continue;
    if (InNetworkOf(record.IpAddress(), networks)) continue;
    report.perEntry[i].emplace_back(kOutsideHostNetworks);
    if (said.emplace(MacKey(record.Mac()), record.IpAddress()).second) outside.push_back(i);
  }
  if (outside.empty()) return;
  // Only this host can answer from a loopback address: these are stand-in
  // boards, which sit outside on purpose.
  const bool standIns = std::all_of(outside.begin(), outside.end(), [&](std::size_t i) {
    return IsLoopbackSender(table[i].SenderAddress());
  });
  const std::string expected = standIns ? std::string(kStandInsNote) : std::string();
  if (outside.size() == 1) {
    const BoardRecord& record = table[outside.front()];
    report.messages.push_back("board " + MacText(record.Mac()) + ": IP address " +
                              DottedText(record.IpAddress()) +
                              " is in none of this host's networks (" + NetworkNames(networks) +
                              "); it is reachable only after it is reconfigured" + expected);
    return;
  }
  std::vector<std::string> macs;
  macs.reserve(outside.size());
  for (const std::size_t i : outside) macs.push_back(MacText(table[i].Mac()));
  report.messages.push_back(std::to_string(outside.size()) +
                            " boards are in none of this host's networks (" +
                            NetworkNames(networks) + "): " + FirstNames(macs) +
                            "; they are reachable only after they are reconfigured" + expected);
}

}  // namespace

// Each rule adds its messages and its names in turn, so the messages come
// as they always have: duplicate addresses, MACs, masks, the boards outside
// the host's networks; and an entry's names in that order too.
ConflictReport FindConflicts(const std::vector<BoardRecord>& table,
                             const std::vector<Ipv4Interface>& host) {
  ConflictReport report;
  report.perEntry.resize(table.size());
  DuplicateAddresses(table, report);
  MacsThatDiffer(table, report);
  MasksWithHoles(table, report);
  OutsideHostNetworks(table, host, report);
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
