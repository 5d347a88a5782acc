#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/datagram.h"
#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "tools/pelinor-cli/cli_app.h"

namespace pelinor::testing {

// A clock that never waits: SleepUntil jumps to the moment. onSleep runs
// first, between two ticks, so a test can look at the output or let
// datagrams arrive.
class FakeClock final : public cli::TickClock {
 public:
  TimePoint now{};
  int sleeps = 0;
  std::function<void()> onSleep;

  TimePoint Now() override { return now; }
  void SleepUntil(TimePoint moment) override {
    ++sleeps;
    if (onSleep) onSleep();
    if (moment > now) now = moment;
  }
  double SecondsSinceStart() const {
    return std::chrono::duration<double>(now.time_since_epoch()).count();
  }
  // Exact, for a comparison at a tick's own moment: seconds as a double are
  // not (x87 arithmetic keeps the quotient in 80 bits, and the fiftieth tick
  // then comes out below the double 4.9).
  std::chrono::nanoseconds SinceStart() const { return now.time_since_epoch(); }
};

// The CLI tests' board: a reply from the benchmarking range.
struct Board : BoardReply {
  Board() {
    ip = {198, 18, 0, 20};
    gateway = {198, 18, 0, 1};
  }
  std::vector<std::uint8_t> Reply() const { return Bytes(); }
  std::string sender = "127.0.0.2";  // the address its replies come from
};

// A ConfigureAck or BadMacReply given by the type byte a board puts first.
inline std::vector<std::uint8_t> MacReply(std::uint8_t type, const MacAddress& mac) {
  const bool ack = (type & type_byte::kKindMask) == type_byte::kConfigure;
  return EncodeMacReply(ack ? DatagramKind::ConfigureAck : DatagramKind::BadMacReply, mac,
                        (type & type_byte::kMacChangedBit) != 0);
}

// The whole command line run against fakes: no socket, no real time.
class CliTest : public ::testing::Test {
 protected:
  FakeEndpoint::State endpoint;
  FakeSystem system;
  FakeClock clock;
  std::ostringstream out, err;
  std::size_t expectedBoards = 0;  // what the command sized its endpoint for
  std::uint16_t localPort = 0;     // the port it asked its endpoint to bind
  cli::InterfaceInventory inventory{{{"lo", 0x7F000001, 0xFF000000, 0, true, true, false}}, {"lo"}};

  // Set to make stdout or stderr a terminal of that encoding.
  std::optional<cli::TerminalEncoding> outTerminal, errTerminal;
  // Ends a watch when it gives true; asked on every tick.
  std::function<bool()> interrupted = [] { return false; };

  int Run(std::vector<std::string> args) { return RunWith(args, out, err); }
  int RunWith(std::vector<std::string> args, std::ostream& toOut, std::ostream& toErr) {
    // Wall time runs with the fake clock, from midnight of 2026-12-31 UTC.
    const auto wallClock = [this] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(1798675200)) +
             std::chrono::duration_cast<std::chrono::system_clock::duration>(
                 clock.now.time_since_epoch());
    };
    cli::CliEnvironment env{[this](const cli::EndpointSettings& wanted) {
                              expectedBoards = wanted.expectedBoards;
                              localPort = wanted.localPort;
                              return std::make_unique<FakeEndpoint>(endpoint);
                            },
                            [this] { return inventory; },
                            system,
                            clock,
                            toOut,
                            toErr,
                            outTerminal,
                            errTerminal,
                            false,
                            wallClock,
                            [this] { return interrupted(); }};
    return cli::RunCli(args, env);
  }

  // The boards answer every IdentifyRequest sent; `answer` (if set) is what
  // arrives after a ConfigureRequest, given its bytes.
  std::vector<Board> boards;
  std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> answer;

  void SetUp() override {
    endpoint.onSend = [this] {
      const auto& bytes = endpoint.sent.back().bytes;
      const RequestKind kind = DecodeRequest(bytes).kind;
      if (kind == RequestKind::IdentifyRequest) {
        for (const Board& board : boards) {
          endpoint.incoming.push_back(Incoming(board.Reply(), board.sender));
        }
      } else if (kind == RequestKind::ConfigureRequest && answer) {
        for (auto& reply : answer(bytes)) endpoint.incoming.push_back(Incoming(std::move(reply)));
      }
    };
  }

  // Three boards on 198.18.0.0/16, a network this host has (as veth0), each
  // answering from its own loopback sender.
  void ThreeBoardsOnAHostNetwork() {
    inventory.ipv4.push_back({"veth0", 0xC6120001, 0xFFFF0000, 0xC612FFFF, true, false, true});
    for (std::uint8_t i = 1; i <= 3; ++i) {
      Board board;
      board.mac = {0x02, 0, 0, 0, 0, i};
      board.ip = {198, 18, 0, i};
      board.sender = "127.0.0." + std::to_string(i + 1);
      boards.push_back(board);
    }
  }

  // The boards take a configure request as the stand-in boards do: each
  // board with the MAC (and, with `to` given, only one answering from that
  // address) takes the values and acknowledges.
  void BoardsTakeRequests() {
    answer = [this](const std::vector<std::uint8_t>& request) {
      BoardRecord asked;
      std::copy(request.begin() + 1, request.end(), asked.bytes.begin());
      const std::string to = DottedText(endpoint.sent.back().address);
      std::vector<std::vector<std::uint8_t>> acks;
      for (Board& board : boards) {
        if (board.mac != asked.Mac()) continue;
        if (endpoint.sent.back().address != kLimitedBroadcast && board.sender != to) continue;
        board.mac = asked.NewMac();
        board.ip = DottedOctets(asked.IpAddress());
        board.mask = DottedOctets(asked.NetMask());
        board.gateway = DottedOctets(asked.Gateway());
        const bool changed = asked.NewMac() != asked.Mac();
        // From the board that took it, as a real board answers.
        endpoint.incoming.push_back(
            Incoming(MacReply(changed ? 0x81 : 0x01, board.mac), board.sender));
      }
      return acks;
    };
  }

  std::vector<std::vector<std::uint8_t>> SentOfTypeBytes(std::uint8_t type) const {
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& sent : endpoint.sent) {
      if (!sent.bytes.empty() && sent.bytes[0] == type) bytes.push_back(sent.bytes);
    }
    return bytes;
  }

  int SentOfType(std::uint8_t type) const {
    int count = 0;
    for (const auto& sent : endpoint.sent) count += !sent.bytes.empty() && sent.bytes[0] == type;
    return count;
  }
};

}  // namespace pelinor::testing
