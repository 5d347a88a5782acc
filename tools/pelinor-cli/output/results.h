#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/arguments/plan_reader.h"

namespace pelinor::cli {

// What the commands report, as the printer writes it: an apply row's
// outcome and a watch event.

// "01 00 90 e2 ..." for the bytes of a request.
std::string HexBytes(const std::array<std::uint8_t, kConfigureRequestSize>& bytes);

enum class ApplyOutcome {
  Configured,
  Unchanged,
  WouldSend,  // --dry-run
  BadMac,
  NoAnswer,
  NotFound,
  Refused,  // the MAC is ambiguous, or the sender named is not among its answers
  VerifyFailed,
  NotSent,  // interrupted before its request went out
};

const char* OutcomeText(ApplyOutcome outcome);
bool Succeeded(ApplyOutcome outcome);

struct ApplyResult {
  const PlanRow* row = nullptr;
  ApplyOutcome outcome = ApplyOutcome::NotFound;
  std::string asked;   // the settings, as far as they are known
  std::string detail;  // why it failed, or what was seen
  std::optional<std::array<std::uint8_t, kConfigureRequestSize>> request;  // --dry-run
};

struct FieldChange {
  std::string field;  // "ip", "mask", "gateway", "dhcp", "description"
  std::string before, after;
};

struct WatchEvent {
  enum class Kind { Appeared, Changed, Gone };
  Kind kind = Kind::Appeared;
  BoardRecord board;                 // as last seen
  std::vector<FieldChange> changes;  // Changed only
  int missed = 0;                    // Gone only: searches without an answer
};

}  // namespace pelinor::cli
