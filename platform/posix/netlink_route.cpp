#include "platform/posix/netlink_route.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/posix/failed_call.h"

namespace pelinor::posix {

namespace {

// One reply of the kernel may be as large as a page or two; this holds the
// largest it sends.
constexpr std::size_t kReceiveBytes = 64 * 1024;
// A dump the kernel had to restart (the table changed meanwhile) is asked again.
constexpr int kDumpAttempts = 3;

// A routing socket, closed with its owner.
class RouteSocket {
 public:
  ~RouteSocket() {
    if (fd_ >= 0) close(fd_);
  }
  Status Open() {
    fd_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) return Status::Fail(FailedCall("socket(AF_NETLINK)", errno));
    return Done();
  }
  Status Send(const void* request, std::size_t size) {
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const ssize_t sent =
        sendto(fd_, request, size, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    if (sent < 0) return Status::Fail(FailedCall("sendto(AF_NETLINK)", errno));
    return Done();
  }
  Result<std::size_t> Receive(std::vector<std::uint8_t>& buffer) {
    for (;;) {
      iovec part{buffer.data(), buffer.size()};
      msghdr message{};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      const ssize_t got = recvmsg(fd_, &message, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Result<std::size_t>::Fail(FailedCall("recvmsg(AF_NETLINK)", errno));
      if ((message.msg_flags & MSG_TRUNC) != 0) {
        return Result<std::size_t>::Fail(FailedCall("recvmsg(AF_NETLINK)", EMSGSIZE));
      }
      return Result<std::size_t>::Ok(static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_ = -1;
};

// What a message handler says of the exchange.
enum class Next { kMore, kDone, kRestart };

// Sends request and hands every message of the answer to take, until the
// kernel says it is done (a dump) or one message came (a single answer).
Status Exchange(const char* what, const nlmsghdr& request,
                const std::function<void(const nlmsghdr&)>& take, bool dump) {
  for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
    RouteSocket route;
    if (Status opened = route.Open(); !opened) return opened;
    if (Status sent = route.Send(&request, request.nlmsg_len); !sent) return sent;
    std::vector<std::uint8_t> buffer(kReceiveBytes);
    Next next = Next::kMore;
    while (next == Next::kMore) {
      const Result<std::size_t> got = route.Receive(buffer);
      if (!got) return Status::Fail(got.Why());
      int left = static_cast<int>(*got);
      for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
           next == Next::kMore && NLMSG_OK(header, left); header = NLMSG_NEXT(header, left)) {
        if (header->nlmsg_seq != request.nlmsg_seq) continue;
        if (header->nlmsg_type == NLMSG_DONE) {
          next = Next::kDone;
        } else if (header->nlmsg_type == NLMSG_ERROR) {
          const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(header));
          if (error->error != 0) return Status::Fail(FailedCall(what, -error->error));
          next = Next::kDone;
        } else if ((header->nlmsg_flags & NLM_F_DUMP_INTR) != 0) {
          next = Next::kRestart;
        } else {
          take(*header);
          if (!dump) next = Next::kDone;
        }
      }
    }
    if (next == Next::kDone) return Done();
  }
  return Status::Fail(FailedCall(what, EAGAIN));
}

// The attributes after a message's fixed part, by type.
template <typename Fixed>
std::vector<const rtattr*> Attributes(const nlmsghdr& header, unsigned maxType) {
  std::vector<const rtattr*> found(maxType + 1, nullptr);
  if (header.nlmsg_len < NLMSG_LENGTH(sizeof(Fixed))) return found;
  int left = static_cast<int>(header.nlmsg_len - NLMSG_LENGTH(sizeof(Fixed)));
  auto* attribute = reinterpret_cast<const rtattr*>(
      static_cast<const std::uint8_t*>(NLMSG_DATA(&header)) + NLMSG_ALIGN(sizeof(Fixed)));
  for (; RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
    if (attribute->rta_type <= maxType) found[attribute->rta_type] = attribute;
  }
  return found;
}

std::size_t PayloadSize(const rtattr* attribute) {
  return RTA_PAYLOAD(attribute);
}

std::string TextOf(const rtattr* attribute) {
  if (attribute == nullptr) return {};
  const char* text = static_cast<const char*>(RTA_DATA(attribute));
  return std::string(text, strnlen(text, PayloadSize(attribute)));
}

std::optional<std::uint32_t> Ipv4Of(const rtattr* attribute) {
  if (attribute == nullptr || PayloadSize(attribute) != sizeof(in_addr)) return std::nullopt;
  in_addr address;
  std::memcpy(&address, RTA_DATA(attribute), sizeof address);
  return ntohl(address.s_addr);
}

std::optional<std::uint32_t> NumberOf(const rtattr* attribute) {
  if (attribute == nullptr || PayloadSize(attribute) < sizeof(std::uint32_t)) return std::nullopt;
  std::uint32_t value;
  std::memcpy(&value, RTA_DATA(attribute), sizeof value);
  return value;
}

// IFLA_INFO_KIND inside IFLA_LINKINFO.
std::string LinkKind(const rtattr* linkInfo) {
  if (linkInfo == nullptr) return {};
  int left = static_cast<int>(PayloadSize(linkInfo));
  for (auto* nested = static_cast<const rtattr*>(RTA_DATA(linkInfo)); RTA_OK(nested, left);
       nested = RTA_NEXT(nested, left)) {
    if (nested->rta_type == IFLA_INFO_KIND) return TextOf(nested);
  }
  return {};
}

NetlinkLink LinkOf(const nlmsghdr& header) {
  const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&header));
  const auto attributes = Attributes<ifinfomsg>(header, IFLA_MAX);
  NetlinkLink link;
  link.index = static_cast<std::uint32_t>(info->ifi_index);
  link.hardwareType = info->ifi_type;
  link.flags = info->ifi_flags;
  link.name = TextOf(attributes[IFLA_IFNAME]);
  link.kind = LinkKind(attributes[IFLA_LINKINFO]);
  if (const rtattr* hardware = attributes[IFLA_ADDRESS]; hardware != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(RTA_DATA(hardware));
    link.hardwareAddress.assign(bytes, bytes + PayloadSize(hardware));
  }
  return link;
}

std::optional<NetlinkAddress> AddressOf(const nlmsghdr& header) {
  const auto* info = static_cast<const ifaddrmsg*>(NLMSG_DATA(&header));
  if (info->ifa_family != AF_INET) return std::nullopt;
  const auto attributes = Attributes<ifaddrmsg>(header, IFA_MAX);
  // IFA_LOCAL is this host's address; IFA_ADDRESS is the peer's on a
  // point-to-point link, and the same as IFA_LOCAL elsewhere.
  const auto local =
      Ipv4Of(attributes[IFA_LOCAL] != nullptr ? attributes[IFA_LOCAL] : attributes[IFA_ADDRESS]);
  if (!local) return std::nullopt;
  NetlinkAddress address;
  address.index = info->ifa_index;
  address.prefixLength = info->ifa_prefixlen;
  address.local = *local;
  address.broadcast = Ipv4Of(attributes[IFA_BROADCAST]);
  address.label = TextOf(attributes[IFA_LABEL]);
  return address;
}

template <typename Fixed>
struct Request {
  nlmsghdr header{};
  Fixed fixed{};
  // Room for the attributes of a route question.
  alignas(NLMSG_ALIGNTO) std::uint8_t attributes[RTA_SPACE(sizeof(in_addr))]{};
};

template <typename Fixed>
Request<Fixed> DumpRequest(std::uint16_t type) {
  Request<Fixed> request;
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Fixed));
  request.header.nlmsg_type = type;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  return request;
}

}  // namespace

Result<std::vector<NetlinkLink>> DumpLinks() {
  using Links = Result<std::vector<NetlinkLink>>;
  auto request = DumpRequest<ifinfomsg>(RTM_GETLINK);
  request.fixed.ifi_family = AF_UNSPEC;
  std::vector<NetlinkLink> links;
  const Status done = Exchange(
      "RTM_GETLINK", request.header,
      [&](const nlmsghdr& header) {
        if (header.nlmsg_type == RTM_NEWLINK) links.push_back(LinkOf(header));
      },
      true);
  if (!done) return Links::Fail(done.Why());
  return Links::Ok(std::move(links));
}

Result<std::vector<NetlinkAddress>> DumpIpv4Addresses() {
  using Addresses = Result<std::vector<NetlinkAddress>>;
  auto request = DumpRequest<ifaddrmsg>(RTM_GETADDR);
  request.fixed.ifa_family = AF_INET;
  std::vector<NetlinkAddress> addresses;
  const Status done = Exchange(
      "RTM_GETADDR", request.header,
      [&](const nlmsghdr& header) {
        if (header.nlmsg_type != RTM_NEWADDR) return;
        if (auto address = AddressOf(header)) addresses.push_back(std::move(*address));
      },
      true);
  if (!done) return Addresses::Fail(done.Why());
  return Addresses::Ok(std::move(addresses));
}

Result<NetlinkRoute> GetIpv4Route(std::uint32_t destination) {
  Request<rtmsg> request;
  request.header.nlmsg_type = RTM_GETROUTE;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.header.nlmsg_seq = 1;
  request.fixed.rtm_family = AF_INET;
  request.fixed.rtm_dst_len = 32;
  auto* attribute = reinterpret_cast<rtattr*>(request.attributes);
  attribute->rta_type = RTA_DST;
  attribute->rta_len = RTA_LENGTH(sizeof(in_addr));
  const in_addr wire{htonl(destination)};
  std::memcpy(RTA_DATA(attribute), &wire, sizeof wire);
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg)) + RTA_SPACE(sizeof(in_addr));

  std::optional<NetlinkRoute> found;
  const Status done = Exchange(
      "RTM_GETROUTE", request.header,
      [&](const nlmsghdr& header) {
        if (header.nlmsg_type != RTM_NEWROUTE) return;
        const auto attributes = Attributes<rtmsg>(header, RTA_MAX);
        NetlinkRoute route;
        route.outputIndex = NumberOf(attributes[RTA_OIF]).value_or(0);
        route.source = Ipv4Of(attributes[RTA_PREFSRC]).value_or(0);
        route.gateway = Ipv4Of(attributes[RTA_GATEWAY]).value_or(0);
        found = route;
      },
      false);
  if (!done) return Result<NetlinkRoute>::Fail(done.Why());
  if (!found) return Result<NetlinkRoute>::Fail(FailedCall("RTM_GETROUTE", ENETUNREACH));
  return Result<NetlinkRoute>::Ok(*found);
}

}  // namespace pelinor::posix
