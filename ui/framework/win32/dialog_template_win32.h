#pragma once

#include <windows.h>

#include <vector>

#include "ui/framework/dialog_template.h"

namespace pelinor {

// The template as the dialog manager reads it: an extended dialog template
// (DLGTEMPLATEEX) in memory, in the template's font, with one extended item
// per control in template order. The buffer's start is DWORD-aligned.
std::vector<WORD> BuildNativeTemplate(const DialogTemplate& dialogTemplate);

// The window and control styles the template's flags stand for.
DWORD NativeDialogStyle(const WindowStyle& style);
DWORD NativeDialogExStyle(const WindowStyle& style);
DWORD NativeControlStyle(const ControlTemplate& control);
DWORD NativeControlExStyle(const ControlTemplate& control);

}  // namespace pelinor
