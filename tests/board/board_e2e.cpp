// Starts pelinor-board inside the private namespace and talks to it over real
// sockets: three boards answering from their own loopback addresses, a
// configuration taken, a bad MAC refused, bad options refused, a clean stop;
// a burst from hundreds of senders, and delayed replies.
//
//   board_e2e PATH-TO-pelinor-board      (run it through tests/netns/run-isolated)

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "protocol/datagram.h"
#include "tools/pelinor-board/loopback_source.h"

// POSIX leaves this declaration to the program; Start passes it on so that the boards inherit this
// environment.
extern char** environ;

namespace pelinor {
namespace {

// Counts failed checks over the whole run; main turns it into the exit status.
int failures = 0;

// Reports and carries on instead of stopping, so that a scenario with a failed check still reaches
// the lines that end its child process.
void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
  }
}

// Returns the child's process number, or -1 if it could not be spawned. The first argument is the
// program's path and is used as it stands, without a search through PATH.
pid_t Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // posix_spawn wants non-const pointers. They point into args, which outlives the call.
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // The argument list has to end with a null pointer.
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // Death by a signal is reported as 128 plus its number, as shells do. A board that SIGTERM
  // simply killed would give 128 + 15 = 143, so a check for 0 also shows that the program handled
  // the signal and left by itself.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The boards, started with a ready file that they write once they listen.
// Nothing: they could not be started or never got ready.
// A directory of this run's own for the ready files; empty if none could be made.
const std::string& ReadyDir() {
  // Made on the first call and kept for the rest of the run; main removes it. mkdtemp writes the
  // final name over the X's, which is why the template is a writable array.
  static const std::string dir = [] {
    char name[] = "/tmp/board_e2e.XXXXXX";
    return std::string(mkdtemp(name) != nullptr ? name : "");
  }();
  return dir;
}

// Takes a copy of the arguments because it appends the ready-file option. On -1 the caller has
// nothing to stop.
pid_t StartListening(std::vector<std::string> args) {
  if (ReadyDir().empty()) return -1;
  const std::string ready = ReadyDir() + "/board.ready";
  // A file left from an earlier start would make the loop below report readiness at once.
  std::filesystem::remove(ready);
  args.insert(args.end(), {"--ready-file", ready});
  const pid_t pid = Start(args);
  if (pid <= 0) return -1;
  // 200 rounds of 25 ms give the boards about five seconds.
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(ready)) {
      std::filesystem::remove(ready);
      return pid;
    }
    int status = 0;
    // WNOHANG only looks. If the child has already ended, this call also collects it, so no Wait
    // may follow.
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // Too slow: stop the child and collect it, or it would keep the port for the next scenario.
  kill(pid, SIGTERM);
  Wait(pid);
  return -1;
}

struct Reply {
  std::vector<std::uint8_t> bytes;
  std::string sender;
  std::uint16_t port = 0;
};

// Plays the searching side: one socket that broadcasts requests and gathers the replies sent back
// to it. Port 0 lets the system choose a free port, so two of these can exist side by side.
class Program {
 public:
  Program() {
    Check(static_cast<bool>(socket_.Open({kAnyAddress, 0}, {.nonBlocking = false})),
          "the program's socket opens");
    // Without this option the system refuses to send to 255.255.255.255. It needs the open socket,
    // hence the order.
    socket_.SetBroadcast();
  }

  void Broadcast(std::span<const std::uint8_t> bytes) {
    Check(static_cast<bool>(socket_.SendTo(bytes, {0xFFFFFFFFu, kBoardPort})), "broadcast sent");
  }

  UdpSocket& Socket() { return socket_; }

  // Waits for `count` replies, then a little longer to catch any extra one.
  std::vector<Reply> Collect(std::size_t count) {
    std::vector<Reply> replies;
    // Up to three seconds in total, not per reply.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool gotAll = false;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      // Polling for the time left bounds the wait, as a plain receive on this blocking socket
      // could hang when a reply is missing.
      pollfd watch{socket_.Fd(), POLLIN, 0};
      if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) break;
      // Far larger than the 187-byte identity reply, so a reply that is too long shows its length
      // instead of being cut to the right one.
      std::vector<std::uint8_t> buffer(2048);
      const auto receipt = socket_.Receive(buffer);
      if (!receipt) continue;
      buffer.resize(receipt->size);
      replies.push_back({buffer, DottedText(receipt->sender.address), receipt->sender.port});
      // The deadline is moved once, to 200 ms after the last expected reply. Without gotAll every
      // extra reply would push it further. The result may hold more than count entries, so callers
      // compare for equality.
      if (!gotAll && replies.size() >= count) {
        gotAll = true;
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      }
    }
    return replies;
  }

 private:
  UdpSocket socket_;
};

// Starts from the record the board reported itself. Its current MAC stays in there and names the
// board that is meant, which matters because the request goes to all boards by broadcast.
std::vector<std::uint8_t> ConfigureRequest(const BoardRecord& current, std::uint32_t ip,
                                           const MacAddress& newMac) {
  BoardRecord record = current;
  record.SetIpAddress(ip);
  record.SetNewMac(newMac);
  const auto bytes = EncodeConfigureRequest(record);
  return {bytes.begin(), bytes.end()};
}

void BadOptionsAreRefused(const std::string& board) {
  // Each row needs three entries, as the message below uses the second and third. The program is
  // expected to end by itself, so no signal is sent.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{board, "--drop", "2"},
                                             {board, "--boards", "0"},
                                             {board, "--config", "/nonexistent.json"}}) {
    Check(Wait(Start(args)) == 2, args[1] + " " + args[2] + " gives exit status 2");
  }
}

// The ready file holds the first log line, whole; one that cannot be
// written stops the boards with exit status 1.
void ReadyFile(const std::string& board) {
  const std::string ready = ReadyDir() + "/first.ready";
  // Started directly, because StartListening deletes the ready file as soon as it appears and its
  // content is wanted here.
  const pid_t pid = Start({board, "--boards", "2", "--ready-file", ready});
  for (int i = 0; i < 200 && !std::filesystem::exists(ready); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::string content;
  if (std::FILE* file = std::fopen(ready.c_str(), "r")) {
    char line[256] = {};
    // fgets keeps the line break, so the comparison below also proves that the line was written to
    // its end.
    if (std::fgets(line, sizeof line, file) != nullptr) content = line;
    std::fclose(file);
  }
  Check(content == "pelinor-board: 2 boards on UDP port 9999\n", "ready file holds: " + content);
  // The test for pid matters: kill with -1 would signal every process this user may signal.
  if (pid > 0) kill(pid, SIGTERM);
  Check(pid > 0 && Wait(pid) == 0, "pelinor-board with a ready file stops with exit status 0");
  Check(Wait(Start({board, "--ready-file", ReadyDir() + "/no/such/dir"})) == 1,
        "an unwritable ready file gives exit status 1");
}

void ThreeBoards(const std::string& board) {
  const pid_t pid = StartListening({board, "--boards", "3", "--loopback-senders"});
  Check(pid > 0, "pelinor-board starts and listens on port 9999");
  if (pid <= 0) return;

  Program program;
  program.Broadcast(EncodeIdentifyRequest("e2e"));
  std::vector<Reply> replies = program.Collect(3);
  Check(replies.size() == 3, "three identity replies, got " + std::to_string(replies.size()));
  // Filled by board number, as the replies may arrive in any order.
  std::vector<BoardRecord> records(3);
  for (const Reply& reply : replies) {
    const DecodedDatagram decoded = DecodeDatagram(reply.bytes, reply.sender);
    Check(reply.bytes.size() == kIdentityReplySize && decoded.kind == DatagramKind::IdentityReply,
          "an identity reply of 187 bytes from " + reply.sender);
    const int n = decoded.record.Mac()[5];
    Check(n >= 1 && n <= 3 && reply.sender == "127.0.0." + std::to_string(n + 1) &&
              reply.port == kBoardPort,
          "board " + std::to_string(n) + " answers from its own address, not " + reply.sender);
    // The number comes off the wire, so it is checked before it serves as an index.
    if (n >= 1 && n <= 3) records[static_cast<std::size_t>(n - 1)] = decoded.record;
  }

  // Board 2 takes a new address and MAC; board 1 refuses a broadcast MAC.
  const std::uint32_t newIp = FromDottedOctets({198, 18, 0, 99});
  const MacAddress newMac{0x02, 0, 0, 0, 0, 0x99};
  program.Broadcast(ConfigureRequest(records[1], newIp, newMac));
  // Collect's extra 200 ms would also catch a wrong second answer from another board.
  replies = program.Collect(1);
  // 0x81 is the acknowledgement type 0x01 with the MAC-changed bit 0x80.
  Check(replies.size() == 1 && replies[0].sender == "127.0.0.3" &&
            replies[0].bytes == std::vector<std::uint8_t>{0x81, 0x02, 0, 0, 0, 0, 0x99},
        "board 2 acknowledges with the MAC-changed bit and its new MAC");
  // Carries a valid new address as well; the refusal has to drop that too, which the search below
  // checks.
  program.Broadcast(
      ConfigureRequest(records[0], newIp, MacAddress{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  replies = program.Collect(1);
  // The reply holds type 0x03 and the MAC the board still has, not the one it was sent.
  Check(replies.size() == 1 && replies[0].sender == "127.0.0.2" &&
            replies[0].bytes == std::vector<std::uint8_t>{0x03, 0x02, 0, 0, 0, 0, 0x01},
        "board 1 refuses a broadcast MAC with a bad-MAC reply");

  program.Broadcast(EncodeIdentifyRequest("e2e"));
  replies = program.Collect(3);
  bool sawNew = false;
  for (const Reply& reply : replies) {
    const DecodedDatagram decoded = DecodeDatagram(reply.bytes, reply.sender);
    if (reply.sender == "127.0.0.3") {
      sawNew = decoded.record.Mac() == newMac && decoded.record.IpAddress() == newIp;
    } else if (reply.sender == "127.0.0.2") {
      Check(decoded.record.IpAddress() == records[0].IpAddress() &&
                decoded.record.Mac() == records[0].Mac(),
            "board 1 kept its address and MAC");
    }
  }
  Check(replies.size() == 3 && sawNew, "the next search shows board 2's new MAC and address");

  kill(pid, SIGTERM);
  Check(Wait(pid) == 0, "pelinor-board stops with exit status 0 on SIGTERM");
}

// Past 127.0.0.254 the senders go on in 127.0.1.x and 127.0.2.x, and a burst
// of them all arrives.
void ManySenders(const std::string& board) {
  constexpr std::size_t kBoards = 600;
  const pid_t pid =
      StartListening({board, "--boards", std::to_string(kBoards), "--loopback-senders", "--quiet"});
  if (pid <= 0) {
    Check(false, "pelinor-board --boards 600 listens");
    return;
  }
  Program program;
  // Has to come before the request. Some 600 replies arrive almost at once, and UDP drops whatever
  // does not fit in the receive buffer.
  program.Socket().GrowReceiveBuffer(4 * 1024 * 1024, true);
  program.Broadcast(EncodeIdentifyRequest("e2e"));
  const std::vector<Reply> replies = program.Collect(kBoards);
  Check(replies.size() == kBoards, "600 replies, got " + std::to_string(replies.size()));
  std::size_t matching = 0;
  for (const Reply& reply : replies) {
    const MacAddress mac = DecodeDatagram(reply.bytes, reply.sender).record.Mac();
    // The board number fills the last two MAC bytes: board 600 is 0x0258, so 2 * 256 + 88.
    const std::size_t n = std::size_t{mac[4]} << 8 | mac[5];
    // n >= 1 keeps the unsigned n - 1 from wrapping around; LoopbackSource counts boards from 0.
    if (n >= 1 && reply.sender == DottedText(LoopbackSource(n - 1))) ++matching;
  }
  Check(matching == kBoards,
        "every board answers from its own address, " + std::to_string(matching) + " of 600 did");
  kill(pid, SIGTERM);
  Check(Wait(pid) == 0, "pelinor-board --boards 600 stops with exit status 0");
}

// Replies wait for --delay without holding up the requests behind them.
void DelayedReplies(const std::string& board) {
  const pid_t pid = StartListening({board, "--boards", "2", "--delay", "400"});
  if (pid <= 0) {
    Check(false, "pelinor-board --delay 400 listens");
    return;
  }
  // Two sockets with their own ports, so the replies to one request cannot be counted for the
  // other.
  Program first;
  Program second;
  const auto sent = std::chrono::steady_clock::now();
  first.Broadcast(EncodeIdentifyRequest("first"));
  // The second request falls inside the 400 ms for which the first replies are held back.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  second.Broadcast(EncodeIdentifyRequest("second"));
  const std::size_t firstCount = first.Collect(2).size();
  const auto waited = std::chrono::steady_clock::now() - sent;
  Check(firstCount == 2 && waited >= std::chrono::milliseconds(400),
        "the first two replies come after the delay");
  // These replies may arrive while the first socket is still collecting; they wait in this
  // socket's buffer.
  Check(second.Collect(2).size() == 2, "the second request is answered too");
  kill(pid, SIGTERM);
  Check(Wait(pid) == 0, "pelinor-board --delay 400 stops with exit status 0");
}

}  // namespace
}  // namespace pelinor

// Exit status 2 means wrong usage, 1 a failed check, 0 success. The scenarios run one after
// another and each stops its boards before the next begins, since they share port 9999.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-pelinor-board\n", argv[0]);
    return 2;
  }
  pelinor::BadOptionsAreRefused(argv[1]);
  pelinor::ReadyFile(argv[1]);
  pelinor::ThreeBoards(argv[1]);
  pelinor::ManySenders(argv[1]);
  pelinor::DelayedReplies(argv[1]);
  if (!pelinor::ReadyDir().empty()) std::filesystem::remove_all(pelinor::ReadyDir());
  if (pelinor::failures > 0) return 1;
  std::fprintf(stderr, "board e2e: all checks passed\n");
  return 0;
}
