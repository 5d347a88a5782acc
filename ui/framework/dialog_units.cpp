#include "ui/framework/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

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

QFont DialogFont(std::string_view face, int pointSize) {
  const QString family = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  QFont font;
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    font = QFont(family);
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  font.setPointSize(pointSize);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units) {
  return MulDiv(x, units.baseX, 4);
}

int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units) {
  return MulDiv(y, units.baseY, 8);
}

QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units) {
  return QRect(DialogUnitsToPixelsX(x, units), DialogUnitsToPixelsY(y, units),
               DialogUnitsToPixelsX(width, units), DialogUnitsToPixelsY(height, units));
}

}  // namespace pelinor
