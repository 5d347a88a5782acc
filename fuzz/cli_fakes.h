#pragma once

// The command line run against an in-memory socket and a clock that does not
// wait, for the fuzz targets that drive it whole.
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/cli_app.h"

namespace pelinor::fuzz {

struct FakeNetwork {
  int creates = 0;
  int sends = 0;
  // Delivered once the first IdentifyRequest has gone out.
  std::vector<ReceivedDatagram> replies;
  std::deque<ReceivedDatagram> waiting;
};

class FakeSocket final : public DatagramEndpoint {
 public:
  explicit FakeSocket(FakeNetwork& network) : network_(network) {}
  bool Create() override {
    ++network_.creates;
    return true;
  }
  bool GetSockName(std::string& address, int& port) override {
    address = "0.0.0.0";
    port = 49152;
    return true;
  }
  bool SetBroadcast() override { return true; }
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t, std::uint32_t) override {
    if (network_.sends++ == 0 && !bytes.empty() && bytes[0] == type_byte::kIdentify) {
      network_.waiting.assign(network_.replies.begin(), network_.replies.end());
    }
    error_ = SocketError::None;
    return static_cast<int>(bytes.size());
  }
  SocketError LastError() const override { return error_; }
  std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) override {
    if (network_.waiting.empty()) {
      error_ = SocketError::WouldBlock;
      return std::nullopt;
    }
    ReceivedDatagram next = std::move(network_.waiting.front());
    network_.waiting.pop_front();
    if (next.bytes.size() > maxSize) {
      error_ = SocketError::TooLong;
      return std::nullopt;
    }
    return next;
  }
  void Close() override {}

 private:
  FakeNetwork& network_;
  SocketError error_ = SocketError::None;
};

class FakeSystem final : public SystemServices {
 public:
  std::optional<std::string> HostName() override { return std::string("fuzz"); }
  void Sleep(int) override {}
};

class FakeClock final : public cli::TickClock {
 public:
  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint moment) override {
    if (moment > now_) now_ = moment;
  }

 private:
  TimePoint now_{};
};

// One whole run of pelinor-cli with these arguments.
struct CliRun {
  FakeNetwork network;
  FakeSystem system;
  FakeClock clock;
  std::ostringstream out, err;
  std::optional<cli::TerminalEncoding> outTerminal;

  int Run(const std::vector<std::string>& args) {
    cli::CliEnvironment env{[this] { return std::make_unique<FakeSocket>(network); },
                            [] { return cli::InterfaceInventory{}; },
                            system,
                            clock,
                            out,
                            err,
                            outTerminal,
                            std::nullopt};
    return cli::RunCli(args, env);
  }
};

}  // namespace pelinor::fuzz
