#pragma once

#include <QFont>
#include <QRect>
#include <string_view>

namespace pelinor {

// Base units of a dialog font: baseX from the average width of the 52 letters
// A-Z a-z, baseY from the font height, as the classic dialog manager measures.
struct DialogBaseUnits {
  int baseX = 0;
  int baseY = 0;
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// The template's face at its point size when installed, else the system
// sans-serif at that size.
QFont DialogFont(std::string_view face, int pointSize);

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);

// x * baseX / 4 and y * baseY / 8 for each of left, top, width and height,
// rounded to the nearest pixel as MulDiv does.
int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units);
QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units);

}  // namespace pelinor
