#pragma once

#include "exchange/config_form_values.h"
#include "protocol/board_record.h"

namespace pelinor {

// How a board's record fills the configuration form, and how the edited form
// goes back into the record that a configure request carries.

// Addresses as four octets each, manual unless the board uses DHCP, its MAC as
// two-digit hexadecimal texts; reset and MAC change off, defaults ticked.
ConfigFormValues FormFromRecord(const BoardRecord& record);

// The new MAC octet by octet (a text that reads as no hexadecimal number keeps
// that octet), the address 0 when DHCP is chosen, mask, gateway and the reset
// flag. The octets must already be checked to be 0..255.
void RecordFromForm(const ConfigFormValues& form, BoardRecord& record);

}  // namespace pelinor
