#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/forwarding_endpoint.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/output/printer.h"

namespace pelinor::cli {

// Wraps the real endpoint: with --verbose a line is written for what is
// sent, for the endpoint made and for losses. The exchange itself sends each
// request to every chosen broadcast target (from the one socket, so replies
// land in one table) and retries each on its own.
class VerboseEndpoint final : public ForwardingEndpoint {
 public:
  VerboseEndpoint(std::unique_ptr<DatagramEndpoint> inner, const Printer& printer);

  bool Create() override;
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override;
  SocketError LastError() const override { return lastError_; }
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override;
  bool Drain() override;

  bool CreateFailed() const { return createFailed_; }

 private:
  // With --verbose, a line whenever more datagrams were lost since the last one.
  void ReportNewLosses();

  const Printer& printer_;
  bool created_ = false;
  bool createFailed_ = false;
  SocketError lastError_ = SocketError::None;
  std::uint64_t lossesReported_ = 0;
};

}  // namespace pelinor::cli
