/*
 * Writes board records as JSON or CSV text. The records' text is Latin-1, one byte a character,
 * and is turned into UTF-8 on the way out, or made fit for a terminal when TableCsv is given an
 * encoding. BoardJson and TableCsv take their values from FieldsOf, while TableJson appends
 * straight to its output. Where conflict flags are passed, the table writers look them up by the
 * record's index, so they need an entry for every record.
 */
#include "tools/pelinor-cli/output/table_output.h"

#include <array>

namespace pelinor::cli {

namespace {

// `dhcp` and `octet6` keep their types so that BoardJson yields a JSON boolean and number;
// TableCsv makes text of them itself.
struct BoardFields {
  std::string mac, sender, description, ip, mask, gateway;
  bool dhcp;
  int octet6;
};

// The returned values are matched to BoardFields by position. Six of them are strings, so a
// changed order would still compile and put values under the wrong names.
BoardFields FieldsOf(const BoardRecord& record,
                     std::optional<TerminalEncoding> terminal = std::nullopt) {
  const auto text = [&](std::string_view latin1) {
    return terminal ? TerminalSafe(latin1, *terminal) : Latin1ToUtf8(latin1);
  };
  return {MacText(record.Mac()),
          text(record.SenderAddress()),
          text(record.Description()),
          DottedText(record.IpAddress()),
          DottedText(record.NetMask()),
          DottedText(record.Gateway()),
          record.UsesDhcp(),
          record.Octet6()};
}

// A field with a comma, quote or line break is wrapped in quotes and its own quotes are doubled:
// a"b,c becomes "a""b,c".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

void AppendJsonLatin1(std::string& out, std::string_view latin1) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // the start of the bytes not copied out yet
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    const auto byte = static_cast<unsigned char>(latin1[i]);
    // Bytes that need no change are only passed over here; they are copied as one run when a
    // special byte or the end is reached.
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') continue;
    out.append(latin1.data() + plain, i - plain);
    plain = i + 1;
    // Two UTF-8 bytes hold any Latin-1 character from 0x80 up: 0xFC becomes 0xC3 0xBC.
    if (byte >= 0x80) {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
      continue;
    }
    out += '\\';
    switch (byte) {
      case '"':
      case '\\':
        out += static_cast<char>(byte);
        break;
      case '\b':
        out += 'b';
        break;
      case '\f':
        out += 'f';
        break;
      case '\n':
        out += 'n';
        break;
      case '\r':
        out += 'r';
        break;
      case '\t':
        out += 't';
        break;
      default:
        out += "u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        break;
    }
  }
  out.append(latin1.data() + plain, latin1.size() - plain);
  out += '"';
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test below as
    // ASCII, hence the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The ordered type keeps the keys as inserted. TableJson spells out the same keys by hand, so a
// field added or moved here must change there too. Null `flags` leaves "conflicts" out, while an
// empty list still gives an empty array.
nlohmann::ordered_json BoardJson(const BoardRecord& record, const std::vector<std::string>* flags) {
  const BoardFields f = FieldsOf(record);
  nlohmann::ordered_json board{
      {"mac", f.mac},   {"sender", f.sender}, {"description", f.description},
      {"ip", f.ip},     {"mask", f.mask},     {"gateway", f.gateway},
      {"dhcp", f.dhcp}, {"octet6", f.octet6}};
  if (flags != nullptr) board["conflicts"] = *flags;
  return board;
}

// The table is written straight out, in the bytes nlohmann/json's dump(2)
// gives for the document BoardJson builds (the watch command's events still
// use that), without building a document per board.
std::string TableJson(const std::vector<BoardRecord>& table, const EntryFlags* flags) {
  // The code below would put a line break between the brackets of an empty table, which dump does
  // not.
  if (table.empty()) return "[]\n";
  std::string json;
  constexpr std::size_t kTypicalBoard = 260;
  json.reserve(table.size() * kTypicalBoard);
  json += '[';
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BoardRecord& record = table[i];
    // The comma is written before each entry but the first, so none trails the last. The MAC and
    // dotted addresses are appended unescaped between quotes written here.
    json += i == 0 ? "\n  {\n    \"mac\": \"" : ",\n  {\n    \"mac\": \"";
    AppendMacText(json, record.Mac());
    json += "\",\n    \"sender\": ";
    AppendJsonLatin1(json, record.SenderAddress());
    json += ",\n    \"description\": ";
    AppendJsonLatin1(json, record.DescriptionView());
    json += ",\n    \"ip\": \"";
    json += DottedText(record.IpAddress());
    json += "\",\n    \"mask\": \"";
    json += DottedText(record.NetMask());
    json += "\",\n    \"gateway\": \"";
    json += DottedText(record.Gateway());
    json += record.UsesDhcp() ? "\",\n    \"dhcp\": true" : "\",\n    \"dhcp\": false";
    json += ",\n    \"octet6\": ";
    json += std::to_string(record.Octet6());
    if (flags != nullptr) {
      const std::vector<std::string>& names = flags->at(i);
      json += ",\n    \"conflicts\": [";
      for (std::size_t n = 0; n < names.size(); ++n) {
        json += n == 0 ? "\n      " : ",\n      ";
        AppendJsonLatin1(json, names[n]);
      }
      // An empty list closes on the line it opened, as dump writes it.
      json += names.empty() ? "]" : "\n    ]";
    }
    json += "\n  }";
  }
  json += "\n]\n";
  return json;
}

std::string TableCsv(const std::vector<BoardRecord>& table,
                     std::optional<TerminalEncoding> terminal, const EntryFlags* flags) {
  std::string csv = "mac,sender,description,ip,mask,gateway,dhcp,octet6";
  csv += flags != nullptr ? ",conflicts\r\n" : "\r\n";
  for (std::size_t r = 0; r < table.size(); ++r) {
    const BoardFields f = FieldsOf(table[r], terminal);
    std::vector<std::string> row{f.mac,
                                 f.sender,
                                 f.description,
                                 f.ip,
                                 f.mask,
                                 f.gateway,
                                 f.dhcp ? "true" : "false",
                                 std::to_string(f.octet6)};
    if (flags != nullptr) {
      std::string joined;
      // A record's flags share one field, parted by spaces. Without flags the field is empty but
      // still written, which keeps the row as wide as the header.
      for (const std::string& flag : flags->at(r)) joined += (joined.empty() ? "" : " ") + flag;
      row.push_back(joined);
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += ',';
      csv += CsvField(row[i]);
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace pelinor::cli
