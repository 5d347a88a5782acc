#include "ui/dialogs/endpoint_intake.h"

namespace pelinor {

void EndpointIntake::Follow(DatagramEndpoint& endpoint) {
  const int descriptor = endpoint.ReadyDescriptor();
  if (descriptor == descriptor_) return;
  watch_.Stop();
  descriptor_ = descriptor;
  if (descriptor < 0) return;
  watch_.Watch(descriptor, [&endpoint] { endpoint.Drain(); });
  endpoint.Drain();  // what arrived before the watch began
}

}  // namespace pelinor
