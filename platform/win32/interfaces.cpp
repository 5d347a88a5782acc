/*
 * Lists the host's IPv4 addresses and its adapters' names through GetAdaptersAddresses, which is
 * looked up at run time. Both listings walk a linked list that lies inside the buffer from
 * Adapters, so the buffer must outlive the walk. They return an empty list on failure;
 * CanListInterfaces gives the reason when the function itself was not found.
 */
#include "platform/interfaces.h"

// clang-format off
#include "platform/win32/winsock.h"
#include <iphlpapi.h>
// clang-format on

#include <memory>

#include "platform/win32/system_library.h"

namespace pelinor {

namespace {

constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// IPHLPAPI.DLL is not one of Windows' known DLLs: imported, it would be
// looked for in the program's folder first.
const Result<decltype(&GetAdaptersAddresses)>& AdaptersCall() {
  // Looked up once, on first use; a failure is kept as well and not tried again.
  static const auto call = win32::SystemFunction<decltype(&GetAdaptersAddresses)>(
      L"iphlpapi.dll", "GetAdaptersAddresses");
  return call;
}

// The adapters with their IPv4 addresses; empty when the system refuses.
std::unique_ptr<std::uint8_t[]> Adapters(ULONG family) {
  const auto& getAdaptersAddresses = AdaptersCall();
  if (!getAdaptersAddresses) return nullptr;
  ULONG size = 16 * 1024;
  // On ERROR_BUFFER_OVERFLOW the call writes the size it needs into size, and the next round
  // allocates that much. The list can grow between two calls, hence more than two tries, with a
  // limit.
  for (int attempt = 0; attempt < 4; ++attempt) {
    auto buffer = std::make_unique<std::uint8_t[]>(size);
    const ULONG result = (*getAdaptersAddresses)(
        family, kFlags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    if (result == ERROR_SUCCESS) return buffer;
    if (result != ERROR_BUFFER_OVERFLOW) return nullptr;
  }
  return nullptr;
}

// In host byte order, like the addresses below. A prefix of 24 gives 1 << 8 = 256, less one 255,
// inverted 0xFFFFFF00. Zero is handled apart because shifting a 32-bit value by 32 is undefined.
std::uint32_t MaskOf(unsigned prefixLength) {
  if (prefixLength == 0) return 0;
  if (prefixLength >= 32) return 0xFFFFFFFFu;
  return ~((std::uint32_t{1} << (32 - prefixLength)) - 1);
}

// Point-to-point and tunnel links have no broadcast.
bool BroadcastCapable(const IP_ADAPTER_ADDRESSES& adapter) {
  switch (adapter.IfType) {
    case IF_TYPE_SOFTWARE_LOOPBACK:
    case IF_TYPE_PPP:
    case IF_TYPE_TUNNEL:
      return false;
    default:
      return true;
  }
}

}  // namespace

Status CanListInterfaces() {
  const auto& call = AdaptersCall();
  return call ? Done() : Status::Fail(call.Why());
}

std::vector<Ipv4Interface> ListIpv4Interfaces() {
  std::vector<Ipv4Interface> found;
  const auto buffer = Adapters(AF_INET);
  if (!buffer) return found;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.get());
       adapter != nullptr; adapter = adapter->Next) {
    // One entry for each address: an adapter with two IPv4 addresses appears twice under the same
    // name, and one with none not at all.
    for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
         unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != AF_INET) continue;
      Ipv4Interface link;
      link.name = win32::Utf8(adapter->FriendlyName);
      link.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
      link.netMask = MaskOf(unicast->OnLinkPrefixLength);
      link.up = adapter->OperStatus == IfOperStatusUp;
      link.loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
      link.broadcastCapable = BroadcastCapable(*adapter);
      found.push_back(std::move(link));
    }
  }
  return found;
}

std::vector<std::string> ListInterfaceNames() {
  std::vector<std::string> names;
  // Both address families, so that an adapter with only IPv6 is named too.
  const auto buffer = Adapters(AF_UNSPEC);
  if (!buffer) return names;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.get());
       adapter != nullptr; adapter = adapter->Next) {
    names.push_back(win32::Utf8(adapter->FriendlyName));
  }
  return names;
}

}  // namespace pelinor
