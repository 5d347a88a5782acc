// pelinor-board: stand-in VARKEL-26 boards on UDP port 9999.

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/dll_search.h"
#include "platform/files.h"
#include "platform/interfaces.h"
#include "platform/socket_startup.h"
#include "platform/socket_wait.h"
#include "platform/stop_request.h"
#include "protocol/datagram.h"
#include "tools/pelinor-board/board_config.h"
#include "tools/pelinor-board/board_options.h"
#include "tools/pelinor-board/board_sim.h"
#include "tools/pelinor-board/board_socket.h"
#include "tools/pelinor-board/datagram_log.h"
#include "tools/pelinor-board/log_output.h"
#include "tools/pelinor-board/loopback_source.h"
#include "tools/pelinor-board/network_check.h"
#include "tools/pelinor-board/reply_queue.h"

namespace pelinor {
namespace {

constexpr int kCannotOpen = 1;
// Room for fifty bursts of the largest board set; beyond it replies are lost
// (and logged as lost) rather than memory.
constexpr std::size_t kQueueCapacity = 50 * kMaxBoards;
// Datagrams read before the queue gets its turn again, so that a flood of
// requests cannot starve the replies.
constexpr int kReadsPerRound = 64;
// The longest wait before a send that found no room is tried again.
constexpr int kFullRetryMs = 10;

// A double click in Explorer starts no boards: it gives the program a
// console of its own, which would close before anyone could read a line.
constexpr const char* kExplorerNote =
    R"(pelinor-board plays stand-in VARKEL-26 boards on UDP port 9999, for trying
Pelinor without hardware. It is a command-line program: it runs in a command
prompt, not by a double click. Every search on this PC's networks would see
its boards, so run it only where no one else searches.

Open a command prompt in this folder (in Explorer, type cmd in the address
bar and press Enter), then type for example

  pelinor-board --boards 3
  pelinor-board --help

Press any key to close this window.
)";

class BoardLoop {
 public:
  BoardLoop(const BoardOptions& options, BoardSim& sim, BoardSocket& socket)
      : options_(options),
        sim_(sim),
        socket_(socket),
        queue_(kQueueCapacity),
        random_(options.seed),
        drop_(options.drop) {}

  void Run() {
    while (!StopRequested()) {
      const bool blocked = !SendDue();
      FlushLog();
      // A full socket says when it has room again; a full queue below it
      // (ENOBUFS) does not, and would make POLLOUT spin, so that is retried
      // after a pause.
      const bool awaitRoom = blocked && !IsNoBuffersError(blockError_);
      const WaitOutcome ready = WaitForSocket(socket_.Fd(), awaitRoom, WaitTime(blocked));
      if (ready.result == WaitResult::Failed) {
        Log("pelinor-board: waiting for the socket failed");
        return;
      }
      if (ready.readable) ReadRequests();
    }
  }

 private:
  // False when the socket is full and replies are still due.
  bool SendDue() {
    return queue_.SendDue(Clock::now(), [this](const PendingReply& pending) {
      const Status sent =
          socket_.Send(pending.reply.bytes, pending.destination, Source(pending.reply.board));
      const SendResult result = BoardSocket::Outcome(sent);
      if (result == SendResult::WouldBlock) blockError_ = sent.Code();
      if (result == SendResult::Failed) {
        Log("send failed: " + sent.Error() + ": " + Describe("out", pending));
      } else if (result == SendResult::Sent && Logged(pending.reply)) {
        Log(Describe("out", pending));
      }
      return result;
    });
  }

  std::optional<std::chrono::nanoseconds> WaitTime(bool blocked) const {
    if (blocked) return std::chrono::milliseconds(kFullRetryMs);
    if (queue_.Empty()) return std::nullopt;  // nothing to send: wait for a request or a stop
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::max(queue_.Front().due - Clock::now(), Clock::duration::zero()));
  }

  void ReadRequests() {
    for (int i = 0; i < kReadsPerRound; ++i) {
      auto incoming = socket_.Receive();
      if (!incoming) return;
      Handle(*incoming);
    }
  }

  void Handle(const Incoming& incoming) {
    RequestOutcome outcome = sim_.HandleRequest(incoming.bytes);
    if (!options_.quiet || outcome.kind == RequestKind::ConfigureRequest) {
      Log(InLine(incoming.sender, incoming.bytes, outcome.kind));
    }
    for (const auto& note : outcome.notes) {
      if (!options_.quiet || outcome.kind != RequestKind::Other) Log("    " + note);
    }
    const auto due = Clock::now() + std::chrono::milliseconds(options_.delayMs);
    std::size_t lost = 0;
    for (auto& reply : outcome.replies) {
      PendingReply pending{due, incoming.sender, std::move(reply)};
      if (options_.drop > 0.0 && drop_(random_)) {
        if (Logged(pending.reply)) Log(Describe("drop", pending));
        continue;
      }
      if (!queue_.Push(std::move(pending))) ++lost;
    }
    if (lost > 0) {
      Log("    reply queue full (" + std::to_string(queue_.Size()) +
          " waiting): " + std::to_string(lost) + " replies not sent");
    }
  }

  // --quiet silences the bulk of a big run, not the rare configuration answers.
  bool Logged(const OutgoingReply& reply) const {
    return !options_.quiet || reply.kind != ReplyKind::IdentityReply;
  }

  std::optional<std::uint32_t> Source(std::size_t board) const {
    if (!options_.loopbackSenders) return std::nullopt;
    return LoopbackSource(options_.firstBoard - 1 + board);
  }

  std::string Describe(std::string_view verb, const PendingReply& pending) const {
    return OutLine(verb, Source(pending.reply.board), pending.destination, pending.reply);
  }

  const BoardOptions& options_;
  BoardSim& sim_;
  BoardSocket& socket_;
  ReplyQueue queue_;
  std::mt19937_64 random_;
  std::bernoulli_distribution drop_;
  int blockError_ = 0;
};

// Written whole under another name and then renamed, so that whoever waits
// for the file never reads it half written.
Status WriteReadyFile(const std::string& path, const std::string& startLine) {
  return WriteFileInPlace(path, startLine + "\n");
}

std::string StartLine(const BoardOptions& options, std::size_t boards) {
  std::string line = "pelinor-board: " + std::to_string(boards) + " board" +
                     (boards == 1 ? "" : "s") + " on UDP port " + std::to_string(kBoardPort);
  if (options.loopbackSenders) {
    const std::size_t first = options.firstBoard - 1;
    line += ", answering from " + DottedText(LoopbackSource(first));
    if (boards > 1) line += " to " + DottedText(LoopbackSource(first + boards - 1));
  }
  if (options.delayMs > 0) line += ", delay " + std::to_string(options.delayMs) + " ms";
  if (options.drop > 0.0) {
    std::ostringstream chance;
    chance << options.drop;
    line += ", drop " + chance.str() + " (seed " + std::to_string(options.seed) + ")";
  }
  if (options.keepSettings) line += ", keeping settings";
  return line;
}

int Main(int argc, char** argv) {
  // Lines end in "\n" as on Linux, whoever reads the log.
  UseBinaryOutput(kStandardOutput);
  UseBinaryOutput(kStandardError);
  const std::vector<std::string> args = CommandLineArguments(argc, argv);
  if (args.empty() && ConsoleClosesOnExit()) {
    WriteText(kStandardOutput, kExplorerNote);
    WaitForKey();
    return kUsageError;
  }
  std::ostringstream help, errors;
  const ParsedOptions parsed = ParseBoardOptions(args, help, errors);
  WriteText(kStandardOutput, help.str());
  WriteText(kStandardError, errors.str());
  if (!parsed.options) return parsed.exitCode;
  const BoardOptions& options = *parsed.options;
  const NetworkCheck networks = CheckNetworks(ListIpv4Interfaces(), options.onNetwork);
  if (!networks.message.empty()) Log(networks.message);
  if (networks.refused) return kUsageError;

  std::vector<BoardSettings> boards;
  if (options.configFile.empty()) {
    boards = DefaultBoards(options.boards, options.firstBoard - 1);
  } else {
    BoardConfig config = ReadBoardConfig(options.configFile);
    if (!config.error.empty()) {
      Log("pelinor-board: " + config.error);
      return kUsageError;
    }
    boards = std::move(config.boards);
  }
  BoardSim sim(boards, options.keepSettings);

  // The stop requests reach only the waits, so one can never slip in
  // between the check and the wait.
  HoldStopRequestsForWaits();
  CatchStopRequests();

  SocketStartup sockets;
  if (!sockets.Succeeded()) {
    Log("pelinor-board: Windows sockets initialization failed.");
    return kCannotOpen;
  }
  BoardSocket socket;
  if (const Status opened = socket.Open(kBoardPort); !opened) {
    Log("pelinor-board: " + opened.Error());
    return kCannotOpen;
  }
  const std::string startLine = StartLine(options, sim.BoardCount());
  Log(startLine);
  FlushLog();
  if (!options.readyFile.empty()) {
    const Status ready = WriteReadyFile(options.readyFile, startLine);
    if (!ready) {
      Log("pelinor-board: cannot write the ready file " + options.readyFile + ": " + ready.Error());
      FlushLog();
      return kCannotOpen;
    }
  }

  BoardLoop loop(options, sim, socket);
  loop.Run();
  Log("pelinor-board: stopped");
  FlushLog();
  return 0;
}

}  // namespace
}  // namespace pelinor

int main(int argc, char** argv) {
  pelinor::RestrictDllSearch();
  return pelinor::Main(argc, argv);
}
