// A plan for `pelinor-cli apply` is a file the user wrote, or one edited
// from a search: whatever its bytes, decoding them and reading the text
// give a plan or a message that names the file, never a crash. An accepted plan keeps the rules
// apply relies on, and written back as CSV by this target's own writer it
// reads as the same rows.
#include <cstdio>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/pelinor-cli/arguments/plan_encoding.h"
#include "tools/pelinor-cli/arguments/plan_reader.h"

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
    PELINOR_FUZZ_CHECK(decoded.error.rfind(file + ": ", 0) == 0);
  }
  const auto plan = cli::ReadPlanText(file, text);
  if (!plan) {
    PELINOR_FUZZ_CHECK(plan.error.rfind(file + ": ", 0) == 0);
    return 0;
  }
  CheckRules(*plan.value);
  const std::string csv = WrittenBack(*plan.value);
  const auto again = cli::ReadPlanText("again.csv", csv);
  PELINOR_FUZZ_CHECK(again && SameRows(*plan.value, *again.value));
  return 0;
}
