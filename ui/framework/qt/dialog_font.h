#pragma once

#include <QFont>
#include <QRect>
#include <string_view>

#include "ui/framework/dialog_units.h"

namespace pelinor {

// The template's face at its point size when installed, else the system
// sans-serif at that size.
QFont DialogFont(std::string_view face, int pointSize);

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);

// Each of left, top, width and height converted as DialogUnitsToPixelsX/Y do.
QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units);

}  // namespace pelinor
