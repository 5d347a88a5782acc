#include "platform/heap_warmup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pelinor {

// Blocks below a megabyte come from the heap rather than fresh mappings, and
// the heap is not trimmed below that. The kernel fills the pages in one
// call, cheaper than a fault each.
void WarmHeapForBursts() {
  static bool warmed = false;
  if (warmed) return;
  warmed = true;
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  constexpr std::size_t kWarm = 3 * kMegabyte / 4;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMegabyte));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMegabyte));
  auto* block = static_cast<char*>(std::malloc(kWarm));
  if (block == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto start = (at + page - 1) & ~(page - 1);
  if (madvise(reinterpret_cast<void*>(start), (at + kWarm - start) & ~(page - 1),
              MADV_POPULATE_WRITE) != 0) {
    std::memset(block, 0, kWarm);
  }
  std::free(block);
}

}  // namespace pelinor
