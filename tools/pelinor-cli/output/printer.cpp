#include "tools/pelinor-cli/output/printer.h"

#include <string>

#include "platform/udp_endpoint.h"

namespace pelinor::cli {

namespace {

std::string SentKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "empty datagram";
  const RequestKind kind = DecodeRequest(bytes).kind;
  if (kind != RequestKind::Other) return std::string(RequestKindName(kind));
  return "datagram of type " + std::to_string(bytes[0]);
}

std::string Where(std::uint32_t address, std::uint16_t port) {
  return DottedText(address) + ":" + std::to_string(port);
}

}  // namespace

void Printer::TableAsJson(const std::vector<BoardRecord>& table, const EntryFlags* flags) const {
  const std::string json = TableJson(table, flags);
  out_ << (outTerminal_ ? TerminalSafeJson(json) : json);
}

void Printer::TableAsCsv(const std::vector<BoardRecord>& table, const EntryFlags* flags) const {
  out_ << TableCsv(table, outTerminal_, flags);
}

void Printer::Received(DatagramKind kind, const DatagramOrigin& from) const {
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
  *verbose_ << "pelinor-cli: " << losses.Total() << " datagrams lost so far (" << losses.system
            << " dropped by the system, " << losses.queue << " past the program's queue)\n";
}

void Printer::Losses(const DatagramLosses& losses, int receiveBuffer, bool fast) const {
  if (losses.Total() == 0) return;
  err_ << "pelinor-cli: " << losses.Total() << " datagrams were lost before they could be read ("
       << losses.system << " dropped by the system";
  if (receiveBuffer > 0) err_ << ", whose receive buffer holds " << receiveBuffer << " bytes";
  err_ << "; " << losses.queue << " past the program's own queue).\n";
  // The system drops only what arrives faster than it is read into a full
  // buffer: a larger buffer is the remedy. The queue fills only while ticks
  // take one datagram each.
  if (losses.system > 0) {
    err_ << "pelinor-cli: raise net.core.rmem_max to at least " << kWantedReceiveBuffer
         << " (sysctl -w net.core.rmem_max=" << kWantedReceiveBuffer
         << ") or run with CAP_NET_ADMIN, so that the socket gets a larger buffer.\n";
  }
  if (losses.queue > 0 && !fast) {
    err_ << "pelinor-cli: use --fast, so that every waiting datagram is taken on each tick.\n";
  }
}

}  // namespace pelinor::cli
