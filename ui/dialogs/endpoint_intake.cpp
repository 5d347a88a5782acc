/*
 * Moves waiting datagrams into the endpoint's queue, from the socket watch or directly from Follow
 * when the descriptor is new or the watch is paused.
 */
#include "ui/dialogs/endpoint_intake.h"

namespace pelinor {

void EndpointIntake::Follow(DatagramEndpoint& endpoint) {
  const int descriptor = endpoint.ReadyDescriptor();
  if (descriptor == descriptor_) {
    if (paused_) Take(endpoint);
    return;
  }
  watch_.Stop();
  paused_ = false;
  descriptor_ = descriptor;
  if (descriptor < 0) return;
  watch_.Watch(descriptor, [this, &endpoint] { Take(endpoint); });
  Take(endpoint);  // what arrived before the watch began
}

void EndpointIntake::Take(DatagramEndpoint& endpoint) {
  const bool full = !endpoint.Drain();
  // Only a change between full and not full touches the watch.
  if (full == paused_) return;
  paused_ = full;
  if (full) {
    watch_.Pause();
  } else {
    watch_.Resume();
  }
}

}  // namespace pelinor
