#pragma once

#include <span>

namespace pelinor {

class CDialog;

// Click handlers bound per control id, in a small table per dialog class that
// chains to the table of its base class. The most derived table is searched
// first, so a class can take over a click its base handles.
struct ClickHandler {
  int controlId = 0;
  void (*invoke)(CDialog&) = nullptr;
};

struct MessageMap {
  const MessageMap* (*base)() = nullptr;  // null for the root table
  std::span<const ClickHandler> handlers{};
};

namespace message_map_detail {
template <class T>
struct HandlerClass;
template <class C>
struct HandlerClass<void (C::*)()> {
  using type = C;
};
template <auto Handler>
void Invoke(CDialog& dialog) {
  using Class = typename HandlerClass<decltype(Handler)>::type;
  (static_cast<Class&>(dialog).*Handler)();
}
}  // namespace message_map_detail

// An entry binding a click on controlId to a member function of a class
// derived from CDialog, e.g. OnClicked<&CConfigureDlg::OnReset>(1036).
template <auto Handler>
constexpr ClickHandler OnClicked(int controlId) {
  return ClickHandler{controlId, &message_map_detail::Invoke<Handler>};
}

}  // namespace pelinor
