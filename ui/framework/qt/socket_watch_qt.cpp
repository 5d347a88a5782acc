/*
 * Calls a handler when a socket becomes readable, through a QSocketNotifier that exists from Watch
 * to Stop.
 */
#include <QSocketNotifier>

#include "ui/framework/socket_watch.h"

namespace pelinor {

struct SocketWatch::Impl {
  std::unique_ptr<QSocketNotifier> notifier;
};

SocketWatch::SocketWatch() : impl_(std::make_unique<Impl>()) {}
SocketWatch::~SocketWatch() = default;

void SocketWatch::Watch(std::intptr_t socket, std::function<void()> onReadable) {
  Stop();
  impl_->notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  // The notifier is also the connection's context, so destroying it drops the handler.
  QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(),
                   std::move(onReadable));
}

void SocketWatch::Stop() {
  impl_->notifier.reset();
}

void SocketWatch::Pause() {
  // Keeps the notifier and its handler, so Resume needs no new Watch.
  if (impl_->notifier) impl_->notifier->setEnabled(false);
}

void SocketWatch::Resume() {
  if (impl_->notifier) impl_->notifier->setEnabled(true);
}

}  // namespace pelinor
