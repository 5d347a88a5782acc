#include "tools/pelinor-cli/cli_endpoint.h"

#include <algorithm>

namespace pelinor::cli {

namespace {

std::string SentKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "empty datagram";
  switch (bytes[0] & type_byte::kKindMask) {
    case type_byte::kIdentify:
      return "IdentifyRequest";
    case type_byte::kConfigure:
      return "ConfigureRequest";
    default:
      return "datagram of type " + std::to_string(bytes[0]);
  }
}

}  // namespace

CliEndpoint::CliEndpoint(std::unique_ptr<DatagramEndpoint> inner,
                         std::vector<BroadcastTarget> targets, std::ostream* verbose)
    : inner_(std::move(inner)), targets_(std::move(targets)), verbose_(verbose) {}

bool CliEndpoint::Create() {
  const bool created = inner_->Create();
  createFailed_ = !created;
  if (verbose_ != nullptr) {
    if (created) {
      *verbose_ << "pelinor-cli: receive buffer " << inner_->ReceiveBufferSize() << " bytes\n";
    } else {
      *verbose_ << "pelinor-cli: could not create the UDP endpoint\n";
    }
  }
  return created;
}

bool CliEndpoint::GetSockName(std::string& address, int& port) {
  return inner_->GetSockName(address, port);
}

bool CliEndpoint::SetBroadcast() {
  return inner_->SetBroadcast();
}

void CliEndpoint::StartDatagram(std::span<const std::uint8_t> bytes, std::uint32_t address) {
  pendingBytes_.assign(bytes.begin(), bytes.end());
  pendingAddresses_.clear();
  anySent_ = false;
  if (targets_.empty()) {
    pendingAddresses_.push_back(address);
    return;
  }
  for (const BroadcastTarget& target : targets_) pendingAddresses_.push_back(target.address);
}

int CliEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                        std::uint32_t address) {
  const bool retry =
      !pendingAddresses_.empty() &&
      std::equal(bytes.begin(), bytes.end(), pendingBytes_.begin(), pendingBytes_.end());
  if (!retry) StartDatagram(bytes, address);

  std::vector<std::uint32_t> stillBlocked;
  for (const std::uint32_t to : pendingAddresses_) {
    const int sent = inner_->SendTo(bytes, port, to);
    const std::string where = DottedText(to) + ":" + std::to_string(port);
    if (sent != kSocketError) {
      anySent_ = true;
      if (verbose_ != nullptr) {
        *verbose_ << "pelinor-cli: sent " << SentKind(bytes) << " (" << bytes.size()
                  << " bytes) to " << where << "\n";
      }
    } else if (inner_->LastError() == SocketError::WouldBlock) {
      stillBlocked.push_back(to);
    } else if (verbose_ != nullptr) {
      *verbose_ << "pelinor-cli: could not send " << SentKind(bytes) << " to " << where << "\n";
    }
  }
  pendingAddresses_ = std::move(stillBlocked);
  if (!pendingAddresses_.empty()) {
    lastError_ = SocketError::WouldBlock;
    return kSocketError;
  }
  pendingBytes_.clear();
  if (!anySent_) {
    lastError_ = SocketError::Other;
    return kSocketError;
  }
  lastError_ = SocketError::None;
  return static_cast<int>(bytes.size());
}

void CliEndpoint::Drain() {
  inner_->Drain();
  ReportNewLosses();
}

void CliEndpoint::ReportNewLosses() {
  if (verbose_ == nullptr) return;
  const DatagramLosses losses = inner_->Losses();
  if (losses.Total() <= lossesReported_) return;
  lossesReported_ = losses.Total();
  *verbose_ << "pelinor-cli: " << losses.Total() << " datagrams lost so far (" << losses.system
            << " dropped by the system, " << losses.queue << " past the program's queue)\n";
}

std::optional<ReceivedDatagram> CliEndpoint::ReceiveFrom(std::size_t maxSize) {
  auto received = inner_->ReceiveFrom(maxSize);
  lastError_ = inner_->LastError();
  ReportNewLosses();
  return received;
}

}  // namespace pelinor::cli
