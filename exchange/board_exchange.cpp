#include "exchange/board_exchange.h"

#include <cstdio>

#include "exchange/form_mapping.h"

namespace pelinor {

namespace {

constexpr std::string_view kResponsePrefix = "Response from ";

std::string MacLine(std::string_view before, const MacAddress& mac, std::string_view after) {
  std::string line(before);
  line += MacText(mac);
  line += after;
  return line;
}

std::string MaskLine(std::uint32_t mask) {
  const auto o = DottedOctets(mask);
  char line[64];
  std::snprintf(line, sizeof line, "    Mask = %2d:%2d:%2d:%2d\r\n", o[0], o[1], o[2], o[3]);
  return line;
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
  Handle(handled.decoded, handled.senderAddress);
  handled.appended.end = logText_.size();
  handled.boardText = BoardTextOf(handled);
  return handled;
}

LogSpan BoardExchange::BoardTextOf(const HandledDatagram& handled) const {
  if (handled.decoded.kind != DatagramKind::IdentityReply) return {};
  // The board's text follows the sender on the reply's first line. Should
  // that ever not hold, the whole stretch counts as the board's, which is
  // the safe side for anyone escaping it.
  const std::string lead = std::string(kResponsePrefix) + handled.senderAddress + ": ";
  const std::string description = handled.decoded.record.Description();
  const std::size_t at = handled.appended.begin + lead.size();
  if (at + description.size() <= handled.appended.end &&
      logText_.compare(handled.appended.begin, lead.size(), lead) == 0 &&
      logText_.compare(at, description.size(), description) == 0) {
    return {at, at + description.size()};
  }
  return handled.appended;
}

void BoardExchange::StepCountdown() {
  if (searchCountdown_ == 0) return;
  if (--searchCountdown_ == 0) {
    Append("Search Complete\r\n");
    hooks_.RefreshLog();
  }
}

void BoardExchange::Handle(const DecodedDatagram& datagram, const std::string& sender) {
  switch (datagram.kind) {
    case DatagramKind::IdentityReply: {
      const BoardRecord& record = datagram.record;
      Append("Response from " + sender + ": " + record.Description() + "\r\n");
      Append(MacLine("    Mac addr: ", record.Mac(), "\r\n"));
      Append(record.UsesDhcp() ? std::string("    (Using DHCP)\r\n") : MaskLine(record.NetMask()));
      boardTable_.push_back(record);
      break;
    }
    case DatagramKind::ConfigureAck:
      Append(MacLine("Board at MAC addr: ", datagram.mac, " reconfigured\r\n"));
      Append(datagram.macChanged
                 ? MacLine("new MAC is ", datagram.mac,
                           " reconfigured\r\n   (Board will reset with new parameters)\r\n")
                 : MacLine("MAC is unchanged addr: ", datagram.mac, "\r\n"));
      break;
    case DatagramKind::BadMacReply:
      Append(
          MacLine("Bad MAC addr for Board at MAC addr: ", datagram.mac, " reconfigured\r\n \r\n"));
      break;
    case DatagramKind::Other:
      return;
  }
  hooks_.RefreshLog();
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
