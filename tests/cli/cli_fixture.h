#pragma once

#include <gtest/gtest.h>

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
};

// The CLI tests' board: a reply from the benchmarking range.
struct Board : BoardReply {
  Board() {
    ip = {198, 18, 0, 20};
    gateway = {198, 18, 0, 1};
  }
  std::vector<std::uint8_t> Reply() const { return Bytes(); }
};

inline std::vector<std::uint8_t> MacReply(std::uint8_t type, const MacAddress& mac) {
  std::vector<std::uint8_t> bytes{type};
  bytes.insert(bytes.end(), mac.begin(), mac.end());
  return bytes;
}

// The whole command line run against fakes: no socket, no real time.
class CliTest : public ::testing::Test {
 protected:
  FakeEndpoint::State endpoint;
  FakeSystem system;
  FakeClock clock;
  std::ostringstream out, err;
  cli::InterfaceInventory inventory{{{"lo", 0x7F000001, 0xFF000000, 0, true, true, false}}, {"lo"}};

  // Set to make stdout or stderr a terminal of that encoding.
  std::optional<cli::TerminalEncoding> outTerminal, errTerminal;

  int Run(std::vector<std::string> args) { return RunWith(args, out, err); }
  int RunWith(std::vector<std::string> args, std::ostream& toOut, std::ostream& toErr) {
    cli::CliEnvironment env{[this] { return std::make_unique<FakeEndpoint>(endpoint); },
                            [this] { return inventory; },
                            system,
                            clock,
                            toOut,
                            toErr,
                            outTerminal,
                            errTerminal};
    return cli::RunCli(args, env);
  }

  // The boards answer every IdentifyRequest sent; `answer` (if set) is what
  // arrives after a ConfigureRequest, given its bytes.
  std::vector<Board> boards;
  std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> answer;

  void SetUp() override {
    endpoint.onSend = [this] {
      const auto& bytes = endpoint.sent.back().bytes;
      if (bytes.empty()) return;
      if (bytes[0] == type_byte::kIdentify) {
        for (const Board& board : boards) endpoint.incoming.push_back(Incoming(board.Reply()));
      } else if (bytes[0] == type_byte::kConfigure && answer) {
        for (auto& reply : answer(bytes)) endpoint.incoming.push_back(Incoming(std::move(reply)));
      }
    };
  }

  int SentOfType(std::uint8_t type) const {
    int count = 0;
    for (const auto& sent : endpoint.sent) count += !sent.bytes.empty() && sent.bytes[0] == type;
    return count;
  }
};

}  // namespace pelinor::testing
