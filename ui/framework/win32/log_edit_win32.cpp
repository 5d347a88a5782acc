// The log in a multi-line edit. Within one generation the log only grows at
// its end, so a refresh puts in only the new tail while the control holds
// exactly what the last refresh left there (the edit's modify flag says
// whether the user has typed since); otherwise the whole text goes in again.

#include <windows.h>

#include "ui/framework/log_edit.h"
#include "ui/framework/win32/win32_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

struct CLogEdit::Impl {
  HWND edit = nullptr;
  bool shownValid = false;
  std::uint64_t shownGeneration = 0;
  std::size_t shownLength = 0;
  bool lastAppended = false;
};

namespace {

std::wstring WideFromSingleByte(std::string_view bytes) {
  return Wide(TextFromSingleByte(bytes));
}

}  // namespace

CLogEdit::CLogEdit() : impl_(std::make_unique<Impl>()) {}
CLogEdit::~CLogEdit() = default;

void CLogEdit::Attach(WindowHandle control) {
  impl_->edit = Hwnd(control);
  impl_->shownValid = false;
  // A log is longer than an edit takes by default.
  if (impl_->edit != nullptr) SendMessageW(impl_->edit, EM_SETLIMITTEXT, 0, 0);
}

WindowHandle CLogEdit::Control() const {
  return IsWindow(impl_->edit) ? HandleOf(impl_->edit) : nullptr;
}

void CLogEdit::Show(const std::string& logText, std::uint64_t generation) {
  HWND edit = impl_->edit;
  if (edit == nullptr || !IsWindow(edit)) return;
  Impl& shown = *impl_;
  const bool typedInto = SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0;
  // A "\r\n" split between two refreshes would be two line ends to the edit.
  const bool splitLineEnd = shown.shownLength > 0 && shown.shownLength < logText.size() &&
                            logText[shown.shownLength - 1] == '\r' &&
                            logText[shown.shownLength] == '\n';
  shown.lastAppended = shown.shownValid && !typedInto && generation == shown.shownGeneration &&
                       logText.size() >= shown.shownLength && !splitLineEnd;
  if (shown.lastAppended) {
    if (logText.size() > shown.shownLength) {
      const std::wstring tail =
          WideFromSingleByte(std::string_view(logText).substr(shown.shownLength));
      const auto end = static_cast<LPARAM>(GetWindowTextLengthW(edit));
      SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
      SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tail.c_str()));
    }
  } else {
    SetWindowTextW(edit, WideFromSingleByte(logText).c_str());
  }
  SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
  // From the first line, the caret at the start.
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  shown.shownValid = true;
  shown.shownGeneration = generation;
  shown.shownLength = logText.size();
}

std::string CLogEdit::Text() const {
  HWND edit = impl_->edit;
  if (edit == nullptr || !IsWindow(edit)) return {};
  const int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
  return SingleByteFromText(Utf8(text));
}

bool CLogEdit::LastShowAppended() const {
  return impl_->lastAppended;
}

}  // namespace pelinor
