#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "protocol/board_record.h"

namespace pelinor::cli {

// "a, b, c" for up to `most` names, then " (and N more)".
std::string FirstNames(const std::vector<std::string>& names, std::size_t most = 10);

// The distinct MACs of a table in the order they first answered.
std::vector<std::string> AnsweredMacs(const std::vector<BoardRecord>& table);

}  // namespace pelinor::cli
