/*
 * Builds the texts the commands print and sends each to its stream: results to out_, errors and
 * notes to err_, and traces of the traffic to verbose_ when that is set. Free functions make the
 * text of watch events and apply summaries; the Printer methods choose between text and JSON and
 * write it. out_ and err_ have separate optional terminal encodings, so one can be a terminal
 * while the other is not. quiet_ silences the notes and the loss report, but neither errors nor
 * results.
 */
#include "tools/pelinor-cli/output/printer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/calendar.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/output/doctor_text.h"

namespace pelinor::cli {

// The count is capped at 65536 before the multiplication, so the product is at most 65536 * 832 =
// 54,525,952 and fits an int. 1000 boards want 832,000 bytes; kWantedReceiveBuffer is returned
// when it is the larger.
int ReceiveBufferFor(std::size_t boards) {
  constexpr std::size_t kMostBoards = std::size_t{1} << 16;
  const long long wanted =
      static_cast<long long>(std::min(boards, kMostBoards)) * kBufferBytesPerReply;
  return static_cast<int>(std::max<long long>(kWantedReceiveBuffer, wanted));
}

namespace {

std::string SentKind(std::span<const std::uint8_t> bytes) {
  // Must come first: the last line reads bytes[0], which an empty span does not have.
  if (bytes.empty()) return "empty datagram";
  const RequestKind kind = DecodeRequest(bytes).kind;
  if (kind != RequestKind::Other) return std::string(RequestKindName(kind));
  // A request of another kind is named by its first byte as a decimal number, so 0x2a gives
  // "datagram of type 42".
  return "datagram of type " + std::to_string(bytes[0]);
}

std::string Where(std::uint32_t address, std::uint16_t port) {
  return DottedText(address) + ":" + std::to_string(port);
}

// "2026-12-31T08:40:00.123Z"
std::string TimeStamp(std::chrono::system_clock::time_point when) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // std::tm holds no fraction of a second, so the time is split: 1500 ms after the epoch gives
  // second 1 here and .500 below.
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  const std::tm utc = UtcCalendarTime(seconds);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // strftime returns the length without the closing null, so the milliseconds start on that null
  // and continue the text. %03d keeps three digits: 7 ms is written .007.
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis % 1000));
  return text;
}

const char* KindText(WatchEvent::Kind kind) {
  // Without a default a compiler can warn of a kind that has no case. The "?" is for a value
  // outside the enumeration.
  switch (kind) {
    case WatchEvent::Kind::Appeared:
      return "appeared";
    case WatchEvent::Kind::Changed:
      return "changed";
    case WatchEvent::Kind::Gone:
      return "gone";
  }
  return "?";
}

// A board's text inside one line of events, quoted: on a terminal as every
// board text is shown there, elsewhere its Latin-1 bytes as UTF-8; control
// bytes and quotes escaped either way, so that no board can break or forge
// a line.
std::string LineText(const std::string& latin1, std::optional<TerminalEncoding> terminal) {
  std::string safe;
  // Latin-1 has one byte per character, so going byte by byte splits none.
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    const std::string_view one(&c, 1);
    // The backslash is escaped too; otherwise a board that sends the four characters \x0a could
    // not be told from one that sends a newline. A quote becomes \x22.
    if (IsControlByte(byte) || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      safe += escaped;
    } else {
      safe += terminal ? TerminalSafe(one, *terminal) : Latin1ToUtf8(one);
    }
  }
  return "\"" + safe + "\"";
}

std::string SettingsText(const BoardRecord& board, std::optional<TerminalEncoding> terminal) {
  // With DHCP that word takes the place of the address; the mask and the gateway are shown either
  // way.
  return (board.UsesDhcp() ? std::string("DHCP") : "ip " + DottedText(board.IpAddress())) +
         ", mask " + DottedText(board.NetMask()) + ", gateway " + DottedText(board.Gateway()) +
         ", " + LineText(board.Description(), terminal);
}

std::string EventLine(const WatchEvent& event, const std::string& time,
                      const std::vector<std::string>* flags,
                      std::optional<TerminalEncoding> terminal) {
  std::string line = time + " " + KindText(event.kind) + " " + MacText(event.board.Mac());
  switch (event.kind) {
    case WatchEvent::Kind::Appeared:
      line += " from " + event.board.SenderAddress() + ": " + SettingsText(event.board, terminal);
      break;
    case WatchEvent::Kind::Changed:
      line += ":";
      for (std::size_t i = 0; i < event.changes.size(); ++i) {
        const FieldChange& change = event.changes[i];
        // The choice goes by the field's name, so a description under another name would lose its
        // quotes and escapes. The values of other fields are inserted as they are.
        const bool text = change.field == "description";
        line += (i == 0 ? " " : ", ") + change.field + " " +
                (text ? LineText(change.before, terminal) : change.before) + " -> " +
                (text ? LineText(change.after, terminal) : change.after);
      }
      break;
    case WatchEvent::Kind::Gone:
      line += ": no answer to " + std::to_string(event.missed) + " searches in a row";
      break;
  }
  // Null and an empty list are treated alike and give no brackets. Flags "a" and "b" give " [a
  // b]".
  if (flags != nullptr && !flags->empty()) {
    line += " [";
    for (std::size_t i = 0; i < flags->size(); ++i) line += (i == 0 ? "" : " ") + (*flags)[i];
    line += "]";
  }
  return line + "\n";
}

std::string EventJson(const WatchEvent& event, const std::string& time,
                      const std::vector<std::string>* flags) {
  // ordered_json keeps keys in the order they are added, so each line begins with time, event and
  // board. "changes" and "missed" follow only for the kinds they belong to.
  nlohmann::ordered_json line{
      {"time", time}, {"event", KindText(event.kind)}, {"board", BoardJson(event.board, flags)}};
  if (event.kind == WatchEvent::Kind::Changed) {
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    for (const FieldChange& change : event.changes) {
      // dump() throws on a string that is not valid UTF-8, so the Latin-1 values are converted
      // before they go in.
      changes.push_back({{"field", change.field},
                         {"old", Latin1ToUtf8(change.before)},
                         {"new", Latin1ToUtf8(change.after)}});
    }
    line["changes"] = std::move(changes);
  }
  if (event.kind == WatchEvent::Kind::Gone) line["missed"] = event.missed;
  // Without an indent dump() gives a single line, so each event is one line of output. SummaryJson
  // prints one indented document instead.
  return line.dump() + "\n";
}

}  // namespace

std::string HexBytes(const std::array<std::uint8_t, kConfigureRequestSize>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    // The space goes before every byte but the first, so none trails at the end.
    if (!text.empty()) text += ' ';
    AppendHexByte(text, byte);
  }
  return text;
}

const char* OutcomeText(ApplyOutcome outcome) {
  switch (outcome) {
    case ApplyOutcome::Configured:
      return "configured";
    case ApplyOutcome::Unchanged:
      return "unchanged";
    case ApplyOutcome::WouldSend:
      return "would send";
    case ApplyOutcome::BadMac:
      return "bad MAC";
    case ApplyOutcome::NoAnswer:
      return "no answer";
    case ApplyOutcome::NotFound:
      return "not found";
    case ApplyOutcome::Refused:
      return "refused";
    case ApplyOutcome::VerifyFailed:
      return "verify failed";
    case ApplyOutcome::NotSent:
      return "not sent";
  }
  return "?";
}

// WouldSend counts as success although nothing was sent. An outcome added later counts as a
// failure until it is listed here.
bool Succeeded(ApplyOutcome outcome) {
  return outcome == ApplyOutcome::Configured || outcome == ApplyOutcome::Unchanged ||
         outcome == ApplyOutcome::WouldSend;
}

std::string SummaryTable(const std::vector<ApplyResult>& results) {
  // Starts at the width of the heading, so that short values cannot make the column narrower than
  // "asked". A longest value of 12 gives a column of 12 + 2 = 14.
  std::size_t askedWidth = std::string_view("asked").size();
  for (const ApplyResult& result : results) askedWidth = std::max(askedWidth, result.asked.size());
  const auto pad = [](std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
  };
  // 19 leaves two spaces after a MAC of 17 characters.
  std::string table = pad("MAC", 19) + pad("asked", askedWidth + 2) + "result\n";
  for (const ApplyResult& result : results) {
    // row is followed without a check, so each result must point to a row that still exists.
    table += pad(MacText(result.row->mac), 19) + pad(result.asked, askedWidth + 2) +
             OutcomeText(result.outcome);
    if (!result.detail.empty()) table += ": " + result.detail;
    table += "\n";
    if (result.request) table += "  request " + HexBytes(*result.request) + "\n";
  }
  return table;
}

std::string SummaryJson(const std::vector<ApplyResult>& results) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const ApplyResult& result : results) {
    nlohmann::ordered_json row{{"mac", MacText(result.row->mac)},
                               {"where", result.row->where},
                               {"asked", result.asked},
                               {"result", OutcomeText(result.outcome)},
                               {"detail", Latin1ToUtf8(result.detail)}};
    // The key is there only when the result holds a request, so whoever reads the JSON must allow
    // for its absence.
    if (result.request) row["request"] = HexBytes(*result.request);
    rows.push_back(std::move(row));
  }
  return rows.dump(2) + "\n";
}

std::string WatchEventLine(const WatchEvent& event, std::chrono::system_clock::time_point time,
                           const std::vector<std::string>* flags,
                           std::optional<TerminalEncoding> terminal) {
  return EventLine(event, TimeStamp(time), flags, terminal);
}

std::string WatchEventJson(const WatchEvent& event, std::chrono::system_clock::time_point time,
                           const std::vector<std::string>* flags) {
  return EventJson(event, TimeStamp(time), flags);
}

// The parameter's type is written cli::WatchEvent because inside the class the plain name means
// this method.
void Printer::WatchEvent(const cli::WatchEvent& event, std::chrono::system_clock::time_point time,
                         const std::vector<std::string>* flags, bool json) const {
  if (!json) {
    out_ << WatchEventLine(event, time, flags, outTerminal_);
  } else if (outTerminal_) {
    out_ << TerminalSafeJson(WatchEventJson(event, time, flags));
  } else {
    out_ << WatchEventJson(event, time, flags);
  }
}

void Printer::ApplySummary(const std::vector<ApplyResult>& results, bool json) const {
  const std::string summary = json ? SummaryJson(results) : SummaryTable(results);
  out_ << (json && outTerminal_ ? TerminalSafeJson(summary) : summary);
}

void Printer::ConfigurePreview(const std::array<std::uint8_t, kConfigureRequestSize>& request,
                               const std::string& destinations) const {
  // The fields are decoded back from the bytes, so the listing shows what the request itself says
  // and cannot drift from the hex line above it.
  const DecodedRequest decoded = DecodeRequest(request);
  const BoardRecord& fields = decoded.record;
  std::string type;
  AppendHexByte(type, request.front());
  const auto row = [](const char* name, const std::string& value) {
    std::string line = "  ";
    line += name;
    // Two spaces and the name are filled up to 11 columns: "gateway" takes 9 and gets two more.
    // The resize would cut a name of more than 9 characters.
    line.resize(11, ' ');
    return line + value + "\n";
  };
  out_ << "Configure request for board " << MacText(fields.Mac()) << ", not sent (--dry-run):\n"
       << HexBytes(request) << "\n"
       << row("type", type + " (" + std::string(RequestKindName(decoded.kind)) + ")")
       << row("MAC", MacText(fields.Mac())) << row("octet6", std::to_string(fields.Octet6()))
       << row("IP",
              fields.UsesDhcp() ? std::string("0.0.0.0 (DHCP)") : DottedText(fields.IpAddress()))
       << row("mask", DottedText(fields.NetMask())) << row("gateway", DottedText(fields.Gateway()))
       << row("new MAC", MacText(fields.NewMac()))
       << row("reset", std::to_string(fields.ResetFlag()))
       << row("to", destinations + ", UDP port " + std::to_string(kBoardPort));
}

void Printer::Doctor(const DoctorReport& report, bool json) const {
  if (!json) {
    out_ << DoctorText(report, outTerminal_);
    return;
  }
  // DoctorText takes the encoding and converts line by line; the JSON is converted here, once the
  // document is complete.
  const std::string text = DoctorJson(report);
  out_ << (outTerminal_ ? TerminalSafeJson(text) : text);
}

void Printer::TableAsJson(const std::vector<BoardRecord>& table, const EntryFlags* flags) const {
  const std::string json = TableJson(table, flags);
  out_ << (outTerminal_ ? TerminalSafeJson(json) : json);
}

void Printer::TableAsCsv(const std::vector<BoardRecord>& table, const EntryFlags* flags) const {
  // TableCsv takes the encoding itself, as TableText does below, while JSON is converted after it
  // is built.
  out_ << TableCsv(table, outTerminal_, flags);
}

void Printer::TableAsText(const std::vector<BoardRecord>& table, const EntryFlags& flags) const {
  out_ << TableText(table, flags, outTerminal_);
}

// Callers get a stream in either case and need not ask about quiet_. The silent one is in an error
// state from the start, so its state says nothing about a failed write.
std::ostream& Printer::Notes() const {
  // Without a buffer every write is dropped.
  static std::ostream nowhere(nullptr);
  return quiet_ ? nowhere : err_;
}

std::string Printer::ForErr(const std::string& text) const {
  return errTerminal_ ? TerminalSafeUtf8(text, *errTerminal_) : text;
}

void Printer::Error(const std::string& text) const {
  // Goes to err_ directly rather than through Notes(), so quiet_ does not hide an error.
  err_ << "pelinor-cli: " << ForErr(text) << "\n";
}

void Printer::Note(const std::string& text) const {
  Notes() << "pelinor-cli: " << ForErr(text) << "\n";
}

void Printer::Conflicts(const std::vector<std::string>& messages) const {
  // Sent as notes, so quiet_ hides them.
  for (const std::string& message : messages) Note(message);
}

void Printer::Unchanged(const MacAddress& mac) const {
  out_ << "Board " << MacText(mac) << " already has these settings: unchanged; nothing was sent\n";
}

void Printer::Verified(const BoardRecord& board) const {
  out_ << "Verified: board " << MacText(board.Mac()) << " shows "
       << (board.UsesDhcp() ? std::string("DHCP") : "IP address " + DottedText(board.IpAddress()))
       << ", net mask " << DottedText(board.NetMask()) << "\n";
}

void Printer::VerifyFailed(const MacAddress& mac,
                           const std::vector<std::string>& differences) const {
  // Written whatever quiet_ says. Each difference is converted by itself, so the indent and the
  // line ends stay the printer's own.
  err_ << "pelinor-cli: verify failed: board " << MacText(mac) << ":\n";
  for (const std::string& difference : differences) err_ << "  " << ForErr(difference) << "\n";
}

void Printer::Received(DatagramKind kind, const DatagramOrigin& from) const {
  // A null verbose_ means that no trace is wanted. Each tracing method down to LostSoFar must test
  // it before it dereferences the pointer.
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: received " << DatagramKindName(kind) << " (" << from.length
            << " bytes) from " << from.address << ":" << from.port << "\n";
}

void Printer::Sent(std::span<const std::uint8_t> bytes, std::uint32_t address,
                   std::uint16_t port) const {
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: sent " << SentKind(bytes) << " (" << bytes.size() << " bytes) to "
            << Where(address, port) << "\n";
}

void Printer::NotSent(std::span<const std::uint8_t> bytes, std::uint32_t address,
                      std::uint16_t port) const {
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: could not send " << SentKind(bytes) << " to " << Where(address, port)
            << "\n";
}

void Printer::EndpointMade(int receiveBufferBytes) const {
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: receive buffer " << receiveBufferBytes << " bytes\n";
}

void Printer::EndpointFailed() const {
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: could not create the UDP endpoint\n";
}

void Printer::LostSoFar(const DatagramLosses& losses) const {
  if (verbose_ == nullptr) return;
  *verbose_ << "pelinor-cli: " << losses.Total() << " datagrams lost so far (";
  // When the system's drops are not known, words take the place of the number, since a 0 would
  // read as none dropped.
  if (losses.systemKnown) {
    *verbose_ << losses.system << " dropped by the system, ";
  } else {
    *verbose_ << "the system's drops unknown on Windows, ";
  }
  *verbose_ << losses.queue << " past the program's queue)\n";
}

void Printer::Losses(const DatagramLosses& losses, int receiveBuffer, const RunFigures& run) const {
  // The report goes to err_ without passing through Notes(), so quiet_ has to be tested here.
  if (losses.Total() == 0 || quiet_) return;
  err_ << "pelinor-cli: " << losses.Total() << " datagrams were lost before they could be read (";
  if (losses.systemKnown) {
    err_ << losses.system << " dropped by the system";
  } else {
    err_ << "those the system dropped cannot be known on Windows";
  }
  if (receiveBuffer > 0) err_ << ", whose receive buffer holds " << receiveBuffer << " bytes";
  err_ << "; " << losses.queue << " past the program's own queue).\n";
  // The system drops only what arrives faster than it is read into a full
  // buffer: a larger buffer is the remedy, one that holds what this run
  // brought. The queue fills only while ticks take one datagram each.
  if (losses.system > 0) {
    // Taken and lost together are what arrived: 900 taken and 100 lost make 1000, for which 1000 *
    // 832 = 832,000 bytes are wanted, or kWantedReceiveBuffer if that is more.
    const std::size_t brought = run.taken + static_cast<std::size_t>(losses.Total());
    const int needed = ReceiveBufferFor(brought);
    // Advised only to a --fast run that expected fewer than arrived: with 1000 brought, --expect
    // 500 gets the advice and --expect 1000 does not. An expect of 0, when none was given, is
    // below any count that gets here.
    if (run.fast && static_cast<std::size_t>(run.expect) < brought) {
      err_ << "pelinor-cli: give --expect " << brought << " (the datagrams this run brought), "
           << "so that the socket asks for a buffer of " << needed << " bytes.\n";
    }
    // Linux caps the buffer a socket asks for at net.core.rmem_max, so a higher --expect may not
    // be enough by itself. CAP_NET_ADMIN lets a process go past that cap.
    err_ << "pelinor-cli: raise net.core.rmem_max to at least " << needed
         << " (sysctl -w net.core.rmem_max=" << needed
         << ") or run with CAP_NET_ADMIN, so that the socket gets a larger buffer.\n";
  }
  // Independent of the advice above: a run with losses of both sorts can get both, and a --fast
  // run gets none for its queue.
  if (losses.queue > 0 && !run.fast) {
    err_ << "pelinor-cli: use --fast, so that every waiting datagram is taken on each tick.\n";
  }
}

}  // namespace pelinor::cli
