#pragma once

#include <span>
#include <string>

#include "ui/framework/dialog_template.h"

namespace pelinor {

// Templates as the resource script the resource compiler (windres) turns into
// the executable's dialog resources: one DIALOGEX statement per template,
// under the template's id, with every field the template holds. The script
// includes <windows.h> for the style names and reads its texts as UTF-8.
std::string DialogResourceScript(std::span<const DialogTemplate> templates);

}  // namespace pelinor
