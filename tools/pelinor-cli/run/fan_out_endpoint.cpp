#include "tools/pelinor-cli/run/fan_out_endpoint.h"

#include <algorithm>

namespace pelinor::cli {

namespace {

std::string SentKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "empty datagram";
  switch (DecodeRequest(bytes).kind) {
    case RequestKind::IdentifyRequest:
      return "IdentifyRequest";
    case RequestKind::ConfigureRequest:
      return "ConfigureRequest";
    case RequestKind::Other:
      break;
  }
  return "datagram of type " + std::to_string(bytes[0]);
}

}  // namespace

FanOutLoggingEndpoint::FanOutLoggingEndpoint(std::unique_ptr<DatagramEndpoint> inner,
                                             std::vector<BroadcastTarget> targets,
                                             std::ostream* verbose)
    : ForwardingEndpoint(std::move(inner)), targets_(std::move(targets)), verbose_(verbose) {}

bool FanOutLoggingEndpoint::Create() {
  const bool created = Inner().Create();
  createFailed_ = !created;
  if (verbose_ != nullptr) {
    if (created) {
      *verbose_ << "pelinor-cli: receive buffer " << Inner().ReceiveBufferSize() << " bytes\n";
    } else {
      *verbose_ << "pelinor-cli: could not create the UDP endpoint\n";
    }
  }
  return created;
}

void FanOutLoggingEndpoint::StartDatagram(std::span<const std::uint8_t> bytes,
                                          std::uint32_t address) {
  pendingBytes_.assign(bytes.begin(), bytes.end());
  pendingAddresses_.clear();
  anySent_ = false;
  if (targets_.empty()) {
    pendingAddresses_.push_back(address);
    return;
  }
  for (const BroadcastTarget& target : targets_) pendingAddresses_.push_back(target.address);
}

int FanOutLoggingEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                                  std::uint32_t address) {
  const bool retry =
      !pendingAddresses_.empty() &&
      std::equal(bytes.begin(), bytes.end(), pendingBytes_.begin(), pendingBytes_.end());
  if (!retry) StartDatagram(bytes, address);

  std::vector<std::uint32_t> stillBlocked;
  for (const std::uint32_t to : pendingAddresses_) {
    const int sent = Inner().SendTo(bytes, port, to);
    const std::string where = DottedText(to) + ":" + std::to_string(port);
    if (sent != kSocketError) {
      anySent_ = true;
      if (verbose_ != nullptr) {
        *verbose_ << "pelinor-cli: sent " << SentKind(bytes) << " (" << bytes.size()
                  << " bytes) to " << where << "\n";
      }
    } else if (Inner().LastError() == SocketError::WouldBlock) {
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

void FanOutLoggingEndpoint::Drain() {
  Inner().Drain();
  ReportNewLosses();
}

void FanOutLoggingEndpoint::ReportNewLosses() {
  if (verbose_ == nullptr) return;
  const DatagramLosses losses = Inner().Losses();
  if (losses.Total() <= lossesReported_) return;
  lossesReported_ = losses.Total();
  *verbose_ << "pelinor-cli: " << losses.Total() << " datagrams lost so far (";
  if (losses.systemKnown) {
    *verbose_ << losses.system << " dropped by the system, ";
  } else {
    *verbose_ << "the system's drops unknown on Windows, ";
  }
  *verbose_ << losses.queue << " past the program's queue)\n";
}

std::optional<ReceivedDatagram> FanOutLoggingEndpoint::ReceiveFrom(std::size_t maxSize) {
  auto received = Inner().ReceiveFrom(maxSize);
  lastError_ = Inner().LastError();
  ReportNewLosses();
  return received;
}

bool FanOutLoggingEndpoint::ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) {
  const bool received = Inner().ReceiveInto(into, maxSize);
  lastError_ = Inner().LastError();
  ReportNewLosses();
  return received;
}

}  // namespace pelinor::cli
