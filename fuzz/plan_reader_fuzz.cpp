// A plan for `pelinor-cli apply` is a file the user wrote, or one edited
// from a search: whatever its bytes, decoding them and reading the text
// give a plan or a message that names the file, never a crash. An accepted plan keeps the rules
// apply relies on, and written back as CSV by this target's own writer it
// reads as the same rows. Decided as a whole against a table of boards,
// the rows that go leave no two boards on one address or one MAC, and
// they go in an order that never lets one request reach two boards.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/pelinor-cli/arguments/plan_encoding.h"
#include "tools/pelinor-cli/arguments/plan_reader.h"
#include "tools/pelinor-cli/commands/plan_decision.h"

namespace pelinor {
namespace {

std::string Dotted(const cli::DottedValue& octets) {
  std::string text;
  for (const std::int32_t octet : octets) {
    PELINOR_FUZZ_CHECK(octet >= 0 && octet <= 255);
    text += (text.empty() ? "" : ".") + std::to_string(octet);
  }
  return text;
}

std::string Mac(const MacAddress& mac) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text;
}

std::string Optional(const std::optional<cli::DottedValue>& value) {
  return value ? Dotted(*value) : std::string();
}

std::string SenderText(std::uint32_t sender) {
  return std::to_string(sender >> 24) + "." + std::to_string((sender >> 16) & 0xFF) + "." +
         std::to_string((sender >> 8) & 0xFF) + "." + std::to_string(sender & 0xFF);
}

// The rows as CSV: only the columns a plan acts on, every value written as
// the reader gave it.
std::string WrittenBack(const cli::Plan& plan) {
  std::string csv = "mac,sender,ip,mask,gateway,dhcp,new_mac,reset\n";
  for (const cli::PlanRow& row : plan.rows) {
    const cli::SettingsChange& change = row.change;
    csv += Mac(row.mac) + "," + (row.sender ? SenderText(*row.sender) : "") + "," +
           Optional(change.ip) + "," + Optional(change.mask) + "," + Optional(change.gateway) +
           "," + (change.dhcp ? "true" : "") + "," + (change.newMac ? Mac(*change.newMac) : "") +
           "," + (change.reset ? "true" : "false") + "\n";
  }
  return csv;
}

bool SameRows(const cli::Plan& a, const cli::Plan& b) {
  if (a.rows.size() != b.rows.size()) return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const cli::PlanRow& x = a.rows[i];
    const cli::PlanRow& y = b.rows[i];
    if (x.mac != y.mac || x.sender != y.sender || x.change.ip != y.change.ip ||
        x.change.mask != y.change.mask || x.change.gateway != y.change.gateway ||
        x.change.dhcp != y.change.dhcp || x.change.newMac != y.change.newMac ||
        x.change.reset != y.change.reset) {
      return false;
    }
  }
  return true;
}

void CheckRules(const cli::Plan& plan) {
  PELINOR_FUZZ_CHECK(!plan.rows.empty() && plan.rows.size() <= cli::kMostPlanRows);
  std::set<MacAddress> macs;
  std::set<cli::DottedValue> ips;
  for (const cli::PlanRow& row : plan.rows) {
    PELINOR_FUZZ_CHECK(!row.where.empty());
    PELINOR_FUZZ_CHECK(macs.insert(row.mac).second);
    // DHCP is asked for by address 0.0.0.0, so the two never meet in a row.
    PELINOR_FUZZ_CHECK(!(row.change.dhcp && row.change.ip));
    if (row.change.ip) {
      PELINOR_FUZZ_CHECK(*row.change.ip != (cli::DottedValue{0, 0, 0, 0}));
      PELINOR_FUZZ_CHECK(ips.insert(*row.change.ip).second);
    }
    if (row.change.newMac) {
      const MacAddress& mac = *row.change.newMac;
      PELINOR_FUZZ_CHECK((mac[0] & 1) == 0 && mac != MacAddress{});
    }
  }
}

// The boards a plan is decided against: 02:00:00:00:00:01 to :04 at
// 198.18.0.1 to .4, the fourth on DHCP, and one board for each row that
// names another MAC, at the row's sender address (so that the input
// chooses where it is) or else at 198.18.1.N for row N.
std::vector<BoardRecord> TableFor(const cli::Plan& plan) {
  std::vector<BoardRecord> table;
  const auto add = [&](const MacAddress& mac, std::uint32_t ip) {
    BoardRecord record;
    record.SetMac(mac);
    record.SetNewMac(mac);
    record.SetIpAddress(ip);
    record.SetNetMask(0xFFFFFF00u);
    record.SetSenderAddress("127.0.0." + std::to_string(table.size() + 2));
    table.push_back(record);
  };
  std::set<MacAddress> macs;
  for (std::uint8_t n = 1; n <= 4; ++n) {
    const MacAddress mac{0x02, 0, 0, 0, 0, n};
    add(mac, n == 4 ? 0 : 0xC6120000u + n);
    macs.insert(mac);
  }
  for (std::size_t i = 0; i < plan.rows.size() && table.size() < 250; ++i) {
    const cli::PlanRow& row = plan.rows[i];
    if (!macs.insert(row.mac).second) continue;
    add(row.mac, row.sender.value_or(0xC6120100u + static_cast<std::uint32_t>(i % 254) + 1));
  }
  return table;
}

// The table once the rows that go are taken, by this target's own reading
// of a request: every board with the request's MAC takes its address and
// new MAC. No value a request gives may end on another board, and a
// request that takes a MAC another request's board gives up goes after it.
void CheckDecision(const cli::Plan& plan) {
  const std::vector<BoardRecord> table = TableFor(plan);
  const cli::PlanDecision decision = cli::DecidePlan(plan, table, false);
  PELINOR_FUZZ_CHECK(decision.results.size() == plan.rows.size());
  std::map<MacAddress, const BoardRecord*> taken;
  for (const cli::PlannedRequest& request : decision.requests) {
    PELINOR_FUZZ_CHECK(taken.emplace(table[request.entry].Mac(), &request.requested).second);
  }
  std::vector<std::uint32_t> ipAfter;
  std::vector<MacAddress> macAfter;
  for (const BoardRecord& board : table) {
    const auto request = taken.find(board.Mac());
    ipAfter.push_back(request == taken.end() ? board.IpAddress() : request->second->IpAddress());
    macAfter.push_back(request == taken.end() ? board.Mac() : request->second->NewMac());
  }
  for (const cli::PlannedRequest& request : decision.requests) {
    const BoardRecord& board = table[request.entry];
    const BoardRecord& asked = request.requested;
    for (std::size_t e = 0; e < table.size(); ++e) {
      if (table[e].Mac() == board.Mac()) continue;
      if (asked.IpAddress() != 0 && asked.IpAddress() != board.IpAddress()) {
        PELINOR_FUZZ_CHECK(ipAfter[e] != asked.IpAddress());
      }
      if (asked.NewMac() != board.Mac()) PELINOR_FUZZ_CHECK(macAfter[e] != asked.NewMac());
    }
  }
  const auto groups =
      cli::SendGroups(decision.requests, cli::Prerequisites(table, decision.requests), true);
  std::vector<std::size_t> groupOf(decision.requests.size(), groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::size_t r : groups[g]) groupOf[r] = g;
  }
  for (std::size_t a = 0; a < decision.requests.size(); ++a) {
    PELINOR_FUZZ_CHECK(groupOf[a] < groups.size());
    const BoardRecord& first = decision.requests[a].requested;
    for (std::size_t b = 0; b < decision.requests.size(); ++b) {
      const BoardRecord& second = decision.requests[b].requested;
      if (a == b) continue;
      const bool shareAMac = first.Mac() == second.Mac() || first.Mac() == second.NewMac() ||
                             first.NewMac() == second.Mac() || first.NewMac() == second.NewMac();
      PELINOR_FUZZ_CHECK(!shareAMac || groupOf[a] != groupOf[b]);
      // b takes the MAC that a's board gives up.
      if (second.NewMac() == first.Mac() && first.NewMac() != first.Mac()) {
        PELINOR_FUZZ_CHECK(groupOf[a] < groupOf[b]);
      }
    }
  }
}

}  // namespace
}  // namespace pelinor

// The first byte chooses the file's name, and with it how the reader takes
// the text: 'j' a .json name, anything else a .csv name (text that starts
// with '[' is JSON either way).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  if (size == 0) return 0;
  const std::string file = data[0] == 'j' ? "plan.json" : "plan.csv";
  const fuzz::ExactCopy copy(data + 1, size - 1);
  const auto bytes = copy.Bytes();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The file's bytes as text, as apply reads them: UTF-8 without a zero
  // byte, or words that name the file.
  const auto decoded = cli::PlanTextAsUtf8(file, text);
  if (decoded) {
    PELINOR_FUZZ_CHECK(decoded->find('\0') == std::string::npos);
  } else {
    PELINOR_FUZZ_CHECK(decoded.Error().rfind(file + ": ", 0) == 0);
  }
  const auto plan = cli::ReadPlanText(file, text);
  if (!plan) {
    PELINOR_FUZZ_CHECK(plan.Error().rfind(file + ": ", 0) == 0);
    return 0;
  }
  CheckRules(*plan);
  CheckDecision(*plan);
  const std::string csv = WrittenBack(*plan);
  const auto again = cli::ReadPlanText("again.csv", csv);
  PELINOR_FUZZ_CHECK(again && SameRows(*plan, *again));
  return 0;
}
