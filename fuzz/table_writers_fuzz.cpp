// The boards' own bytes go out through the CLI's table writers: --json must
// parse back to the table, --csv must parse back by RFC 4180, and nothing a
// board sent may reach a terminal as a control byte or forge a log line.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/cli_fakes.h"
#include "fuzz/fuzz_support.h"
#include "tools/pelinor-cli/output/table_output.h"

namespace pelinor {
namespace {

constexpr const char* kSender = "198.18.0.7";

// The input as datagrams: each is a two-byte length (little-endian) and that
// many bytes, the last one cut short where the input ends.
std::vector<ReceivedDatagram> Datagrams(std::span<const std::uint8_t> input) {
  std::vector<ReceivedDatagram> datagrams;
  std::size_t at = 0;
  while (at + 2 <= input.size() && datagrams.size() < 64) {
    const std::size_t length = (input[at] | (input[at + 1] << 8)) % (kMaxDatagramSize + 2);
    at += 2;
    const std::size_t end = std::min(input.size(), at + length);
    datagrams.push_back({{input.begin() + at, input.begin() + end}, kSender, 9999});
    at = end;
  }
  return datagrams;
}

std::vector<std::string> FieldsOf(const BoardRecord& record, bool terminal) {
  const auto text = [&](const std::string& latin1) {
    return terminal ? cli::TerminalSafe(latin1, cli::TerminalEncoding::Utf8)
                    : fuzz::Utf8FromLatin1(latin1);
  };
  return {MacText(record.Mac()),
          text(record.SenderAddress()),
          text(record.Description()),
          DottedText(record.IpAddress()),
          DottedText(record.NetMask()),
          DottedText(record.Gateway()),
          record.UsesDhcp() ? "true" : "false",
          std::to_string(record.Octet6())};
}

// RFC 4180, strictly: CRLF record ends, fields quoted when they hold a
// comma, quote, CR or LF, quotes doubled inside.
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false, inQuotes = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
        PELINOR_FUZZ_CHECK(i + 1 == csv.size() || csv[i + 1] == ',' || csv[i + 1] == '\r');
      } else {
        field += c;
      }
    } else if (c == '"') {
      PELINOR_FUZZ_CHECK(field.empty() && !quoted);
      quoted = inQuotes = true;
    } else if (c == ',' || c == '\r') {
      if (c == '\r') PELINOR_FUZZ_CHECK(i + 1 < csv.size() && csv[i + 1] == '\n');
      PELINOR_FUZZ_CHECK(quoted || field.find_first_of("\"\n") == std::string::npos);
      rows.back().push_back(field);
      field.clear();
      quoted = false;
      if (c == '\r') {
        ++i;
        rows.emplace_back();
      }
    } else {
      PELINOR_FUZZ_CHECK(c != '\n');
      field += c;
    }
  }
  PELINOR_FUZZ_CHECK(!inQuotes && field.empty() && rows.back().empty());
  rows.pop_back();
  return rows;
}

void CheckCsv(const std::vector<BoardRecord>& table, bool terminal) {
  const std::string csv =
      terminal ? cli::TableCsv(table, cli::TerminalEncoding::Utf8) : cli::TableCsv(table);
  const auto rows = ParseCsv(csv);
  PELINOR_FUZZ_CHECK(rows.size() == table.size() + 1);
  for (std::size_t i = 0; i < table.size(); ++i) {
    PELINOR_FUZZ_CHECK(rows[i + 1] == FieldsOf(table[i], terminal));
  }
  if (terminal) {  // only the record ends break a line
    for (std::size_t i = 0; i < csv.size(); ++i) {
      const auto byte = static_cast<unsigned char>(csv[i]);
      if (byte == '\r') PELINOR_FUZZ_CHECK(csv[i + 1] == '\n');
      if (byte == '\n') PELINOR_FUZZ_CHECK(i > 0 && csv[i - 1] == '\r');
      PELINOR_FUZZ_CHECK(byte == '\r' || byte == '\n' || !cli::IsControlByte(byte) || byte >= 0x80);
    }
  }
}

void CheckJson(const std::vector<BoardRecord>& table) {
  const auto parsed = nlohmann::json::parse(cli::TableJson(table));
  PELINOR_FUZZ_CHECK(parsed.is_array() && parsed.size() == table.size());
  static const char* const kNames[] = {"mac", "sender", "description", "ip", "mask", "gateway"};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto fields = FieldsOf(table[i], false);
    for (std::size_t f = 0; f < std::size(kNames); ++f) {
      PELINOR_FUZZ_CHECK(parsed[i][kNames[f]] == fields[f]);
    }
    PELINOR_FUZZ_CHECK(parsed[i]["dhcp"] == table[i].UsesDhcp());
    PELINOR_FUZZ_CHECK(parsed[i]["octet6"] == table[i].Octet6());
  }
}

// Valid UTF-8 without C0 or C1 controls or DEL, apart from the line ends.
void CheckTerminalText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') continue;
    PELINOR_FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
    if (byte < 0x80) continue;
    PELINOR_FUZZ_CHECK(byte == 0xC2 || byte == 0xC3);  // Latin-1 is all it can be
    PELINOR_FUZZ_CHECK(i + 1 < text.size());
    const auto next = static_cast<unsigned char>(text[++i]);
    PELINOR_FUZZ_CHECK((next & 0xC0) == 0x80);
    PELINOR_FUZZ_CHECK(byte == 0xC3 || next >= 0xA0);  // U+0080..U+009F are C1 controls
  }
}

// Every line the terminal shows is one the log itself began.
void CheckLines(const std::string& text, std::size_t identityReplies) {
  static const char* const kStarts[] = {
      "Using address ",       "Response from ",          "    Mac addr: ",         "    Mask = ",
      "    (Using DHCP)",     "Search Complete",         "Board at MAC addr: ",    "new MAC is ",
      "   (Board will reset", "MAC is unchanged addr: ", "Bad MAC addr for Board", " "};
  std::size_t responses = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    PELINOR_FUZZ_CHECK(end != std::string::npos);
    const std::string_view line(text.data() + at, end - at);
    bool known = false;
    for (const char* start : kStarts) known = known || line.starts_with(start);
    PELINOR_FUZZ_CHECK(known);
    responses += line.starts_with("Response from ");
    at = end + 1;
  }
  PELINOR_FUZZ_CHECK(responses == identityReplies);
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  const fuzz::ExactCopy copy(data, size);
  const auto datagrams = Datagrams(copy.Bytes());

  std::vector<BoardRecord> table;
  for (const auto& datagram : datagrams) {
    if (datagram.bytes.size() > kMaxDatagramSize) continue;
    const auto decoded = DecodeDatagram(datagram.bytes, datagram.senderAddress);
    if (decoded.kind == DatagramKind::IdentityReply) table.push_back(decoded.record);
  }
  CheckJson(table);
  CheckCsv(table, false);
  CheckCsv(table, true);

  fuzz::CliRun run;
  run.network.replies = datagrams;
  run.outTerminal = cli::TerminalEncoding::Utf8;
  PELINOR_FUZZ_CHECK(run.Run({"search", "--fast"}) == cli::kExitSuccess);
  CheckTerminalText(run.out.str());
  CheckLines(run.out.str(), table.size());
  return 0;
}
