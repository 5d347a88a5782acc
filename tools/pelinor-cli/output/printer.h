#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "exchange/exchange_events.h"
#include "platform/datagram_endpoint.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/output/board_table_text.h"
#include "tools/pelinor-cli/output/doctor_report.h"
#include "tools/pelinor-cli/output/log_sink.h"
#include "tools/pelinor-cli/output/results.h"
#include "tools/pelinor-cli/output/table_output.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// The system's accounting of one reply in a socket's receive buffer.
inline constexpr long long kBufferBytesPerReply = 832;
// The receive buffer asked for when `boards` replies are expected at once:
// the usual one, or more for more boards (up to a /16 of them).
int ReceiveBufferFor(std::size_t boards);

// What a run saw, for the remedy of its losses: the datagrams it took in,
// whether it ran with --fast, and its --expect count (0: none).
struct RunFigures {
  std::size_t taken = 0;
  bool fast = false;
  int expect = 0;
};

// The summary of an apply run: a table for people, or JSON.
std::string SummaryTable(const std::vector<ApplyResult>& results);
std::string SummaryJson(const std::vector<ApplyResult>& results);

// One line of watch events, for people or as JSON, stamped with `time`.
std::string WatchEventLine(const WatchEvent& event, std::chrono::system_clock::time_point time,
                           const std::vector<std::string>* flags,
                           std::optional<TerminalEncoding> terminal);
std::string WatchEventJson(const WatchEvent& event, std::chrono::system_clock::time_point time,
                           const std::vector<std::string>* flags);

// The one way the command line writes what it found: the log (as sinks fed
// by the exchange's events), the board table as JSON or CSV, watch events,
// apply's summary, the --verbose lines, the loss report and every message
// about a command's own course: its errors, its warnings and notes, and
// the lines that tell how a configure ended. Whether a stream is a
// terminal, and whether --verbose or --quiet was given, are decided here
// once.
class Printer {
 public:
  Printer(std::ostream& out, std::ostream& err, std::optional<TerminalEncoding> outTerminal,
          std::optional<TerminalEncoding> errTerminal, bool verbose, bool quiet = false)
      : out_(out),
        err_(err),
        outTerminal_(outTerminal),
        errTerminal_(errTerminal),
        verbose_(verbose ? &err : nullptr),
        quiet_(quiet) {}

  // The log on stdout ("\n" line ends, or with `raw` the bytes as held) or on stderr.
  LogSink OutLog(bool raw = false) const {
    return raw ? LogSink(&out_, LogSink::LineEnds::AsHeld)
               : LogSink(&out_, LogSink::LineEnds::Unix, outTerminal_);
  }
  // The log of a search that only prepares a command, on stderr; with
  // --quiet nowhere.
  LogSink ErrLog() const {
    return quiet_ ? LogSink::Discard() : LogSink(&err_, LogSink::LineEnds::Unix, errTerminal_);
  }
  // An error, "pelinor-cli: " and `text` as one line on stderr, whatever
  // --quiet says. The text may quote a plan file or a board: on a terminal
  // it is made safe to show (see TerminalSafeUtf8), as a note's is.
  void Error(const std::string& text) const;
  // A warning or note that is not an error, as one such line; with --quiet
  // nowhere.
  void Note(const std::string& text) const;
  // The conflicts found in a board table, a note each.
  void Conflicts(const std::vector<std::string>& messages) const;

  // How a configure ended, on stdout: the board already had the settings
  // asked for, or its answer to the second search showed them.
  void Unchanged(const MacAddress& mac) const;
  void Verified(const BoardRecord& board) const;
  // The second search showed other settings than were sent: an error, with
  // each difference on a line of its own.
  void VerifyFailed(const MacAddress& mac, const std::vector<std::string>& differences) const;

  // configure --dry-run, on stdout: the request's bytes in hex, then what
  // each of its fields says, and where it would have gone.
  void ConfigurePreview(const std::array<std::uint8_t, kConfigureRequestSize>& request,
                        const std::string& destinations) const;

  // The board table on stdout.
  void TableAsJson(const std::vector<BoardRecord>& table, const EntryFlags* flags) const;
  void TableAsCsv(const std::vector<BoardRecord>& table, const EntryFlags* flags) const;
  // For reading: one aligned line per entry under a header.
  void TableAsText(const std::vector<BoardRecord>& table, const EntryFlags& flags) const;

  // One watch event on stdout, in one write, so that an interrupt never
  // leaves half of a line.
  void WatchEvent(const cli::WatchEvent& event, std::chrono::system_clock::time_point time,
                  const std::vector<std::string>* flags, bool json) const;
  // doctor's report on stdout: the lines to read, or one JSON document.
  void Doctor(const DoctorReport& report, bool json) const;
  // apply's summary on stdout.
  void ApplySummary(const std::vector<ApplyResult>& results, bool json) const;

  // --verbose: each datagram taken, sent or not sent, the endpoint made and
  // the losses as they grow.
  bool Verbose() const { return verbose_ != nullptr; }
  // --quiet: notes go nowhere.
  bool Quiet() const { return quiet_; }
  void Received(DatagramKind kind, const DatagramOrigin& from) const;
  void Sent(std::span<const std::uint8_t> bytes, std::uint32_t address, std::uint16_t port) const;
  void NotSent(std::span<const std::uint8_t> bytes, std::uint32_t address,
               std::uint16_t port) const;
  void EndpointMade(int receiveBufferBytes) const;
  void EndpointFailed() const;
  void LostSoFar(const DatagramLosses& losses) const;

  // At the end of a command: how many datagrams never reached the exchange
  // and what would have kept them in this run, on stderr. Nothing when none
  // was lost, nor with --quiet.
  void Losses(const DatagramLosses& losses, int receiveBuffer, const RunFigures& run) const;

 private:
  // Warnings and notes: stderr, or with --quiet nowhere.
  std::ostream& Notes() const;
  // A message's text as stderr may be given it.
  std::string ForErr(const std::string& text) const;

  std::ostream& out_;
  std::ostream& err_;
  std::optional<TerminalEncoding> outTerminal_;
  std::optional<TerminalEncoding> errTerminal_;
  std::ostream* verbose_;
  bool quiet_;
};

}  // namespace pelinor::cli
