#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/handles.h"

namespace pelinor {

// A multi-line edit that shows a growing log of single-byte text with "\r\n"
// line ends, bound to its control by DDX_Control. Each Show leaves the
// control holding the whole log as plain text, from its first line, with the
// caret at the start; how cheaply it gets there (putting in only the new
// tail) is the backend's business.
class CLogEdit {
 public:
  CLogEdit();
  ~CLogEdit();
  CLogEdit(const CLogEdit&) = delete;
  CLogEdit& operator=(const CLogEdit&) = delete;

  // The control of the window that exists now; a new window brings a new one.
  void Attach(WindowHandle control);
  WindowHandle Control() const;

  // generation: the log's generation, which changes whenever the log is
  // emptied (so the control cannot be just appended to).
  void Show(const std::string& logText, std::uint64_t generation);
  // The control's whole text, with the line ends as the log holds them;
  // empty without a control.
  std::string Text() const;
  // How the last Show went, for tests and measurements.
  bool LastShowAppended() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelinor
