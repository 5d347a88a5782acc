/*
 * Starts a program with posix_spawn, its output and error streams tied to two pipes, and collects
 * both until they end or the time is up. The streams are polled together, so a child filling one
 * can't stall while the other is being read. The child is waited for on every path after a
 * successful start, which leaves no zombie behind.
 */
#include "platform/posix/fixed_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/failed_call.h"

namespace pelinor::posix {

namespace {

// Both ends of a pipe, closed with their owner.
struct Pipe {
  int ends[2] = {-1, -1};
  ~Pipe() {
    for (const int end : ends) {
      if (end >= 0) close(end);
    }
  }
  // Resetting to -1 keeps the destructor from closing the number again, when it may already belong
  // to another file.
  void CloseWriteEnd() {
    close(ends[1]);
    ends[1] = -1;
  }
};

// Reads what is waiting; false at the end of the stream.
bool Drain(int fd, std::string& into) {
  char chunk[16 * 1024];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  // An interrupted or empty read leaves the stream open for another try; other errors count as its
  // end.
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  // Bytes beyond the limit are read and thrown away, so the child never blocks on a full pipe.
  // With 10 bytes of room and 100 read, 10 are kept.
  const std::size_t room = kMostCommandOutput - std::min(into.size(), kMostCommandOutput);
  into.append(chunk, std::min(room, static_cast<std::size_t>(got)));
  return true;
}

}  // namespace

Result<CommandOutput> RunFixedCommand(const std::string& program,
                                      const std::vector<std::string>& args,
                                      std::chrono::milliseconds limit) {
  using Output = Result<CommandOutput>;
  Pipe out;
  Pipe err;
  if (pipe2(out.ends, O_CLOEXEC) != 0 || pipe2(err.ends, O_CLOEXEC) != 0) {
    return Output::Fail(FailedCall("pipe2", errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The actions run in this order: the pipe ends must be copied to 1 and 2 before everything from
  // 3 up is closed. The copies don't inherit close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.ends[1], 2);
  // Nothing else of this process (its sockets) goes along.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The program starts with every signal as the system sets it, none blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The list is complete before pointers into its strings are taken, since growing it later could
  // move them.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C";
  std::string path = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
  char* environment[] = {locale.data(), path.data(), nullptr};

  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number instead of setting errno.
  if (spawned != 0) return Output::Fail(FailedCall("posix_spawn", spawned));
  // While the parent held a write end, its reads would never see the end of the stream.
  out.CloseWriteEnd();
  err.CloseWriteEnd();

  CommandOutput result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool outOpen = true;
  bool errOpen = true;
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // poll passes over a descriptor of -1, so a stream that has ended no longer wakes it.
    pollfd waiting[2] = {{outOpen ? out.ends[0] : -1, POLLIN, 0},
                         {errOpen ? err.ends[0] : -1, POLLIN, 0}};
    const int ready = poll(waiting, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      kill(child, SIGKILL);
      break;
    }
    // Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and Drain then
    // finds the end. After a timeout or an interrupted poll, revents is 0 and nothing is read.
    if (outOpen && waiting[0].revents != 0) outOpen = Drain(out.ends[0], result.out);
    if (errOpen && waiting[1].revents != 0) errOpen = Drain(err.ends[0], result.err);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return Output::Ok(std::move(result));
}

}  // namespace pelinor::posix
