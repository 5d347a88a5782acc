#include "exchange/board_exchange.h"

#include <algorithm>
#include <charconv>

#include "exchange/form_mapping.h"

namespace pelinor {

using namespace std::string_view_literals;

namespace {

// The log lines are written straight into the log: a tick costs the bytes it
// logs, not the temporaries and printf calls it would take to build them.
void AppendMacLine(std::string& log, std::string_view before, const MacAddress& mac,
                   std::string_view after) {
  log.append(before);
  AppendMacText(log, mac);
  log.append(after);
}

// Each octet in decimal, right-aligned in at least two places.
void AppendMaskLine(std::string& log, std::uint32_t mask) {
  constexpr std::string_view kStart = "    Mask = ";
  char line[kStart.size() + 4 * 3 + 3 + 2];
  char* next = std::copy(kStart.begin(), kStart.end(), line);
  for (const std::uint8_t octet : DottedOctets(mask)) {
    if (next != line + kStart.size()) *next++ = ':';
    if (octet < 10) *next++ = ' ';
    next = std::to_chars(next, line + sizeof line, octet).ptr;
  }
  *next++ = '\r';
  *next++ = '\n';
  log.append(line, static_cast<std::size_t>(next - line));
}

}  // namespace

BoardExchange::BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system,
                             ExchangeHooks& hooks)
    : endpoint_(std::move(endpoint)), system_(system), hooks_(hooks) {}

BoardExchange::~BoardExchange() {
  endpoint_->Close();
}

void BoardExchange::Search() {
  std::vector<BoardRecord>().swap(boardTable_);
  logText_.clear();
  ++logGeneration_;
  const auto request = EncodeIdentifyRequest(system_.HostName().value_or(std::string()));
  searchCountdown_ = kSearchTicks;
  if (!endpointCreated_) endpoint_->Create();

  std::string address;
  int port = 0;
  endpoint_->GetSockName(address, port);
  Append("Using address " + address + ", port " + std::to_string(port) +
         " to find remote boards.\r\n");
  hooks_.RefreshLog();

  endpoint_->SetBroadcast();
  Broadcast(request);
  endpointCreated_ = true;
}

std::optional<HandledDatagram> BoardExchange::Tick() {
  if (!autoSearchDone_) {
    Search();
    autoSearchDone_ = true;
  }
  auto handled = TakeDatagram();
  StepCountdown();
  return handled;
}

std::optional<HandledDatagram> BoardExchange::TakeDatagram() {
  if (!endpoint_->ReceiveInto(received_, kMaxDatagramSize)) return std::nullopt;
  HandledDatagram handled{DecodeDatagram(received_.bytes, received_.senderAddress),
                          received_.senderAddress,
                          received_.senderPort,
                          received_.bytes.size(),
                          {},
                          {}};
  handled.appended.begin = logText_.size();
  handled.boardText = Handle(handled.decoded, handled.senderAddress);
  handled.appended.end = logText_.size();
  return handled;
}

void BoardExchange::StepCountdown() {
  if (searchCountdown_ == 0) return;
  if (--searchCountdown_ == 0) {
    Append("Search Complete\r\n");
    hooks_.RefreshLog();
  }
}

LogSpan BoardExchange::Handle(const DecodedDatagram& datagram, const std::string& sender) {
  LogSpan boardText;
  switch (datagram.kind) {
    case DatagramKind::IdentityReply: {
      const BoardRecord& record = datagram.record;
      logText_.append("Response from "sv).append(sender).append(": "sv);
      boardText.begin = logText_.size();
      logText_.append(record.DescriptionView());
      boardText.end = logText_.size();
      logText_.append("\r\n"sv);
      AppendMacLine(logText_, "    Mac addr: "sv, record.Mac(), "\r\n"sv);
      if (record.UsesDhcp()) {
        logText_.append("    (Using DHCP)\r\n"sv);
      } else {
        AppendMaskLine(logText_, record.NetMask());
      }
      boardTable_.push_back(record);
      break;
    }
    case DatagramKind::ConfigureAck:
      AppendMacLine(logText_, "Board at MAC addr: "sv, datagram.mac, " reconfigured\r\n"sv);
      if (datagram.macChanged) {
        AppendMacLine(logText_, "new MAC is "sv, datagram.mac,
                      " reconfigured\r\n   (Board will reset with new parameters)\r\n"sv);
      } else {
        AppendMacLine(logText_, "MAC is unchanged addr: "sv, datagram.mac, "\r\n"sv);
      }
      break;
    case DatagramKind::BadMacReply:
      AppendMacLine(logText_, "Bad MAC addr for Board at MAC addr: "sv, datagram.mac,
                    " reconfigured\r\n \r\n"sv);
      break;
    case DatagramKind::Other:
      return boardText;
  }
  hooks_.RefreshLog();
  return boardText;
}

void BoardExchange::Broadcast(std::span<const std::uint8_t> bytes) {
  while (endpoint_->SendTo(bytes, kBoardPort) == kSocketError &&
         endpoint_->LastError() == SocketError::WouldBlock) {
    system_.Sleep(kSendRetryMilliseconds);
  }
}

std::string BoardExchange::EntryText(std::size_t index) const {
  const BoardRecord& record = boardTable_.at(index);
  return "#" + std::to_string(index + 1) + " - " + MacText(record.Mac()) + " - " +
         record.Description();
}

void BoardExchange::Configure() {
  if (boardTable_.empty()) {
    hooks_.ShowMessage(std::string(kNoBoardsMessage));
    return;
  }
  // Only the index crosses a hook: ticks run while its dialog is open and the
  // table may grow (and move) meanwhile.
  std::size_t chosen = 0;
  if (boardTable_.size() >= 2) {
    std::vector<std::string> entries;
    entries.reserve(boardTable_.size());
    for (std::size_t i = 0; i < boardTable_.size(); ++i) entries.push_back(EntryText(i));
    const int choice = hooks_.ChooseBoard(entries);
    if (choice < 0 || static_cast<std::size_t>(choice) >= boardTable_.size()) return;
    chosen = static_cast<std::size_t>(choice);
  }

  ConfigFormValues form = FormFromRecord(boardTable_[chosen]);
  if (!hooks_.EditSettings(form)) return;
  if (chosen >= boardTable_.size()) return;
  BoardRecord& record = boardTable_[chosen];
  RecordFromForm(form, record);

  endpoint_->SetBroadcast();
  Broadcast(EncodeConfigureRequest(record));
}

}  // namespace pelinor
