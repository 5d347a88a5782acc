#pragma once

#include <windows.h>

#include <vector>

#include "ui/framework/dialog_template.h"
#include "ui/framework/native_styles.h"

namespace pelinor {

// The template as the dialog manager reads it: an extended dialog template
// (DLGTEMPLATEEX) in memory, in the template's font, with one extended item
// per control in template order. The buffer's start is DWORD-aligned. The
// executable's dialog resources are the same templates, written by the
// resource compiler (resource_script.h).
std::vector<WORD> BuildNativeTemplate(const DialogTemplate& dialogTemplate);

// The styles' values, from the system headers.
DWORD NativeStyleValue(const std::vector<NativeStyle>& styles);

}  // namespace pelinor
