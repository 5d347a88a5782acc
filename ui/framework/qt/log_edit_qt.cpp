/*
 * Forwards the log edit's calls to a LogView, which does the work on the attached QPlainTextEdit.
 */
#include <QPlainTextEdit>

#include "ui/framework/log_edit.h"
#include "ui/framework/qt/log_view.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor {

struct CLogEdit::Impl {
  WindowHandle control = nullptr;
  LogView view;
};

CLogEdit::CLogEdit() : impl_(std::make_unique<Impl>()) {}
CLogEdit::~CLogEdit() = default;

void CLogEdit::Attach(WindowHandle control) {
  impl_->control = control;
  // A widget of another kind casts to null; the view then ignores Show and returns empty text.
  impl_->view.Attach(qobject_cast<QPlainTextEdit*>(QtWidget(control)));
}

WindowHandle CLogEdit::Control() const {
  // The stored handle does not clear itself when its widget goes.
  return IsWindowAlive(impl_->control) ? impl_->control : nullptr;
}

void CLogEdit::Show(const std::string& logText, std::uint64_t generation) {
  impl_->view.Show(logText, generation);
}

std::string CLogEdit::Text() const {
  return impl_->view.Text();
}

bool CLogEdit::LastShowAppended() const {
  return impl_->view.LastShowAppended();
}

}  // namespace pelinor
