// The firewall readings take what `nft list ruleset` and `iptables -S`
// print: whatever the text, a verdict with its reason, never a crash. And
// a verdict the reading was sure of for every port the system may pick
// holds for each one of them chosen alone: a rule that takes all of them
// takes each, one that takes none takes none.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/firewall_rules.h"

namespace pelinor {
namespace {

constexpr std::size_t kHeader = 3;  // the reader, then a port of the range (two bytes)

void Check(const fuzz::ExactCopy& copy) {
  const auto bytes = copy.Bytes();
  if (bytes.size() < kHeader) return;
  const bool nft = (bytes[0] & 1) == 0;
  const unsigned span = kLinuxEphemeralPorts.high - kLinuxEphemeralPorts.low + 1u;
  const auto port =
      static_cast<std::uint16_t>(kLinuxEphemeralPorts.low + ((bytes[1] << 8) | bytes[2]) % span);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + kHeader,
                              bytes.size() - kHeader);
  const auto judge = nft ? &JudgeNftRuleset : &JudgeIptablesRules;
  const RulesVerdict any = judge(text, kLinuxEphemeralPorts);
  PELINOR_FUZZ_CHECK(!any.reason.empty());
  const RulesVerdict one = judge(text, {port, port});
  PELINOR_FUZZ_CHECK(!one.reason.empty());
  if (any.verdict != ReplyVerdict::kUnknown) PELINOR_FUZZ_CHECK(one.verdict == any.verdict);
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pelinor::Check(pelinor::fuzz::ExactCopy(data, size));
  return 0;
}
