#include "ui/framework/resource_script.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "ui/framework/native_styles.h"

namespace pelinor {

namespace {

// A resource script's string: "" for a quotation mark, C escapes for the
// rest of what cannot stand as it is; other bytes as they are (UTF-8).
void Quoted(std::string& out, std::string_view text) {
  static constexpr char kOctal[] = "01234567";
  out += '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"') {
      out += "\"\"";
    } else if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += '\\';
      out += kOctal[byte >> 6];
      out += kOctal[(byte >> 3) & 7];
      out += kOctal[byte & 7];
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Joined by "|"; "0" when there are none.
void Styles(std::string& out, const std::vector<NativeStyle>& styles) {
  if (styles.empty()) {
    out += '0';
    return;
  }
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (i > 0) out += " | ";
    out += NativeStyleName(styles[i]);
  }
}

void Numbers(std::string& out, std::initializer_list<int> numbers) {
  bool first = true;
  for (const int n : numbers) {
    if (!first) out += ", ";
    out += std::to_string(n);
    first = false;
  }
}

// CONTROL text, id, class, style, x, y, width, height. The class by its atom,
// as the backend's templates in memory name it. The compiler makes every
// control visible unless told NOT.
void Control(std::string& out, const ControlTemplate& c) {
  out += "  CONTROL ";
  if (c.kind == ControlKind::Icon) {
    out += std::to_string(c.iconId);  // the icon resource, by its id
  } else {
    Quoted(out, c.text);
  }
  out += ", " + std::to_string(c.id) + ", ";
  const NativeClass windowClass = NativeClassOf(c.kind);
  char atom[8];
  std::snprintf(atom, sizeof atom, "0x%04X", NativeClassAtom(windowClass));
  out += atom;
  out += " /* ";
  out += NativeClassName(windowClass);
  out += " */, ";
  Styles(out, ControlStyles(c));
  if (!c.visible) out += " | NOT WS_VISIBLE";
  out += ",\n          ";
  Numbers(out, {c.x, c.y, c.width, c.height});
  out += '\n';
}

void Dialog(std::string& out, const DialogTemplate& t) {
  out += std::to_string(t.id) + " DIALOGEX ";
  Numbers(out, {t.x, t.y, t.width, t.height});
  out += "\nSTYLE ";
  Styles(out, DialogStyles(t.style));
  out += "\nEXSTYLE ";
  Styles(out, DialogExStyles(t.style));
  out += "\nCAPTION ";
  Quoted(out, t.caption);
  out += "\nFONT " + std::to_string(t.fontPointSize) + ", ";
  Quoted(out, t.fontFace);
  out += ", ";
  Numbers(out, {kNativeFontWeight, 0, kNativeFontCharset});  // weight, not italic, charset
  out += "\nBEGIN\n";
  for (const ControlTemplate& c : t.controls) Control(out, c);
  out += "END\n\n";
}

}  // namespace

std::string DialogResourceScript(std::span<const DialogTemplate> templates) {
  std::string out =
      "// Written by the build from the program's dialog templates: edit those, not this.\n"
      "#pragma code_page(65001)\n"
      "#include <windows.h>\n\n";
  for (const DialogTemplate& t : templates) Dialog(out, t);
  return out;
}

}  // namespace pelinor
