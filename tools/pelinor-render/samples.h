#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/config_form_values.h"
#include "protocol/board_record.h"

namespace pelinor {

// The boards that the pictures show, found in this order.
BoardRecord SampleBoard(std::size_t index);
// The configuration form as the first sample board fills it.
ConfigFormValues SampleForm();
// The selection dialog's entries of the pictures.
std::vector<std::string> SampleEntries();

}  // namespace pelinor
