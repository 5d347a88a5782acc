#include "platform/host_interfaces.h"

// clang-format off
#include "platform/win32/winsock.h"
#include <iphlpapi.h>
// clang-format on

#include <memory>

#include "platform/interface_kind.h"
#include "platform/win32/system_library.h"

namespace pelinor {

namespace {

constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// IPHLPAPI.DLL is not one of Windows' known DLLs: imported, it would be
// looked for in the program's folder first.
template <typename Function>
const Result<Function>& IpHelper(const char* name) {
  static const auto call = win32::SystemFunction<Function>(L"iphlpapi.dll", name);
  return call;
}

const Result<decltype(&GetAdaptersAddresses)>& AdaptersCall() {
  return IpHelper<decltype(&GetAdaptersAddresses)>("GetAdaptersAddresses");
}

Failure FailedCall(const char* call, ULONG code) {
  return {win32::ErrorMessage(static_cast<int>(code)), static_cast<int>(code), call};
}

// Every adapter, with its IPv4 and IPv6 addresses.
Result<std::unique_ptr<std::uint8_t[]>> Adapters() {
  using Buffer = Result<std::unique_ptr<std::uint8_t[]>>;
  const auto& getAdaptersAddresses = AdaptersCall();
  if (!getAdaptersAddresses) return Buffer::Fail(getAdaptersAddresses.Why());
  ULONG size = 16 * 1024;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 4 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    auto buffer = std::make_unique<std::uint8_t[]>(size);
    result = (*getAdaptersAddresses)(AF_UNSPEC, kFlags, nullptr,
                                     reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    if (result == ERROR_SUCCESS) return Buffer::Ok(std::move(buffer));
    // No adapter at all is a listing too, of nothing.
    if (result == ERROR_NO_DATA) return Buffer::Ok(nullptr);
  }
  return Buffer::Fail(FailedCall("GetAdaptersAddresses", result));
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

// Windows lists no adapter that is switched off; of the others it says
// whether they work, and a cable pulled out reads as down.
LinkState StateOf(IF_OPER_STATUS status) {
  switch (status) {
    case IfOperStatusUp:
      return LinkState::kUp;
    case IfOperStatusTesting:
    case IfOperStatusUnknown:
      return LinkState::kUnknown;
    default:
      return LinkState::kNoCarrier;
  }
}

HostInterface InterfaceOf(const IP_ADAPTER_ADDRESSES& adapter) {
  HostInterface host;
  host.name = win32::Utf8(adapter.FriendlyName);
  host.description = win32::Utf8(adapter.Description);
  host.index = adapter.IfIndex != 0 ? adapter.IfIndex : adapter.Ipv6IfIndex;
  host.state = StateOf(adapter.OperStatus);
  host.up = adapter.OperStatus == IfOperStatusUp;
  host.loopback = adapter.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
  host.broadcastCapable = BroadcastCapable(adapter);
  host.pointToPoint = adapter.IfType == IF_TYPE_PPP || adapter.IfType == IF_TYPE_TUNNEL;
  const KindReading kind = KindOfWindowsAdapter(adapter.IfType, host.description, host.name);
  host.kind = kind.kind;
  host.kindDetail = kind.detail;
  for (auto* unicast = adapter.FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
    const sockaddr* address = unicast->Address.lpSockaddr;
    if (address == nullptr || address->sa_family != AF_INET) continue;
    InterfaceAddress ipv4;
    ipv4.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    // Windows reports no broadcast address: the directed broadcast is made
    // from the mask.
    ipv4.netMask = NetMaskOfPrefix(unicast->OnLinkPrefixLength);
    host.ipv4.push_back(ipv4);
  }
  return host;
}

}  // namespace

Result<std::vector<HostInterface>> ListHostInterfaces() {
  using Listing = Result<std::vector<HostInterface>>;
  const auto buffer = Adapters();
  if (!buffer) return Listing::Fail(buffer.Why());
  std::vector<HostInterface> found;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer->get());
       adapter != nullptr; adapter = adapter->Next) {
    found.push_back(InterfaceOf(*adapter));
  }
  return Listing::Ok(std::move(found));
}

Result<Route> RouteTo(std::uint32_t destination) {
  const auto& getBestRoute = IpHelper<decltype(&GetBestRoute)>("GetBestRoute");
  if (!getBestRoute) return Result<Route>::Fail(getBestRoute.Why());
  MIB_IPFORWARDROW row{};
  const DWORD result = (*getBestRoute)(htonl(destination), 0, &row);
  if (result != NO_ERROR) return Result<Route>::Fail(FailedCall("GetBestRoute", result));
  Route route;
  route.interfaceIndex = row.dwForwardIfIndex;
  const std::uint32_t nextHop = ntohl(row.dwForwardNextHop);
  route.gateway = nextHop;
  if (const auto listing = ListHostInterfaces()) {
    for (const HostInterface& host : *listing) {
      if (host.index != route.interfaceIndex) continue;
      route.interfaceName = host.name;
      // Windows gives an on-link route this interface's own address as its
      // next hop; that is no gateway.
      for (const InterfaceAddress& address : host.ipv4) {
        if (address.address == nextHop) route.gateway = 0;
      }
    }
  }
  return Result<Route>::Ok(std::move(route));
}

}  // namespace pelinor
