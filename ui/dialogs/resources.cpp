// The string table; the dialog templates are in dialog_templates.cpp.
#include "ui/dialogs/resources.h"

#include <string_view>

#include "text_rules/form_text.h"
#include "ui/framework/data_exchange.h"
#include "ui/framework/framework_ids.h"

namespace pelinor {

namespace {

struct StringResource {
  int id;
  std::string_view text;
};

constexpr StringResource kStrings[] = {
#define PELINOR_STRING(id, text) {id, text},
#include "ui/dialogs/string_table.inc"
#undef PELINOR_STRING
};

constexpr std::string_view Find(int id) {
  for (const StringResource& s : kStrings) {
    if (s.id == id) return s.text;
  }
  return {};
}

// The table's ids are the program's names for them, and the framework's two
// messages are the texts the command line shows too.
static_assert(!Find(kAboutMenuString).empty() && !Find(kSocketsFailedString).empty() &&
              !Find(kHelpString).empty());
static_assert(Find(kParseIntStringId) == kNotAnIntegerMessage);
static_assert(Find(kParseIntRangeStringId) == kParseIntRangeFormat);

}  // namespace

std::string LoadStringResource(int id) {
  return std::string(Find(id));
}

}  // namespace pelinor
