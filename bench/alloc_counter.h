#pragma once

#include <cstddef>

namespace pelinor::bench {

// How many times operator new has run in this process so far. Linking
// alloc_counter.cpp replaces the global operator new and delete to count.
std::size_t Allocations();

}  // namespace pelinor::bench
