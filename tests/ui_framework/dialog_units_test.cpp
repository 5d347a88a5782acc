/*
 * Checks the step from dialog units to pixels at three levels: the rounding on given base units,
 * the base units measured from a font, and the widgets of a created dialog. The dialog test
 * computes its expected rectangles with MeasureDialogBaseUnits and MapDialogRect instead of fixed
 * pixel numbers, since those would change with the installed fonts. It therefore relies on the
 * arithmetic that the other tests pin down.
 */
#include "ui/framework/dialog_units.h"

#include <gtest/gtest.h>

#include "tests/support/qt/qt_test_kit.h"
#include "ui/framework/control_builder.h"
#include "ui/framework/dialog.h"
#include "ui/framework/qt/dialog_font.h"

namespace pelinor {
namespace {

struct UnitCase {
  int units;
  int base;
  int expectedX;  // x * base / 4, rounded
  int expectedY;  // y * base / 8, rounded
};

// Rounding to the nearest pixel, halves away from zero, as MulDiv does.
TEST(DialogUnitsTest, ConvertsWithTheDialogManagersRounding) {
  // 316 at base 7 is 276.5 on the y axis and must give 277; -5 at base 6 is -7.5 on the x axis and
  // must give -8, where rounding halves upwards would give -7.
  const UnitCase cases[] = {
      {0, 6, 0, 0},       {4, 6, 6, 3},    {5, 6, 8, 4},  // 7.5 -> 8, 3.75 -> 4
      {7, 13, 23, 11},                                    // 22.75 -> 23, 11.375 -> 11
      {316, 7, 553, 277}, {-5, 6, -8, -4},
  };
  for (const UnitCase& c : cases) {
    const DialogBaseUnits units{c.base, c.base};
    EXPECT_EQ(DialogUnitsToPixelsX(c.units, units), c.expectedX)
        << c.units << " units, base " << c.base;
    EXPECT_EQ(DialogUnitsToPixelsY(c.units, units), c.expectedY)
        << c.units << " units, base " << c.base;
  }
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheLettersAndHeightOfTheFont) {
  const QFont font = DialogFont("No Such Face Anywhere", 8);
  EXPECT_EQ(font.pointSize(), 8);
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const DialogBaseUnits units = MeasureDialogBaseUnits(font);
  // Dividing the 52 letters' width by 26 keeps twice the average, so adding 1 and halving rounds
  // it: 338 pixels give 13, then 7 for an average of 6.5.
  EXPECT_EQ(units.baseX, (letters / 26 + 1) / 2);
  EXPECT_EQ(units.baseY, metrics.height());
  EXPECT_GT(units.baseX, 2);
}

constexpr ControlTemplate kOneEdit[] = {
    Control(ControlKind::Edit, 7, {}, 85, 50, 30, 15, control_style::kTabStop),
};
constexpr DialogTemplate kOneEditDialog{
    .caption = "Units", .width = 316, .height = 199, .controls = kOneEdit};

using DialogGeometryTest = testing::UiTest;

TEST_F(DialogGeometryTest, ControlAndClientSizeAreTheTemplateRectanglesInPixels) {
  CDialog dialog(&kOneEditDialog);
  ASSERT_TRUE(dialog.Create());
  const DialogBaseUnits units = MeasureDialogBaseUnits(DialogFont("MS Sans Serif", 8));
  EXPECT_EQ(dialog.BaseUnits(), units);
  EXPECT_EQ(QtControl(dialog, 7)->geometry(), MapDialogRect(85, 50, 30, 15, units));
  // QWidget::size() leaves out the window frame, so this compares the client area.
  EXPECT_EQ(QtWindow(dialog)->size(), MapDialogRect(0, 0, 316, 199, units).size());
  dialog.DestroyWindow();
  EXPECT_EQ(QtWindow(dialog), nullptr);
}

}  // namespace
}  // namespace pelinor
