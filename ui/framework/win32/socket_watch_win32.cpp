// A message-only window that Windows Sockets tells about waiting datagrams
// (WSAAsyncSelect): every message loop of the thread, the modal ones
// included, dispatches its messages.

#include <windows.h>
#include <winsock2.h>

#include "ui/framework/socket_watch.h"
#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

constexpr UINT kReadableMessage = WM_APP + 1;
constexpr wchar_t kWatchClass[] = L"PelinorSocketWatch";

}  // namespace

struct SocketWatch::Impl {
  HWND window = nullptr;
  SOCKET socket = INVALID_SOCKET;
  std::function<void()> onReadable;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kReadableMessage) {
      auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (self != nullptr && WSAGETSELECTEVENT(lParam) == FD_READ && self->onReadable)
        self->onReadable();
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  bool MakeWindow() {
    if (window != nullptr) return true;
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = &Impl::WindowProc;
      windowClass.hInstance = ModuleInstance();
      windowClass.lpszClassName = kWatchClass;
      return RegisterClassW(&windowClass);
    }();
    if (registered == 0) return false;
    window = CreateWindowExW(0, kWatchClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ModuleInstance(), nullptr);
    if (window == nullptr) return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
  }
};

SocketWatch::SocketWatch() : impl_(std::make_unique<Impl>()) {}

SocketWatch::~SocketWatch() {
  Stop();
  if (impl_->window != nullptr) DestroyWindow(impl_->window);
}

void SocketWatch::Watch(std::intptr_t socket, std::function<void()> onReadable) {
  Stop();
  if (!impl_->MakeWindow()) return;
  impl_->socket = static_cast<SOCKET>(socket);
  impl_->onReadable = std::move(onReadable);
  Resume();
}

// Cancelled, the socket stays non-blocking; a notice already posted may still
// come and is harmless.
void SocketWatch::Pause() {
  if (impl_->socket != INVALID_SOCKET && impl_->window != nullptr)
    WSAAsyncSelect(impl_->socket, impl_->window, 0, 0);
}

// Asked again, the system posts FD_READ at once when a datagram is waiting.
void SocketWatch::Resume() {
  if (impl_->socket != INVALID_SOCKET && impl_->window != nullptr)
    WSAAsyncSelect(impl_->socket, impl_->window, kReadableMessage, FD_READ);
}

void SocketWatch::Stop() {
  Pause();
  impl_->socket = INVALID_SOCKET;
  impl_->onReadable = nullptr;
  // A notice already posted for the old socket finds no callback.
}

}  // namespace pelinor
