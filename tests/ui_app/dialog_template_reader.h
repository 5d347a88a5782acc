#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelinor {

// An extended dialog template (DLGTEMPLATEEX) read back field by field, as a
// resource compiler writes it and as the dialog manager reads it: for tests
// that compare the dialog resources of an executable with the tables.

// A name-or-ordinal field: a class or an item's text (an icon's by its id).
struct TemplateName {
  int ordinal = -1;  // -1: the text
  std::string text;  // UTF-8
  friend bool operator==(const TemplateName&, const TemplateName&) = default;
};

struct TemplateItem {
  std::uint32_t helpId = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int id = 0;
  TemplateName windowClass;
  TemplateName text;
  std::uint16_t creationDataSize = 0;
  friend bool operator==(const TemplateItem&, const TemplateItem&) = default;
};

struct TemplateFont {
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  int charset = 0;
  std::string face;
  friend bool operator==(const TemplateFont&, const TemplateFont&) = default;
};

struct ReadTemplate {
  std::uint32_t helpId = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  TemplateName menu;
  TemplateName windowClass;
  std::string caption;
  TemplateFont font;  // DS_SETFONT is in every template of ours
  std::vector<TemplateItem> items;
};

// Empty when the bytes are not a whole extended template with a font.
std::optional<ReadTemplate> ReadDialogTemplateEx(std::span<const std::uint8_t> bytes);

}  // namespace pelinor
