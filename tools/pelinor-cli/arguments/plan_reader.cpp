#include "tools/pelinor-cli/arguments/plan_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/files.h"
#include "tools/pelinor-cli/arguments/plan_encoding.h"

namespace pelinor::cli {

namespace {

using PlanResult = Checked<Plan>;

// Columns a search writes that a plan may carry back but does not act on.
constexpr std::string_view kReadOnlyColumns[] = {"description", "octet6", "conflicts"};
constexpr std::string_view kColumns[] = {"mac",     "sender", "ip",      "mask",
                                         "gateway", "dhcp",   "new_mac", "reset"};

bool Known(std::string_view name) {
  return std::find(std::begin(kColumns), std::end(kColumns), name) != std::end(kColumns) ||
         std::find(std::begin(kReadOnlyColumns), std::end(kReadOnlyColumns), name) !=
             std::end(kReadOnlyColumns);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The cells of one row as text, before they are read; a cell that is absent
// (no such column, an empty cell, a JSON null) is not in the map.
struct RawRow {
  std::string where;
  std::string fieldWord;  // "column" for CSV, "field" for JSON
  std::map<std::string, std::string> text;
  std::map<std::string, bool> flags;  // dhcp and reset, already read
};

std::optional<bool> ReadFlagText(std::string_view text) {
  const std::string word = Lower(Trimmed(text));
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// Reads and checks the values of one row; the message names the row and the
// column of the first bad value.
Checked<PlanRow> ReadRow(const RawRow& raw) {
  using Result = Checked<PlanRow>;
  const auto fail = [&](std::string_view column, const std::string& message) {
    return Result::Fail(raw.where + ": " + raw.fieldWord + " " + std::string(column) + " " +
                        message);
  };
  const auto withoutName = [](const std::string& message, std::string_view name) {
    // The option readers start their message with the name they were given.
    const std::string prefix = std::string(name) + " ";
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
  };
  PlanRow row;
  row.where = raw.where;

  const auto mac = raw.text.find("mac");
  if (mac == raw.text.end()) return fail("mac", "is empty: every row names its board's MAC");
  const auto readMac = ReadMacOption("mac", mac->second);
  if (!readMac) return fail("mac", withoutName(readMac.Error(), "mac"));
  row.mac = *readMac;

  if (const auto sender = raw.text.find("sender"); sender != raw.text.end()) {
    const auto value = ReadDottedOption("sender", sender->second);
    if (!value) return fail("sender", withoutName(value.Error(), "sender"));
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t i = 0; i < octets.size(); ++i) {
      octets[i] = static_cast<std::uint8_t>((*value)[i]);
    }
    row.sender = FromDottedOctets(octets);
  }
  const std::pair<const char*, std::optional<DottedValue>*> dotted[] = {
      {"ip", &row.change.ip}, {"mask", &row.change.mask}, {"gateway", &row.change.gateway}};
  for (const auto& [column, target] : dotted) {
    const auto cell = raw.text.find(column);
    if (cell == raw.text.end()) continue;
    const auto value = ReadDottedOption(column, cell->second);
    if (!value) return fail(column, withoutName(value.Error(), column));
    *target = *value;
  }
  if (const auto newMac = raw.text.find("new_mac"); newMac != raw.text.end()) {
    const auto value = ReadMacOption("new_mac", newMac->second);
    if (!value) return fail("new_mac", withoutName(value.Error(), "new_mac"));
    const MacAddress& bytes = *value;
    const bool unicast = (bytes[0] & 1) == 0 &&
                         std::any_of(bytes.begin(), bytes.end(), [](auto b) { return b != 0; });
    if (!unicast) {
      return fail("new_mac", "\"" + newMac->second +
                                 "\": a board takes only a unicast address (first byte even, "
                                 "not all zero)");
    }
    row.change.newMac = bytes;
  }
  row.change.reset = raw.flags.count("reset") != 0 && raw.flags.at("reset");

  const bool ipIsZero = row.change.ip && *row.change.ip == DottedValue{0, 0, 0, 0};
  const auto dhcp = raw.flags.find("dhcp");
  if (dhcp == raw.flags.end()) {
    row.change.dhcp = ipIsZero;  // 0.0.0.0 is how a request asks for DHCP
  } else if (dhcp->second && row.change.ip && !ipIsZero) {
    // An export of a DHCP board given an address, or of a manual board
    // switched to DHCP: either edit may be the one meant.
    const std::string& ip = raw.text.at("ip");
    return Result::Fail(raw.where + ": " + raw.fieldWord + " dhcp true and " + raw.fieldWord +
                        " ip \"" + ip +
                        "\" contradict each other: DHCP gives the board its "
                        "address; for this address set dhcp to false, for DHCP empty the ip or "
                        "write 0.0.0.0");
  } else if (dhcp->second) {
    row.change.dhcp = true;
  } else if (!row.change.ip || ipIsZero) {
    return fail("dhcp", "false: manual settings need an IP address other than 0.0.0.0 in \"ip\"");
  }
  if (row.change.dhcp) row.change.ip.reset();
  return Result::Ok(std::move(row));
}

std::string DottedWords(const DottedValue& o) {
  return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." +
         std::to_string(o[3]);
}

// Rules across rows: one row per board, and no address or new MAC asked
// for twice, which would give two boards one.
Status CheckAcrossRows(const Plan& plan) {
  std::map<MacAddress, std::string> macs, newMacs;
  std::map<DottedValue, std::string> ips;
  for (const PlanRow& row : plan.rows) {
    const auto [mac, newMac] = macs.emplace(row.mac, row.where);
    if (!newMac) {
      return Status::Fail(row.where + ": mac " + MacText(row.mac) + " is already planned on " +
                          mac->second);
    }
    if (row.change.ip) {
      const auto [ip, newIp] = ips.emplace(*row.change.ip, row.where);
      if (!newIp) {
        return Status::Fail(row.where + ": ip " + DottedWords(*row.change.ip) +
                            " is already asked for on " + ip->second +
                            "; two boards would share it");
      }
    }
    if (row.change.newMac) {
      const auto [asked, first] = newMacs.emplace(*row.change.newMac, row.where);
      if (!first) {
        return Status::Fail(row.where + ": new_mac " + MacText(*row.change.newMac) +
                            " is already asked for on " + asked->second +
                            "; two boards would share it");
      }
    }
  }
  return Done();
}

PlanResult Finish(const std::string& file, std::vector<RawRow> rows) {
  Plan plan;
  plan.file = file;
  if (rows.empty()) return PlanResult::Fail(file + ": the plan lists no boards");
  if (rows.size() > kMostPlanRows) {
    return PlanResult::Fail(file + ": " + std::to_string(rows.size()) + " boards, at most " +
                            std::to_string(kMostPlanRows) + " in one plan");
  }
  for (const RawRow& raw : rows) {
    auto row = ReadRow(raw);
    if (!row) return PlanResult::Fail(file + ": " + row.Error());
    plan.rows.push_back(std::move(*row));
  }
  if (const Status across = CheckAcrossRows(plan); !across) {
    return PlanResult::Fail(file + ": " + across.Error());
  }
  return PlanResult::Ok(std::move(plan));
}

struct CsvRecord {
  int line = 0;
  std::vector<std::string> cells;
};

// RFC 4180 records with CRLF or LF line ends; a quoted cell may hold commas,
// doubled quotes and line breaks.
Checked<std::vector<CsvRecord>> SplitCsv(std::string_view text) {
  using Result = Checked<std::vector<CsvRecord>>;
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string cell;
  bool quoted = false, cellWasQuoted = false;
  int line = 1;
  record.line = 1;
  const auto endCell = [&] {
    record.cells.push_back(cellWasQuoted ? cell : Trimmed(cell));
    cell.clear();
    cellWasQuoted = false;
  };
  const auto endRecord = [&] {
    endCell();
    const bool blank = record.cells.size() == 1 && record.cells[0].empty();
    if (!blank) records.push_back(std::move(record));
    record = CsvRecord{};
    record.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      if (!Trimmed(cell).empty()) {
        return Result::Fail("line " + std::to_string(line) +
                            ": a quote inside an unquoted cell; quote the whole cell");
      }
      cell.clear();
      quoted = cellWasQuoted = true;
    } else if (c == ',') {
      endCell();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else if (c == '\n') {
      ++line;
      endRecord();
    } else if (cellWasQuoted) {
      if (c != ' ' && c != '\t') {
        return Result::Fail("line " + std::to_string(line) +
                            ": text after the closing quote of a cell");
      }
    } else {
      cell += c;
    }
  }
  if (quoted) {
    return Result::Fail("line " + std::to_string(record.line) + ": a quoted cell is not closed");
  }
  endRecord();
  return Result::Ok(std::move(records));
}

// A header cell such as "mac;ip" or "mac<TAB>ip": the columns of a plan
// whose program separated them otherwise (a spreadsheet set to another
// locale, a paste from a table). Gives how the separator is named.
std::optional<std::string> OtherSeparator(const std::string& cell) {
  for (const auto& [separator, name] :
       {std::pair<char, const char*>{';', "\";\""}, {'\t', "tabs"}, {'|', "\"|\""}}) {
    if (cell.find(separator) == std::string::npos) continue;
    std::istringstream parts(cell);
    bool known = false;
    for (std::string part; std::getline(parts, part, separator);) {
      known = known || Known(Trimmed(part));
    }
    if (known) return name;
  }
  return std::nullopt;
}

PlanResult ReadCsv(const std::string& file, std::string_view text) {
  auto split = SplitCsv(text);
  if (!split) return PlanResult::Fail(file + ": " + split.Error());
  auto& records = *split;
  if (records.empty()) return PlanResult::Fail(file + ": the plan lists no boards");
  const CsvRecord& header = records.front();
  std::vector<std::string> columns;
  for (const std::string& name : header.cells) {
    const std::string column = Lower(Trimmed(name));
    const std::string where = file + ": line " + std::to_string(header.line) + ": ";
    if (!Known(column)) {
      if (const auto separator = OtherSeparator(column)) {
        return PlanResult::Fail(where + "the first line looks separated by " + *separator +
                                ", not by commas; a plan's columns are separated by commas, as "
                                "search --csv writes them (e.g. mac,ip,mask)");
      }
      return PlanResult::Fail(where + "unknown column \"" + name +
                              "\"; a plan has the columns of search --csv (mac, sender, "
                              "description, ip, mask, gateway, dhcp, octet6) and may add "
                              "new_mac and reset");
    }
    if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
      return PlanResult::Fail(where + "column \"" + column + "\" appears twice");
    }
    columns.push_back(column);
  }
  if (std::find(columns.begin(), columns.end(), "mac") == columns.end()) {
    return PlanResult::Fail(file + ": line " + std::to_string(header.line) +
                            ": no \"mac\" column; the first line names the columns, e.g. "
                            "mac,ip,mask,gateway,dhcp");
  }
  std::vector<RawRow> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    RawRow raw;
    raw.where = "line " + std::to_string(record.line);
    raw.fieldWord = "column";
    if (record.cells.size() != columns.size()) {
      return PlanResult::Fail(file + ": " + raw.where + ": " + std::to_string(record.cells.size()) +
                              " cells, the header has " + std::to_string(columns.size()));
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& value = record.cells[c];
      if (value.empty()) continue;
      if (columns[c] == "dhcp" || columns[c] == "reset") {
        const auto flag = ReadFlagText(value);
        if (!flag) {
          return PlanResult::Fail(file + ": " + raw.where + ": column " + columns[c] + " \"" +
                                  value + "\": expected true or false");
        }
        raw.flags[columns[c]] = *flag;
      } else {
        raw.text[columns[c]] = value;
      }
    }
    rows.push_back(std::move(raw));
  }
  return Finish(file, std::move(rows));
}

// Thrown out of the parse by EntryTracker, with the words for the user.
// Follows the parse entry by entry, so that a fault the parser meets is
// told with the entry it is in, and notes the first key given twice in one
// entry: nlohmann/json would keep the last of the two without a word. That
// refuses the plan, before any fault the parse meets after it.
class EntryTracker {
 public:
  bool operator()(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    constexpr int kEntryDepth = 1;  // the elements of the top-level array
    if (depth == 0 && event == Event::array_start) inArray_ = true;
    if (depth == kEntryDepth) {
      if (event == Event::object_start || event == Event::array_start || event == Event::value) {
        ++entry_;
        keys_.clear();
        open_ = event != Event::value;
      } else if (event == Event::object_end || event == Event::array_end) {
        open_ = false;
      }
    }
    if (depth == kEntryDepth + 1 && event == Event::key && open_) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!keys_.insert(key).second && duplicate_.empty()) {
        duplicate_ = "entry " + std::to_string(entry_) + ": field \"" + key + "\" is given twice";
      }
    }
    return true;
  }
  // "entry 3: " for the entry the parse stopped in, or "" outside the array.
  std::string Where() const {
    if (!inArray_) return {};
    return "entry " + std::to_string(open_ ? entry_ : entry_ + 1) + ": ";
  }
  // "entry 2: field \"ip\" is given twice", or "" when no key was.
  const std::string& Duplicate() const { return duplicate_; }

 private:
  bool inArray_ = false;
  bool open_ = false;
  std::size_t entry_ = 0;
  std::set<std::string> keys_;
  std::string duplicate_;
};

// The parser's own words, without its "[json.exception.out_of_range.406] ".
std::string ParserWords(const nlohmann::json::exception& error) {
  const std::string what = error.what();
  const auto end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

PlanResult ReadJson(const std::string& file, std::string_view text) {
  constexpr std::string_view kShape = "a plan is an array of objects as search --json writes them";
  nlohmann::json document;
  EntryTracker tracker;
  try {
    document = nlohmann::json::parse(
        text.begin(), text.end(),
        [&tracker](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          return tracker(depth, event, parsed);
        });
  } catch (const nlohmann::json::parse_error& error) {
    if (!tracker.Duplicate().empty()) return PlanResult::Fail(file + ": " + tracker.Duplicate());
    return PlanResult::Fail(file + ": " + tracker.Where() + "not valid JSON (byte " +
                            std::to_string(error.byte) + "); " + std::string(kShape));
  } catch (const nlohmann::json::exception& error) {  // a number out of range is no parse_error
    if (!tracker.Duplicate().empty()) return PlanResult::Fail(file + ": " + tracker.Duplicate());
    return PlanResult::Fail(file + ": " + tracker.Where() +
                            "not valid JSON: " + ParserWords(error) + "; " + std::string(kShape));
  }
  if (!tracker.Duplicate().empty()) return PlanResult::Fail(file + ": " + tracker.Duplicate());
  if (!document.is_array()) {
    return PlanResult::Fail(file +
                            ": a JSON plan is an array of objects as search --json "
                            "writes them");
  }
  std::vector<RawRow> rows;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const auto& entry = document[i];
    RawRow raw;
    raw.where = "entry " + std::to_string(i + 1);
    raw.fieldWord = "field";
    const std::string where = file + ": " + raw.where + ": ";
    if (!entry.is_object()) return PlanResult::Fail(where + "not an object");
    for (const auto& [name, value] : entry.items()) {
      if (!Known(name)) {
        return PlanResult::Fail(where + "unknown field \"" + name +
                                "\"; a plan has the fields of search --json and may add "
                                "new_mac and reset");
      }
      if (value.is_null()) continue;
      const auto isReadOnly = std::find(std::begin(kReadOnlyColumns), std::end(kReadOnlyColumns),
                                        name) != std::end(kReadOnlyColumns);
      if (isReadOnly) continue;
      if (name == "dhcp" || name == "reset") {
        if (!value.is_boolean()) {
          return PlanResult::Fail(where + "field " + name + " " + value.dump() +
                                  ": expected true or false");
        }
        raw.flags[name] = value.get<bool>();
      } else if (!value.is_string()) {
        return PlanResult::Fail(where + "field " + name + " " + value.dump() +
                                ": expected a text such as \"198.18.0.10\"");
      } else if (!value.get<std::string>().empty()) {
        raw.text[name] = value.get<std::string>();
      }
    }
    rows.push_back(std::move(raw));
  }
  return Finish(file, std::move(rows));
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         Lower(std::string(text.substr(text.size() - end.size()))) == end;
}

}  // namespace

Checked<Plan> ReadPlanText(const std::string& file, std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // spreadsheets write a BOM
  const auto first = text.find_first_not_of(" \t\r\n");
  const bool json =
      EndsWith(file, ".json") || (first != std::string_view::npos && text[first] == '[');
  return json ? ReadJson(file, text) : ReadCsv(file, text);
}

Checked<Plan> ReadPlanFile(const std::string& file) {
  errno = 0;
  std::ifstream in(PathFromUtf8(file), std::ios::binary);
  // The system's reason tells a missing file from a forbidden one.
  const auto unreadable = [&] {
    const int error = errno;
    return PlanResult::Fail(file + ": cannot be read" +
                            (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  };
  if (!in) return unreadable();
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestPlanBytes) {
      return PlanResult::Fail(file + ": larger than " + std::to_string(kLargestPlanBytes) +
                              " bytes; not a plan");
    }
  }
  if (in.bad()) return unreadable();
  const auto decoded = PlanTextAsUtf8(file, text);
  if (!decoded) return PlanResult::Fail(decoded.Why());
  return ReadPlanText(file, *decoded);
}

}  // namespace pelinor::cli
