/*
 * Wraps one endpoint and passes each call straight through, arguments and results unchanged. A
 * derived class overrides the calls it wants to alter and reaches the wrapped endpoint through
 * Inner(); the wrapper holds no other state.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/datagram_endpoint.h"

namespace pelinor {

// Hands every call on to another endpoint, so that a decorator (fanning
// sends out, counting, logging) overrides only what it changes.
class ForwardingEndpoint : public DatagramEndpoint {
 public:
  // Takes sole ownership, and the wrapped endpoint is destroyed with this one. It must not be
  // null: the calls below dereference it unchecked.
  explicit ForwardingEndpoint(std::unique_ptr<DatagramEndpoint> inner) : inner_(std::move(inner)) {}

  bool Create() override { return inner_->Create(); }
  std::string CreateFailure() const override { return inner_->CreateFailure(); }
  bool GetSockName(std::string& address, int& port) override {
    return inner_->GetSockName(address, port);
  }
  bool SetBroadcast() override { return inner_->SetBroadcast(); }
  // A default argument follows the static type of the call, not the override that runs, so calls
  // made through this class need it stated here.
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address = kLimitedBroadcast) override {
    return inner_->SendTo(bytes, port, address);
  }
  SocketError LastError() const override { return inner_->LastError(); }
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override {
    return inner_->ReceiveFrom(maxSize, handler);
  }
  void Close() override { inner_->Close(); }
  int ReceiveBufferSize() const override { return inner_->ReceiveBufferSize(); }
  int ReadyDescriptor() const override { return inner_->ReadyDescriptor(); }
  bool Drain() override { return inner_->Drain(); }
  DatagramLosses Losses() const override { return inner_->Losses(); }

 protected:
  // An override should send through this: calling its own SendTo again would recurse.
  DatagramEndpoint& Inner() { return *inner_; }
  const DatagramEndpoint& Inner() const { return *inner_; }

 private:
  std::unique_ptr<DatagramEndpoint> inner_;
};

}  // namespace pelinor
