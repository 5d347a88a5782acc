// Preloaded into a receiving process (LD_PRELOAD), it times every drain of
// its sockets: from the entry of the receive that first finds a datagram
// waiting to the moment the process next waits (in poll, ppoll, select,
// epoll_wait or a sleep) after a receive found none (EAGAIN), or to that
// last empty receive when the process ends first; less the time it waited
// meanwhile. That is what the process worked to take those datagrams in and
// act on them, however it splits that work between reading the socket (into
// a queue of its own, say) and handling what it read. The program is not
// changed, so a front end and a bare receive loop are measured by the same
// clock in the same way.
//
// Each drain of at least PELINOR_DRAIN_MIN datagrams (default 2) is appended
// as one line "drain DATAGRAMS NANOSECONDS PAGE-FAULTS" (the minor faults of
// the process meanwhile: memory it touched for the first time) to the file
// PELINOR_DRAIN_REPORT
// (nothing without it) when it ends, so the process may be killed afterwards.
#include <dlfcn.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using RecvFrom = ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*);
using RecvMsg = ssize_t (*)(int, msghdr*, int);
using RecvMmsg = int (*)(int, mmsghdr*, unsigned, int, timespec*);
using Poll = int (*)(pollfd*, nfds_t, int);
using PPoll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
using Select = int (*)(int, fd_set*, fd_set*, fd_set*, timeval*);
using EpollWait = int (*)(int, epoll_event*, int, int);
using NanoSleep = int (*)(const timespec*, timespec*);
using ClockNanoSleep = int (*)(clockid_t, int, const timespec*, timespec*);

long long Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// One drain per socket: a netlink socket read elsewhere in the process (say,
// listing the interfaces) must not run into the UDP socket's.
struct Drain {
  bool running = false;
  long long start = 0;
  long long datagrams = 0;
  long long waitedBefore = 0;
  long faultsBefore = 0;
  bool foundEmpty = false;  // a receive since the start found nothing waiting
  long long emptyAt = 0;    // when the latest such receive returned
};
long long waited = 0;  // nanoseconds spent in waiting calls so far
constexpr int kSockets = 1024;
Drain drains[kSockets + 1];  // descriptors beyond the table share the last
int running = 0;             // how many drains are running

Drain& DrainOf(int fd) {
  return drains[fd >= 0 && fd < kSockets ? fd : kSockets];
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

long Faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void Report(long long datagrams, long long nanoseconds, long faults) {
  static const char* path = std::getenv("PELINOR_DRAIN_REPORT");
  static const long long least = [] {
    const char* text = std::getenv("PELINOR_DRAIN_MIN");
    return text != nullptr ? std::atoll(text) : 2LL;
  }();
  if (path == nullptr || datagrams < least) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "drain %lld %lld %ld\n", datagrams, nanoseconds, faults);
    std::fclose(file);
  }
}

void End(Drain& drain, long long at) {
  Report(drain.datagrams, at - drain.start - (waited - drain.waitedBefore),
         Faults() - drain.faultsBefore);
  drain = {};
  --running;
}

// Every drain that has found its socket empty ends where the process waits.
void EndFinishedDrains(long long at) {
  if (running == 0) return;
  for (Drain& drain : drains) {
    if (drain.running && drain.foundEmpty) End(drain, at);
  }
}

// Wraps one receive call that took `taken` datagrams (negative: failed).
template <typename Call>
auto Timed(int fd, Call call) {
  Drain& drain = DrainOf(fd);
  const long long entered = drain.running ? 0 : Now();
  const auto taken = call();
  const int error = errno;
  if (taken > 0) {
    if (!drain.running) {
      drain = {true, entered, 0, waited, Faults(), false, 0};
      ++running;
    }
    drain.datagrams += taken;
  } else if (drain.running && taken < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
    drain.foundEmpty = true;
    drain.emptyAt = Now();
  }
  errno = error;
  return taken;
}

// A process that ends straight after its last drain never waits again.
__attribute__((destructor)) void EndAtExit() {
  for (Drain& drain : drains) {
    if (drain.running && drain.foundEmpty) End(drain, drain.emptyAt);
  }
}

template <typename Call>
auto Waiting(Call call) {
  const long long entered = Now();
  EndFinishedDrains(entered);
  const auto result = call();
  const int error = errno;
  waited += Now() - entered;
  errno = error;
  return result;
}

}  // namespace

extern "C" {

int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto next = Next<Poll>("poll");
  return Waiting([&] { return next(fds, count, timeout); });
}

int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  static const auto next = Next<PPoll>("ppoll");
  return Waiting([&] { return next(fds, count, timeout, mask); });
}

int select(int count, fd_set* read, fd_set* write, fd_set* error, timeval* timeout) {
  static const auto next = Next<Select>("select");
  return Waiting([&] { return next(count, read, write, error, timeout); });
}

int epoll_wait(int fd, epoll_event* events, int count, int timeout) {
  static const auto next = Next<EpollWait>("epoll_wait");
  return Waiting([&] { return next(fd, events, count, timeout); });
}

int nanosleep(const timespec* duration, timespec* left) {
  static const auto next = Next<NanoSleep>("nanosleep");
  return Waiting([&] { return next(duration, left); });
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* until, timespec* left) {
  static const auto next = Next<ClockNanoSleep>("clock_nanosleep");
  return Waiting([&] { return next(clock, flags, until, left); });
}

ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength) {
  static const auto next = Next<RecvFrom>("recvfrom");
  ssize_t result = 0;
  Timed(fd, [&] {
    result = next(fd, buffer, length, flags, from, fromLength);
    return result < 0 ? -1 : 1;
  });
  return result;
}

ssize_t recv(int fd, void* buffer, size_t length, int flags) {
  return recvfrom(fd, buffer, length, flags, nullptr, nullptr);
}

ssize_t recvmsg(int fd, msghdr* message, int flags) {
  static const auto next = Next<RecvMsg>("recvmsg");
  ssize_t result = 0;
  Timed(fd, [&] {
    result = next(fd, message, flags);
    return result < 0 ? -1 : 1;
  });
  return result;
}

int recvmmsg(int fd, mmsghdr* messages, unsigned count, int flags, timespec* timeout) {
  static const auto next = Next<RecvMmsg>("recvmmsg");
  return Timed(fd, [&] { return next(fd, messages, count, flags, timeout); });
}
}
