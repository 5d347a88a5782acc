/*
 * Serialises a dialog description into a flat run of 16-bit words, in the field order the dialog
 * manager parses. BuildNativeTemplate writes the header through TemplateWriter and then the
 * controls, so the order of its calls is the format itself. Lists of styles become bit masks on
 * the way, through NativeStyleValue.
 */
#include "ui/framework/win32/dialog_template_win32.h"

#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

class TemplateWriter {
 public:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  // Keeps the low 16 bits, so a negative coordinate survives: -1 is stored as 0xFFFF.
  void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
  void Text(std::string_view utf8) {
    for (const wchar_t ch : Wide(utf8)) Word(static_cast<WORD>(ch));
    Word(0);
  }
  // The leading 0xFFFF tells the reader that a number follows where a string could stand.
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  // Counts from the buffer's start: after 5 words one zero is added, after 6 none.
  void AlignToDword() {
    if (words_.size() % 2 != 0) Word(0);
  }
  std::vector<WORD> Take() { return std::move(words_); }

 private:
  std::vector<WORD> words_;
};

DWORD ValueOf(NativeStyle style) {
  switch (style) {
// The list expands to one case per style, each returning the system header's macro of that name.
#define PELINOR_NATIVE_STYLE(name) \
  case NativeStyle::k##name:       \
    return name;
#include "ui/framework/native_styles.inc"
#undef PELINOR_NATIVE_STYLE
  }
  return 0;
}

static_assert(kNativeFontWeight == FW_NORMAL && kNativeFontCharset == DEFAULT_CHARSET);

}  // namespace

DWORD NativeStyleValue(const std::vector<NativeStyle>& styles) {
  DWORD value = 0;
  for (const NativeStyle style : styles) value |= ValueOf(style);
  return value;
}

std::vector<WORD> BuildNativeTemplate(const DialogTemplate& t) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended template
  out.Dword(0);      // helpID
  out.Dword(NativeStyleValue(DialogExStyles(t.style)));
  out.Dword(NativeStyleValue(DialogStyles(t.style)));
  // Must equal the number of items written below, since the dialog manager reads that many.
  out.Word(static_cast<WORD>(t.controls.size()));
  out.Short(t.x);
  out.Short(t.y);
  out.Short(t.width);
  out.Short(t.height);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(t.caption);
  out.Word(static_cast<WORD>(t.fontPointSize));
  out.Word(static_cast<WORD>(kNativeFontWeight));
  out.Word(MAKEWORD(FALSE, kNativeFontCharset));  // italic, charset
  out.Text(t.fontFace);

  for (const ControlTemplate& c : t.controls) {
    // The texts before an item vary in length, so each item is aligned anew.
    out.AlignToDword();
    out.Dword(0);  // helpID
    out.Dword(0);  // no extended style
    out.Dword(NativeStyleValue(ControlStyles(c)));
    out.Short(c.x);
    out.Short(c.y);
    out.Short(c.width);
    out.Short(c.height);
    out.Dword(static_cast<DWORD>(c.id));
    out.Ordinal(NativeClassAtom(NativeClassOf(c.kind)));
    if (c.kind == ControlKind::Icon) {
      out.Ordinal(static_cast<WORD>(c.iconId));
    } else {
      out.Text(c.text);
    }
    out.Word(0);  // no creation data
  }
  return out.Take();
}

}  // namespace pelinor
