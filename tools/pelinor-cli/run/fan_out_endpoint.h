#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/forwarding_endpoint.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/arguments/broadcast_targets.h"

namespace pelinor::cli {

// Wraps the real endpoint: every send goes to each chosen broadcast target
// from the one socket (so replies land in one table), and with --verbose a
// line is written for what is sent, for the endpoint made and for losses.
class FanOutLoggingEndpoint final : public ForwardingEndpoint {
 public:
  FanOutLoggingEndpoint(std::unique_ptr<DatagramEndpoint> inner,
                        std::vector<BroadcastTarget> targets, std::ostream* verbose);

  bool Create() override;
  // The exchange always names 255.255.255.255; with targets chosen, those
  // are used instead. When some target would block, the error is passed on
  // and the caller's retry goes only to the targets still owed the datagram.
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override;
  SocketError LastError() const override { return lastError_; }
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override;
  bool ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) override;
  void Drain() override;

  const std::vector<BroadcastTarget>& Targets() const { return targets_; }
  void SetTargets(std::vector<BroadcastTarget> targets) { targets_ = std::move(targets); }
  bool CreateFailed() const { return createFailed_; }

 private:
  void StartDatagram(std::span<const std::uint8_t> bytes, std::uint32_t address);
  // With --verbose, a line whenever more datagrams were lost since the last one.
  void ReportNewLosses();

  std::vector<BroadcastTarget> targets_;
  std::ostream* verbose_;
  bool createFailed_ = false;
  SocketError lastError_ = SocketError::None;
  // The datagram being sent and the addresses that have not had it yet.
  std::vector<std::uint8_t> pendingBytes_;
  std::vector<std::uint32_t> pendingAddresses_;
  bool anySent_ = false;
  std::uint64_t lossesReported_ = 0;
};

}  // namespace pelinor::cli
