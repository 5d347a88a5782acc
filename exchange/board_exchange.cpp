#include "exchange/board_exchange.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "exchange/form_mapping.h"

namespace pelinor {

BoardExchange::BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system,
                             ExchangeHooks& hooks)
    : endpoint_(std::move(endpoint)), system_(system), hooks_(&hooks), log_(&hooks) {}

BoardExchange::BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system)
    : endpoint_(std::move(endpoint)), system_(system), hooks_(nullptr), log_(nullptr) {}

BoardExchange::~BoardExchange() {
  endpoint_->Close();
}

void BoardExchange::Search() {
  std::vector<BoardRecord>().swap(boardTable_);
  if (reserve_.records > 0) {
    // Made and dropped, so that the pages are written once, now, rather than
    // one fault at a time while a burst comes in.
    boardTable_.resize(reserve_.records);
    boardTable_.clear();
  }
  const auto request = EncodeIdentifyRequest(system_.HostName().value_or(std::string()));
  searchCountdown_ = kSearchTicks;
  if (!endpointCreated_) endpoint_->Create();

  std::string address;
  int port = 0;
  endpoint_->GetSockName(address, port);
  Emit(SearchStarted{address, port});

  endpoint_->SetBroadcast();
  for (const std::uint32_t destination : searchDestinations_) Send(request, destination);
  endpointCreated_ = true;
}

bool BoardExchange::Tick() {
  if (!autoSearchDone_) {
    Search();
    autoSearchDone_ = true;
  }
  const bool taken = TakeDatagram();
  StepCountdown();
  return taken;
}

bool BoardExchange::TakeDatagram() {
  if (!endpoint_->ReceiveFrom(kMaxDatagramSize, *this)) {
    if (endpoint_->LastError() != SocketError::WouldBlock) Emit(DatagramLost{});
    return false;
  }
  return true;
}

void BoardExchange::StepCountdown() {
  if (searchCountdown_ == 0) return;
  if (--searchCountdown_ == 0) Emit(SearchCompleted{});
}

void BoardExchange::Handle(const DatagramView& datagram) {
  const DatagramOrigin from{datagram.senderAddress, datagram.senderPort, datagram.bytes.size()};
  if (IsIdentityReply(datagram.bytes)) {
    BoardRecord& record = boardTable_.emplace_back();
    DecodeIdentityReply(datagram.bytes, datagram.senderAddress, record);
    Emit(BoardAnswered{record, boardTable_.size() - 1, from});
    return;
  }
  DecodeDatagram(datagram.bytes, datagram.senderAddress, decoded_);
  switch (decoded_.kind) {
    case DatagramKind::ConfigureAck:
      Emit(BoardReconfigured{decoded_.mac, decoded_.macChanged, from});
      return;
    case DatagramKind::BadMacReply:
      Emit(BadMacReported{decoded_.mac, from});
      return;
    case DatagramKind::IdentityReply:  // taken above
    case DatagramKind::Other:
      Emit(DatagramIgnored{from});
      return;
  }
}

void BoardExchange::Emit(const ExchangeEvent& event) {
  log_.OnEvent(event);
  // A listener may add or remove listeners; those changes count from the
  // next event. The few a front end has are copied on the stack, so that an
  // event costs no allocation.
  constexpr std::size_t kFew = 4;
  if (listeners_.size() <= kFew) {
    std::array<ExchangeListener*, kFew> few{};
    const std::size_t count = listeners_.size();
    std::copy(listeners_.begin(), listeners_.end(), few.begin());
    for (std::size_t i = 0; i < count; ++i) few[i]->OnEvent(event);
    return;
  }
  const std::vector<ExchangeListener*> listeners = listeners_;
  for (ExchangeListener* listener : listeners) listener->OnEvent(event);
}

void BoardExchange::AddListener(ExchangeListener& listener) {
  listeners_.push_back(&listener);
}

void BoardExchange::RemoveListener(ExchangeListener& listener) {
  std::erase(listeners_, &listener);
}

void BoardExchange::Send(std::span<const std::uint8_t> bytes, std::uint32_t address) {
  while (endpoint_->SendTo(bytes, kBoardPort, address) == kSocketError &&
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
  if (hooks_ == nullptr) throw std::logic_error("Configure needs the window's hooks");
  if (boardTable_.empty()) {
    hooks_->ShowMessage(std::string(kNoBoardsMessage));
    return;
  }
  // Only the index crosses a hook: ticks run while its dialog is open and the
  // table may grow (and move) meanwhile.
  std::size_t chosen = 0;
  if (boardTable_.size() >= 2) {
    std::vector<std::string> entries;
    entries.reserve(boardTable_.size());
    for (std::size_t i = 0; i < boardTable_.size(); ++i) entries.push_back(EntryText(i));
    const int choice = hooks_->ChooseBoard(entries);
    if (choice < 0 || static_cast<std::size_t>(choice) >= boardTable_.size()) return;
    chosen = static_cast<std::size_t>(choice);
  }

  ConfigFormValues form = FormFromRecord(boardTable_[chosen]);
  if (!hooks_->EditSettings(form)) return;
  SendConfiguration(chosen, form);
}

std::optional<BoardRecord> BoardExchange::SendConfiguration(
    std::size_t index, const ConfigFormValues& form, std::span<const std::uint32_t> destinations) {
  if (index >= boardTable_.size()) return std::nullopt;
  BoardRecord& record = boardTable_[index];
  RecordFromForm(form, record);
  const BoardRecord sent = record;

  endpoint_->SetBroadcast();
  const auto request = EncodeConfigureRequest(sent);
  for (const std::uint32_t address : destinations) Send(request, address);
  return sent;
}

}  // namespace pelinor
