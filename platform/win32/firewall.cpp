/*
 * Asks the Windows firewall, through its COM interface, whether UDP answers can reach this
 * program, and returns the settings together with a verdict. ReadFirewall finds the program's
 * path, Read fills one WindowsFirewall with the current profiles and the rules that RuleFor keeps,
 * and JudgeWindowsFirewall then weighs what was gathered. A step that fails in Read writes its
 * reason to failure and ends the reading there, yet the verdict is still formed from what is
 * present. Under Wine that verdict is replaced by an unknown one.
 */
#include "platform/firewall.h"

// clang-format off
#include "platform/win32/winsock.h"
#include <objbase.h>
#include <oleauto.h>
#include <netfw.h>
// clang-format on

#include <array>
#include <cstdio>

#include "platform/firewall_rules.h"

namespace pelinor {

namespace {

// NetFwPolicy2, the firewall's own programming interface (FirewallAPI.dll,
// found by its registration).
constexpr CLSID kNetFwPolicy2 = {
    0xE2B3C97F, 0x6AE1, 0x41AC, {0x81, 0x7A, 0xF6, 0xF9, 0x21, 0x66, 0xD7, 0xDD}};

// NET_FW_IP_PROTOCOL_ANY, which these headers lack.
constexpr LONG kAnyProtocol = 256;

constexpr std::array<FirewallProfile, 3> kProfiles = {
    FirewallProfile::kDomain, FirewallProfile::kPrivate, FirewallProfile::kPublic};

// An interface pointer, released with its owner.
template <typename Interface>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  // A copy would release the same reference a second time.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // Hands out the bare address and releases nothing first, so an object takes one pointer in its
  // life; a second fill would leak the first.
  Interface** Out() { return &pointer_; }
  void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

// A string the interface hands over, freed with its owner.
class Text {
 public:
  ~Text() { SysFreeString(text_); }
  BSTR* Out() { return &text_; }
  // A null BSTR counts as an empty string, but std::wstring must not be built from a null pointer.
  std::wstring Wide() const { return text_ != nullptr ? std::wstring(text_) : std::wstring(); }
  std::string Utf8() const { return win32::Utf8(text_); }

 private:
  BSTR text_ = nullptr;
};

// COM on this thread for the reading's length, unless the program had it already.
class Apartment {
 public:
  Apartment() : started_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~Apartment() {
    if (SUCCEEDED(started_)) CoUninitialize();
  }
  // RPC_E_CHANGED_MODE means the thread already runs COM in the other threading mode: COM works,
  // but this call added no count, so the destructor must not take one away. S_FALSE, for COM
  // already started in the same mode, is a success and does need its CoUninitialize.
  bool Usable() const { return SUCCEEDED(started_) || started_ == RPC_E_CHANGED_MODE; }
  HRESULT Code() const { return started_; }

 private:
  HRESULT started_;
};

std::string HresultText(HRESULT code) {
  // Ten characters, as in 0x80070005, and the terminator fit.
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
  return win32::ErrorMessage(static_cast<int>(code)) + " (" + number + ")";
}

// Keeps a setting that could not be read apart from one that is off. VARIANT_TRUE is -1, not 1,
// hence the comparison with VARIANT_FALSE.
std::optional<bool> Flag(HRESULT result, VARIANT_BOOL value) {
  if (FAILED(result)) return std::nullopt;
  return value != VARIANT_FALSE;
}

// GetModuleFileNameW cuts a path that is too long and returns the full buffer size, so only a
// length below the size proves the path whole. Otherwise the buffer doubles, 260 to 520 to 1040
// characters, and the call is repeated. Empty when the call fails.
std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// A rule may name its program through %ProgramFiles% and the like.
std::wstring Expanded(const std::wstring& path) {
  const DWORD size = ExpandEnvironmentStringsW(path.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::wstring expanded(size, L'\0');
  if (ExpandEnvironmentStringsW(path.c_str(), expanded.data(), size) == 0) return path;
  // The size counts the terminating null, which must not stay in the string.
  expanded.resize(size - 1);
  return expanded;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Wine has a stand-in for the interface and no firewall behind it; the
// host's own packet filter decides instead.
std::string WineVersion() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return {};
  using Version = const char*(CDECL*)();
  // Only Wine's ntdll exports this name, so on Windows itself the lookup finds nothing and the
  // result is empty.
  const FARPROC found = GetProcAddress(ntdll, "wine_get_version");
  if (found == nullptr) return {};
  const char* version = reinterpret_cast<Version>(reinterpret_cast<void (*)()>(found))();
  return version != nullptr ? version : "";
}

FirewallProfileState StateOf(INetFwPolicy2& policy, FirewallProfile profile) {
  // The cast holds only while FirewallProfile has the same values as NET_FW_PROFILE_TYPE2; Read
  // also uses them as bits.
  const auto type = static_cast<NET_FW_PROFILE_TYPE2>(profile);
  FirewallProfileState state;
  state.profile = profile;
  VARIANT_BOOL value = VARIANT_FALSE;
  HRESULT result = policy.get_FirewallEnabled(type, &value);
  state.enabled = Flag(result, value);
  result = policy.get_BlockAllInboundTraffic(type, &value);
  state.blockAllInbound = Flag(result, value);
  NET_FW_ACTION action = NET_FW_ACTION_BLOCK;
  // When the call fails the field keeps its initial value, so the blocking default above is never
  // reported as if it had been read.
  if (SUCCEEDED(policy.get_DefaultInboundAction(type, &action))) {
    state.inboundAllowedByDefault = action == NET_FW_ACTION_ALLOW;
  }
  result = policy.get_UnicastResponsesToMulticastBroadcastDisabled(type, &value);
  // Windows states this setting in the negative, so it is turned round: disabled true becomes
  // allowed false.
  if (const auto disabled = Flag(result, value)) state.answersToBroadcastsAllowed = !*disabled;
  return state;
}

// The rule, when it is an inbound one that may let UDP in for this program.
std::optional<FirewallRule> RuleFor(INetFwRule& rule, const std::wstring& program) {
  NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_OUT;
  if (FAILED(rule.get_Direction(&direction)) || direction != NET_FW_RULE_DIR_IN) {
    return std::nullopt;
  }
  LONG protocol = 0;
  if (FAILED(rule.get_Protocol(&protocol)) ||
      (protocol != NET_FW_IP_PROTOCOL_UDP && protocol != kAnyProtocol)) {
    return std::nullopt;
  }
  // A service's rule is that service's alone.
  Text service;
  if (SUCCEEDED(rule.get_ServiceName(service.Out())) && !service.Wide().empty()) {
    return std::nullopt;
  }
  Text application;
  rule.get_ApplicationName(application.Out());
  // A rule that names no program applies to every program and is kept. One that names a program is
  // expanded first, since the path from ThisProgram holds no variables.
  if (!application.Wide().empty() && !SamePath(Expanded(application.Wide()), program)) {
    return std::nullopt;
  }
  FirewallRule found;
  found.application = application.Utf8();
  found.protocol = static_cast<int>(protocol);
  Text name;
  rule.get_Name(name.Out());
  found.name = name.Utf8();
  VARIANT_BOOL enabled = VARIANT_FALSE;
  // Disabled and blocking rules are kept too, for the verdict to weigh. A state that cannot be
  // read counts as disabled, and an action that cannot be read as not allowing.
  found.enabled = SUCCEEDED(rule.get_Enabled(&enabled)) && enabled != VARIANT_FALSE;
  NET_FW_ACTION action = NET_FW_ACTION_BLOCK;
  found.allow = SUCCEEDED(rule.get_Action(&action)) && action == NET_FW_ACTION_ALLOW;
  Text ports;
  rule.get_LocalPorts(ports.Out());
  found.localPorts = ports.Utf8();
  Text remote;
  rule.get_RemoteAddresses(remote.Out());
  found.remoteAddresses = remote.Utf8();
  LONG profiles = 0;
  if (SUCCEEDED(rule.get_Profiles(&profiles)))
    found.profiles = static_cast<std::uint32_t>(profiles);
  return found;
}

// Every rule, through the collection's enumerator; false when it could not be walked.
bool ReadRules(INetFwPolicy2& policy, const std::wstring& program,
               std::vector<FirewallRule>& into) {
  Com<INetFwRules> rules;
  if (FAILED(policy.get_Rules(rules.Out())) || !rules) return false;
  Com<IUnknown> enumerator;
  // The collection hands out its enumerator as a plain IUnknown, so IEnumVARIANT has to be asked
  // for separately.
  if (FAILED(rules->get__NewEnum(enumerator.Out())) || !enumerator) return false;
  Com<IEnumVARIANT> each;
  if (FAILED(enumerator->QueryInterface(IID_IEnumVARIANT, each.OutVoid())) || !each) return false;
  for (;;) {
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Past the last rule Next returns S_FALSE with nothing fetched.
    if (each->Next(1, &item, &fetched) != S_OK || fetched == 0) break;
    if (item.vt == VT_DISPATCH && item.pdispVal != nullptr) {
      Com<INetFwRule> rule;
      // QueryInterface adds a reference of its own, which rule releases at the end of this block;
      // the one held by item is separate.
      if (SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(INetFwRule), rule.OutVoid())) && rule) {
        if (auto found = RuleFor(*rule.operator->(), program)) into.push_back(std::move(*found));
      }
    }
    // Releases the reference that Next gave with the item; an early exit added above this line
    // would leak it.
    VariantClear(&item);
  }
  return true;
}

void Read(WindowsFirewall& firewall, const std::wstring& program) {
  // Declared before policy so that it is destroyed after it: interface pointers must be released
  // before CoUninitialize.
  const Apartment apartment;
  if (!apartment.Usable()) {
    firewall.failure = "COM cannot be started: " + HresultText(apartment.Code());
    return;
  }
  Com<INetFwPolicy2> policy;
  const HRESULT made = CoCreateInstance(kNetFwPolicy2, nullptr, CLSCTX_INPROC_SERVER,
                                        __uuidof(INetFwPolicy2), policy.OutVoid());
  if (FAILED(made) || !policy) {
    firewall.failure = "the firewall's interface cannot be reached: " + HresultText(made);
    return;
  }
  LONG current = 0;
  const HRESULT asked = policy->get_CurrentProfileTypes(&current);
  if (FAILED(asked)) {
    // As when its service is stopped.
    firewall.failure = "the firewall names no current profile: " + HresultText(asked);
    return;
  }
  for (const FirewallProfile profile : kProfiles) {
    // The current profiles come as a bit mask, because a machine can be on several networks at
    // once. With private as 2 and public as 4, a mask of 6 adds two states, in the order of
    // kProfiles.
    if ((static_cast<std::uint32_t>(current) & static_cast<std::uint32_t>(profile)) != 0) {
      firewall.currentProfiles.push_back(StateOf(*policy.operator->(), profile));
    }
  }
  // A failure here does not fail the whole reading: the profiles stay, and rulesRead tells an
  // empty rule list from an unread one.
  firewall.rulesRead = ReadRules(*policy.operator->(), program, firewall.rules);
}

}  // namespace

FirewallReading ReadFirewall(std::optional<std::uint16_t> localPort) {
  WindowsFirewall firewall;
  const std::wstring program = ThisProgram();
  firewall.program = win32::Utf8(program.c_str());
  Read(firewall, program);
  // A known port gives a range of one, so 5000 becomes 5000 to 5000; without one, any port that
  // Windows may pick by itself has to be considered.
  const PortRange answerPorts =
      localPort ? PortRange{*localPort, *localPort} : kWindowsDynamicPorts;
  firewall.verdict = JudgeWindowsFirewall(firewall, answerPorts);
  // Comes after the judging, so that this verdict replaces the one drawn from Wine's answers.
  if (const std::string wine = WineVersion(); !wine.empty()) {
    firewall.limitation = "this runs under Wine " + wine +
                          ", which has no Windows firewall: what its firewall interface answers "
                          "is a stand-in, and the host's own packet filter decides instead";
    firewall.verdict = {ReplyVerdict::kUnknown, firewall.limitation};
  }
  FirewallReading reading;
  reading.windowsFirewall = std::move(firewall);
  return reading;
}

}  // namespace pelinor
