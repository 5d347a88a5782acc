/*
 * Gives the firewall enums their fixed words and folds several verdicts into one, without reading
 * the system or keeping state. In each name function the last case breaks out to the final return,
 * so a value outside the enum gets that same word.
 */
#include "platform/firewall.h"
#include "platform/firewall_rules.h"

namespace pelinor {

const char* ReplyVerdictName(ReplyVerdict verdict) {
  switch (verdict) {
    case ReplyVerdict::kLetThrough:
      return "let-through";
    case ReplyVerdict::kDropped:
      return "dropped";
    case ReplyVerdict::kUnknown:
      break;
  }
  return "unknown";
}

const char* RulesAccessName(RulesAccess access) {
  switch (access) {
    case RulesAccess::kRead:
      return "read";
    case RulesAccess::kNeedsPrivileges:
      return "needs-privileges";
    case RulesAccess::kNotInstalled:
      return "not-installed";
    case RulesAccess::kNotLoaded:
      return "not-loaded";
    case RulesAccess::kFailed:
      break;
  }
  return "failed";
}

const char* FirewallProfileName(FirewallProfile profile) {
  switch (profile) {
    case FirewallProfile::kDomain:
      return "Domain";
    case FirewallProfile::kPrivate:
      return "Private";
    case FirewallProfile::kPublic:
      break;
  }
  return "Public";
}

// The strict comparison keeps the earliest of equal ranks, and with it that entry's reason:
// let-through, unknown A, unknown B gives unknown A. An empty list gives unknown, so that having
// read nothing never passes for let-through.
RulesVerdict WorstVerdict(const std::vector<RulesVerdict>& verdicts) {
  const RulesVerdict* worst = nullptr;
  const auto rank = [](ReplyVerdict verdict) {
    return verdict == ReplyVerdict::kDropped ? 2 : verdict == ReplyVerdict::kUnknown ? 1 : 0;
  };
  for (const RulesVerdict& verdict : verdicts) {
    if (worst == nullptr || rank(verdict.verdict) > rank(worst->verdict)) worst = &verdict;
  }
  return worst != nullptr ? *worst : RulesVerdict{ReplyVerdict::kUnknown, "nothing was read"};
}

}  // namespace pelinor
