#pragma once

namespace pelinor {

// Base units of a dialog font: baseX from the average width of the 52 letters
// A-Z a-z, baseY from the font height, as the classic dialog manager measures.
struct DialogBaseUnits {
  int baseX = 0;
  int baseY = 0;
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// x * baseX / 4 and y * baseY / 8, rounded to the nearest pixel as MulDiv does.
int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units);

}  // namespace pelinor
