#include "platform/heap_warmup.h"

namespace pelinor {

// The Windows heap keeps freed blocks for reuse on its own and has no
// thresholds to set; nothing is warmed.
void WarmHeapForBursts() {}

}  // namespace pelinor
