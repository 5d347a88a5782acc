#pragma once

#include <memory>
#include <utility>

#include "platform/datagram_endpoint.h"

namespace pelinor {

// Hands every call on to another endpoint, so that a decorator (fanning
// sends out, counting, logging) overrides only what it changes.
class ForwardingEndpoint : public DatagramEndpoint {
 public:
  explicit ForwardingEndpoint(std::unique_ptr<DatagramEndpoint> inner) : inner_(std::move(inner)) {}

  bool Create() override { return inner_->Create(); }
  bool GetSockName(std::string& address, int& port) override {
    return inner_->GetSockName(address, port);
  }
  bool SetBroadcast() override { return inner_->SetBroadcast(); }
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override {
    return inner_->SendTo(bytes, port, address);
  }
  SocketError LastError() const override { return inner_->LastError(); }
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override {
    return inner_->ReceiveFrom(maxSize);
  }
  // ReceiveInto is not forwarded: it comes back through ReceiveFrom, so a
  // decorator that watches ReceiveFrom sees every datagram. One that wants
  // the inner endpoint's storage kept overrides both.
  void Close() override { inner_->Close(); }
  int ReceiveBufferSize() const override { return inner_->ReceiveBufferSize(); }
  int ReadyDescriptor() const override { return inner_->ReadyDescriptor(); }
  void Drain() override { inner_->Drain(); }
  DatagramLosses Losses() const override { return inner_->Losses(); }

 protected:
  DatagramEndpoint& Inner() { return *inner_; }
  const DatagramEndpoint& Inner() const { return *inner_; }

 private:
  std::unique_ptr<DatagramEndpoint> inner_;
};

}  // namespace pelinor
