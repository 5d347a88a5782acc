/*
 * Chooses the dialog's font and derives from it the pixel size of the dialog units, with which
 * MapDialogRect scales template rectangles. The units must be measured from the font the window
 * really uses, or the rectangles would not fit their texts.
 */
#include "ui/framework/qt/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

namespace pelinor {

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
  // Mean width of the 52 letters, rounded to the nearest pixel: 390 pixels in all give 390 / 26 =
  // 15, then (15 + 1) / 2 = 8 for a mean of 7.5.
  return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units) {
  return QRect(DialogUnitsToPixelsX(x, units), DialogUnitsToPixelsY(y, units),
               DialogUnitsToPixelsX(width, units), DialogUnitsToPixelsY(height, units));
}

}  // namespace pelinor
