#include "ui/app/endpoint_intake.h"

#include <QSocketNotifier>

namespace pelinor {

EndpointIntake::EndpointIntake() = default;
EndpointIntake::~EndpointIntake() = default;

void EndpointIntake::Follow(DatagramEndpoint& endpoint) {
  const int descriptor = endpoint.ReadyDescriptor();
  if (descriptor == descriptor_) return;
  notifier_.reset();
  descriptor_ = descriptor;
  if (descriptor < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [&endpoint] { endpoint.Drain(); });
  endpoint.Drain();  // what arrived before the watch began
}

}  // namespace pelinor
