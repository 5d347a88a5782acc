#pragma once

#include <string_view>

#include "ui/framework/dialog_template.h"

namespace pelinor {

// Styles as a resource script lists them after a control's rectangle. A
// namespace of their own keeps their short names out of the way of the
// control ids a table names beside them.
namespace control_style {
enum Style : unsigned {
  kPlain = 0,
  kHidden = 1u << 0,
  kDisabled = 1u << 1,
  kTabStop = 1u << 2,
  kGroup = 1u << 3,
  kDefault = 1u << 4,  // the default push button
  kNumber = 1u << 5,   // digits only from the keyboard
  kMultiLine = 1u << 6,
  kAutoHScroll = 1u << 7,
  kAutoVScroll = 1u << 8,
  kVScroll = 1u << 9,
  kWantReturn = 1u << 10,
  kCenter = 1u << 11,       // labels: centred text
  kRight = 1u << 12,        // labels: right-aligned text
  kCenterImage = 1u << 13,  // labels: one line, centred vertically
  kSorted = 1u << 14,       // drop lists
};

constexpr bool Has(unsigned styles, Style style) {
  return (styles & style) != 0;
}
}  // namespace control_style

// One control of a template as a resource script's line gives it: the kind,
// the id, the text, the rectangle in dialog units, the styles. Needs nothing
// but the standard library, for the build tool that writes the resources.
constexpr ControlTemplate Control(ControlKind kind, int id, std::string_view text, int x, int y,
                                  int width, int height, unsigned styles,
                                  std::string_view accessibleName = {}) {
  using namespace control_style;
  ControlTemplate c{};
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.visible = !Has(styles, kHidden);
  c.disabled = Has(styles, kDisabled);
  c.tabStop = Has(styles, kTabStop);
  c.group = Has(styles, kGroup);
  c.defaultButton = Has(styles, kDefault);
  c.numberOnly = Has(styles, kNumber);
  c.multiLine = Has(styles, kMultiLine);
  c.wantReturn = Has(styles, kWantReturn);
  c.autoHScroll = Has(styles, kAutoHScroll);
  c.autoVScroll = Has(styles, kAutoVScroll);
  c.vScroll = Has(styles, kVScroll);
  c.sorted = Has(styles, kSorted);
  c.align = Has(styles, kCenter)  ? TextAlign::Center
            : Has(styles, kRight) ? TextAlign::Right
                                  : TextAlign::Left;
  c.centerVertically = Has(styles, kCenterImage);
  c.accessibleName = accessibleName;
  return c;
}

// A static picture from the icon resources.
constexpr ControlTemplate Icon(int iconId, int x, int y, int width, int height,
                               std::string_view accessibleName) {
  ControlTemplate c = Control(ControlKind::Icon, kIdStatic, {}, x, y, width, height,
                              control_style::kPlain, accessibleName);
  c.iconId = iconId;
  return c;
}

}  // namespace pelinor
