#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/config_form_values.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/arguments/plan_reader.h"
#include "tools/pelinor-cli/output/results.h"

namespace pelinor::cli {

// The change applied to the configuration form as the dialog's user would:
// an address selects manual settings, DHCP selects DHCP, a new MAC fills
// the six MAC texts.
void ApplyChange(const SettingsChange& change, ConfigFormValues& form);

// The record a configure request for this board would carry: what the
// exchange writes back from the form after ApplyChange.
BoardRecord RequestedRecord(const BoardRecord& board, const SettingsChange& change);

// The board already shows everything the request would set, so sending it
// would change nothing (a reset or a new MAC always changes something).
bool AlreadyApplied(const BoardRecord& board, const BoardRecord& requested);

// What a board shows after a search, against the request that was sent;
// with DHCP the address is not compared, and the mask only when it was asked for.
std::vector<std::string> Differences(const BoardRecord& sent, const BoardRecord& now,
                                     bool maskAsked);

// "ip 198.18.0.50 mask 255.255.255.0 gateway 198.18.0.1", "DHCP mask ...",
// with "new MAC ..." and "reset" when asked for.
std::string DescribeRequest(const BoardRecord& requested);
// Only the values the row gives, for a board that was not found.
std::string DescribeChange(const SettingsChange& change);

}  // namespace pelinor::cli
