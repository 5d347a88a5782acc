#pragma once

namespace pelinor {

// A burst of replies grows the board table and the log while it is taken
// in. Heap pages filled before the socket is made, and kept by the heap when
// freed, let that growth meet no first-touch faults mid-burst (for about
// 2,000 replies). Once per process; nothing where the heap offers no such
// control (Windows).
void WarmHeapForBursts();

}  // namespace pelinor
