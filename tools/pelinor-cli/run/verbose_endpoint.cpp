#include "tools/pelinor-cli/run/verbose_endpoint.h"

#include <algorithm>

namespace pelinor::cli {

VerboseEndpoint::VerboseEndpoint(std::unique_ptr<DatagramEndpoint> inner, const Printer& printer)
    : ForwardingEndpoint(std::move(inner)), printer_(printer) {}

bool VerboseEndpoint::Create() {
  // A command opens the endpoint before its first search, which asks again.
  if (created_) return true;
  const bool created = Inner().Create();
  created_ = created;
  createFailed_ = !created;
  if (created) {
    printer_.EndpointMade(Inner().ReceiveBufferSize());
  } else {
    printer_.EndpointFailed();
  }
  return created;
}

int VerboseEndpoint::SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                            std::uint32_t address) {
  const int sent = Inner().SendTo(bytes, port, address);
  lastError_ = sent == kSocketError ? Inner().LastError() : SocketError::None;
  if (sent != kSocketError) {
    printer_.Sent(bytes, address, port);
  } else if (lastError_ != SocketError::WouldBlock) {
    printer_.NotSent(bytes, address, port);
  }
  return sent;
}

bool VerboseEndpoint::Drain() {
  const bool room = Inner().Drain();
  ReportNewLosses();
  return room;
}

void VerboseEndpoint::ReportNewLosses() {
  if (!printer_.Verbose()) return;
  const DatagramLosses losses = Inner().Losses();
  if (losses.Total() <= lossesReported_) return;
  lossesReported_ = losses.Total();
  printer_.LostSoFar(losses);
}

bool VerboseEndpoint::ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) {
  // The losses are told before the datagram is handled, so that they come
  // before the lines it makes.
  struct TellingFirst final : DatagramHandler {
    VerboseEndpoint& endpoint;
    DatagramHandler& handler;
    TellingFirst(VerboseEndpoint& e, DatagramHandler& h) : endpoint(e), handler(h) {}
    void Handle(const DatagramView& datagram) override {
      endpoint.lastError_ = endpoint.Inner().LastError();
      endpoint.ReportNewLosses();
      handler.Handle(datagram);
    }
  } telling(*this, handler);
  const bool received = Inner().ReceiveFrom(maxSize, telling);
  if (!received) {
    lastError_ = Inner().LastError();
    ReportNewLosses();
  }
  return received;
}

}  // namespace pelinor::cli
