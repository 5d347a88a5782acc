// Preloaded into a receiving process (LD_PRELOAD), it notes when the last
// datagram the process took from an IPv4 UDP socket reached the system: the
// kernel's own arrival stamp of that datagram (SIOCGSTAMPNS, the real-time
// clock), not when the process got round to reading it, so time the process
// spends before it looks at its socket counts too. When the process ends it
// appends "last SECONDS.NANOSECONDS DATAGRAMS" to the file
// PELINOR_LAST_REPLY_REPORT; whoever reaps the process takes the time then,
// on the same clock, and the difference is what the user waited after the
// last reply. The program is not changed, so a front end and a bare receiver
// are measured the same way. Sockets of other kinds (netlink, say) are left
// out.
#include <dlfcn.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using Socket = int (*)(int, int, int);
using RecvFrom = ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*);
using RecvMsg = ssize_t (*)(int, msghdr*, int);
using RecvMmsg = int (*)(int, mmsghdr*, unsigned, int, timespec*);

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

constexpr int kSockets = 1024;
bool udp[kSockets] = {};  // the descriptors of IPv4 UDP sockets made since the start
timespec last{};          // arrival of the last datagram taken from one
long long taken = 0;

bool IsUdp(int fd) {
  return fd >= 0 && fd < kSockets && udp[fd];
}

void Took(int fd, long long count) {
  if (count <= 0 || !IsUdp(fd)) return;
  const int error = errno;
  timespec stamp{};
  if (ioctl(fd, SIOCGSTAMPNS, &stamp) == 0) last = stamp;
  taken += count;
  errno = error;
}

__attribute__((destructor)) void ReportAtExit() {
  const char* path = std::getenv("PELINOR_LAST_REPLY_REPORT");
  if (path == nullptr || taken == 0) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "last %lld.%09ld %lld\n", static_cast<long long>(last.tv_sec), last.tv_nsec,
                 taken);
    std::fclose(file);
  }
}

}  // namespace

extern "C" {

int socket(int domain, int type, int protocol) {
  static const auto next = Next<Socket>("socket");
  const int fd = next(domain, type, protocol);
  if (fd >= 0 && fd < kSockets) {
    udp[fd] = domain == AF_INET && (type & 0xF) == SOCK_DGRAM;
    if (udp[fd]) {
      // The first ask turns the stamps on (and finds none yet).
      const int error = errno;
      timespec stamp{};
      ioctl(fd, SIOCGSTAMPNS, &stamp);
      errno = error;
    }
  }
  return fd;
}

ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* from,
                 socklen_t* fromLength) {
  static const auto next = Next<RecvFrom>("recvfrom");
  const ssize_t result = next(fd, buffer, length, flags, from, fromLength);
  if (result >= 0) Took(fd, 1);
  return result;
}

ssize_t recv(int fd, void* buffer, size_t length, int flags) {
  return recvfrom(fd, buffer, length, flags, nullptr, nullptr);
}

ssize_t recvmsg(int fd, msghdr* message, int flags) {
  static const auto next = Next<RecvMsg>("recvmsg");
  const ssize_t result = next(fd, message, flags);
  if (result >= 0) Took(fd, 1);
  return result;
}

int recvmmsg(int fd, mmsghdr* messages, unsigned count, int flags, timespec* timeout) {
  static const auto next = Next<RecvMmsg>("recvmmsg");
  const int result = next(fd, messages, count, flags, timeout);
  Took(fd, result);
  return result;
}
}
