#include "ui/framework/dialog_units.h"

namespace pelinor {

namespace {

// MulDiv(value, numerator, denominator): the product divided, rounded half
// away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  const long long q =
      product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(q);
}

}  // namespace

int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units) {
  return MulDiv(x, units.baseX, 4);
}

int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units) {
  return MulDiv(y, units.baseY, 8);
}

}  // namespace pelinor
