#include "tools/pelinor-cli/run/fan_out_endpoint.h"

#include <algorithm>

namespace pelinor::cli {

namespace {

std::string SentKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "empty datagram";
  const RequestKind kind = DecodeRequest(bytes).kind;
  if (kind != RequestKind::Other) return std::string(RequestKindName(kind));
  return "datagram of type " + std::to_string(bytes[0]);
}

}  // namespace

FanOutLoggingEndpoint::FanOutLoggingEndpoint(std::unique_ptr<DatagramEndpoint> inner,
                                             std::ostream* verbose)
    : ForwardingEndpoint(std::move(inner)), verbose_(verbose) {}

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

int FanOutLoggingEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                                  std::uint32_t address) {
  const int sent = Inner().SendTo(bytes, port, address);
  lastError_ = sent == kSocketError ? Inner().LastError() : SocketError::None;
  if (verbose_ == nullptr || lastError_ == SocketError::WouldBlock) return sent;
  const std::string where = DottedText(address) + ":" + std::to_string(port);
  if (sent != kSocketError) {
    *verbose_ << "pelinor-cli: sent " << SentKind(bytes) << " (" << bytes.size() << " bytes) to "
              << where << "\n";
  } else {
    *verbose_ << "pelinor-cli: could not send " << SentKind(bytes) << " to " << where << "\n";
  }
  return sent;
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
  *verbose_ << "pelinor-cli: " << losses.Total() << " datagrams lost so far (" << losses.system
            << " dropped by the system, " << losses.queue << " past the program's queue)\n";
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
