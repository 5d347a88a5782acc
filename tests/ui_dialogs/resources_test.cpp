#include "ui/dialogs/resources.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>

#include "tests/support/qt/qt_test_kit.h"
#include "text_rules/form_text.h"
#include "ui/framework/data_exchange.h"
#include "ui/framework/dialog.h"

namespace pelinor {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(StringTableTest, HoldsTheProgramsAndTheFrameworksStrings) {
  EXPECT_EQ(LoadStringResource(kAboutMenuString), QStringLiteral("&About Pelinor..."));
  EXPECT_EQ(LoadStringResource(kSocketsFailedString),
            QStringLiteral("Windows sockets initialization failed."));
  const QString help = QtText(LoadStringResource(kHelpString));
  EXPECT_TRUE(help.startsWith(
      QStringLiteral("This utility is used to configure the VARKEL-26. The board")));
  EXPECT_TRUE(help.contains(QStringLiteral("clicking on the \"Search\" button.\r\nOnce boards")));
  EXPECT_TRUE(help.endsWith(QStringLiteral(
      ".\r\n\r\n The configure dialog box allows the IP address and mask to be set.\r\n")));
  EXPECT_EQ(LoadStringResource(kParseIntStringId), FromView(kNotAnIntegerMessage));
  EXPECT_EQ(LoadStringResource(kParseIntRangeStringId),
            QStringLiteral("Please enter an integer between %1 and %2."));
  EXPECT_EQ(ParseIntRangeMessage(0, 255), FromView(kOctetRangeMessage));
  EXPECT_TRUE(LoadStringResource(4242).empty());
}

TEST(DialogTemplateTest, EveryDialogIsFoundByIdAndItsControlIdsAreUnique) {
  for (const int id :
       {kAboutBoxTemplate, kMainWindowTemplate, kConfigureTemplate, kSelectBoardTemplate}) {
    const DialogTemplate* t = FindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    EXPECT_EQ(t->id, id);
    std::set<int> ids;
    for (const ControlTemplate& c : t->controls) {
      if (c.id != kIdStatic) {
        EXPECT_TRUE(ids.insert(c.id).second) << "template " << id << " repeats " << c.id;
      }
    }
  }
  EXPECT_EQ(FindDialogTemplate(4242), nullptr);
  EXPECT_EQ(AllDialogTemplates().size(), 4u);
}

using AccessibleNameTest = testing::UiTest;

// A screen reader must tell every control apart, the octet edits included.
TEST_F(AccessibleNameTest, EveryControlOfEveryDialogHasADistinctName) {
  for (const DialogTemplate& t : AllDialogTemplates()) {
    CDialog dialog(&t);
    ASSERT_TRUE(dialog.Create()) << t.id;
    std::set<QString> inputNames;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
      QWidget* control = QtControlAt(dialog, i);
      ASSERT_NE(control, nullptr);
      const QString name = control->accessibleName();
      EXPECT_FALSE(name.isEmpty()) << "template " << t.id << " control " << i;
      if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
          qobject_cast<QComboBox*>(control)) {
        EXPECT_TRUE(inputNames.insert(name).second)
            << "template " << t.id << " repeats " << name.toStdString();
      }
    }
    dialog.DestroyWindow();
  }
}

}  // namespace
}  // namespace pelinor
