// The dialog resources of pelinor.exe, read back from the file as the dialog
// manager reads them, against the templates of ui/dialogs that the build
// writes them from: every field a resource can hold, so that a table and its
// resource cannot drift apart unseen. Styles and classes are compared with
// what the framework builds in memory from the same table, so the resource
// makes the very window the in-memory template made.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui_app/dialog_template_reader.h"
#include "tests/ui_app/exe_file.h"
#include "ui/dialogs/resources.h"
#include "ui/framework/native_styles.h"
#include "ui/framework/win32/dialog_template_win32.h"

namespace pelinor {
namespace {

std::string Hex(std::uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const TemplateName& name) {
  if (name.ordinal >= 0) return out << '#' << name.ordinal;
  return out << '"' << name.text << '"';
}

// One line per item, so that a difference names the field.
std::string Describe(const TemplateItem& item) {
  std::ostringstream out;
  out << "id " << item.id << " class " << item.windowClass << " text " << item.text << " at "
      << item.x << "," << item.y << " size " << item.width << "x" << item.height << " style "
      << Hex(item.style) << " exstyle " << Hex(item.exStyle) << " help " << item.helpId << " data "
      << item.creationDataSize;
  return out.str();
}

TemplateItem Expected(const ControlTemplate& c) {
  TemplateItem item;
  item.style = NativeStyleValue(ControlStyles(c));
  item.x = c.x;
  item.y = c.y;
  item.width = c.width;
  item.height = c.height;
  item.id = c.id;
  item.windowClass = {NativeClassAtom(NativeClassOf(c.kind)), {}};
  item.text = c.kind == ControlKind::Icon ? TemplateName{c.iconId, {}}
                                          : TemplateName{-1, std::string(c.text)};
  return item;
}

using DialogResourcesTest = PelinorExeTest;

TEST_F(DialogResourcesTest, TheFileHoldsTheFourDialogsAndNoOther) {
  std::vector<ULONG_PTR> expected;
  for (const DialogTemplate& t : AllDialogTemplates()) expected.push_back(t.id);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, (std::vector<ULONG_PTR>{kAboutBoxTemplate, kMainWindowTemplate,
                                              kConfigureTemplate, kSelectBoardTemplate}));
  std::vector<ULONG_PTR> held = exe_.ResourceIds(RT_DIALOG);
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, expected);
}

TEST_F(DialogResourcesTest, EachResourceHoldsItsTemplateFieldByField) {
  for (const DialogTemplate& t : AllDialogTemplates()) {
    SCOPED_TRACE("dialog " + std::to_string(t.id));
    const std::optional<ReadTemplate> read =
        ReadDialogTemplateEx(exe_.Resource(RT_DIALOG, MAKEINTRESOURCEW(t.id)));
    ASSERT_TRUE(read.has_value()) << "no extended dialog template";

    EXPECT_EQ(read->caption, t.caption);
    EXPECT_EQ(read->x, t.x);
    EXPECT_EQ(read->y, t.y);
    EXPECT_EQ(read->width, t.width);
    EXPECT_EQ(read->height, t.height);
    EXPECT_EQ(read->font, (TemplateFont{t.fontPointSize, FW_NORMAL, false, DEFAULT_CHARSET,
                                        std::string(t.fontFace)}));
    EXPECT_EQ(Hex(read->style), Hex(NativeStyleValue(DialogStyles(t.style))));
    EXPECT_EQ(Hex(read->exStyle), Hex(NativeStyleValue(DialogExStyles(t.style))));
    EXPECT_EQ(read->helpId, 0u);
    EXPECT_EQ(read->menu, TemplateName{});
    EXPECT_EQ(read->windowClass, TemplateName{});

    ASSERT_EQ(read->items.size(), t.controls.size());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
      EXPECT_EQ(Describe(read->items[i]), Describe(Expected(t.controls[i]))) << "control " << i;
    }
  }
}

}  // namespace
}  // namespace pelinor
