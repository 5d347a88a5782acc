#include "ui/framework/win32/dialog_template_win32.h"

#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

// The predefined control classes, by their atoms.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

class TemplateWriter {
 public:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
  void Text(std::string_view utf8) {
    for (const wchar_t ch : Wide(utf8)) Word(static_cast<WORD>(ch));
    Word(0);
  }
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  void AlignToDword() {
    if (words_.size() % 2 != 0) Word(0);
  }
  std::vector<WORD> Take() { return std::move(words_); }

 private:
  std::vector<WORD> words_;
};

WORD ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
      return kButtonClass;
    case ControlKind::Edit:
      return kEditClass;
    case ControlKind::DropList:
      return kComboBoxClass;
    case ControlKind::Label:
    case ControlKind::Icon:
      break;
  }
  return kStaticClass;
}

DWORD KindStyle(const ControlTemplate& c) {
  switch (c.kind) {
    case ControlKind::PushButton:
      return c.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    case ControlKind::RadioButton:
      return BS_AUTORADIOBUTTON;
    case ControlKind::CheckBox:
      return BS_AUTOCHECKBOX;
    case ControlKind::GroupBox:
      return BS_GROUPBOX;
    case ControlKind::Icon:
      return SS_ICON;
    case ControlKind::Label: {
      DWORD style = c.align == TextAlign::Center  ? SS_CENTER
                    : c.align == TextAlign::Right ? SS_RIGHT
                                                  : SS_LEFT;
      if (c.centerVertically) style |= SS_CENTERIMAGE;
      return style;
    }
    case ControlKind::DropList: {
      DWORD style = CBS_DROPDOWNLIST;
      if (c.sorted) style |= CBS_SORT;
      if (c.vScroll) style |= WS_VSCROLL;
      return style;
    }
    case ControlKind::Edit: {
      DWORD style = ES_LEFT;
      if (c.numberOnly) style |= ES_NUMBER;
      if (c.multiLine) style |= ES_MULTILINE;
      if (c.wantReturn) style |= ES_WANTRETURN;
      if (c.readOnly) style |= ES_READONLY;
      if (c.autoHScroll) style |= ES_AUTOHSCROLL;
      if (c.autoVScroll) style |= ES_AUTOVSCROLL;
      if (c.hScroll) style |= WS_HSCROLL;
      if (c.vScroll) style |= WS_VSCROLL;
      return style;
    }
  }
  return 0;
}

}  // namespace

DWORD NativeDialogStyle(const WindowStyle& style) {
  DWORD native = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_3DLOOK;
  if (style.visible) native |= WS_VISIBLE;
  if (style.systemMenu) native |= WS_SYSMENU;
  if (style.minimizeBox) native |= WS_MINIMIZEBOX;
  if (style.maximizeBox) native |= WS_MAXIMIZEBOX;
  if (style.sizingBorder) native |= WS_THICKFRAME;
  if (style.modalFrame) native |= DS_MODALFRAME;
  if (style.centered) native |= DS_CENTER;
  return native;
}

DWORD NativeDialogExStyle(const WindowStyle& style) {
  return style.appWindow ? WS_EX_APPWINDOW : 0;
}

DWORD NativeControlStyle(const ControlTemplate& c) {
  DWORD style = WS_CHILD | KindStyle(c);
  if (c.visible) style |= WS_VISIBLE;
  if (c.disabled) style |= WS_DISABLED;
  if (c.tabStop) style |= WS_TABSTOP;
  if (c.group) style |= WS_GROUP;
  if (c.kind == ControlKind::Edit && c.border) style |= WS_BORDER;
  return style;
}

// DS_3DLOOK already draws a bordered edit sunken.
DWORD NativeControlExStyle(const ControlTemplate&) {
  return 0;
}

std::vector<WORD> BuildNativeTemplate(const DialogTemplate& t) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended template
  out.Dword(0);      // helpID
  out.Dword(NativeDialogExStyle(t.style));
  out.Dword(NativeDialogStyle(t.style));
  out.Word(static_cast<WORD>(t.controls.size()));
  out.Short(t.x);
  out.Short(t.y);
  out.Short(t.width);
  out.Short(t.height);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(t.caption);
  out.Word(static_cast<WORD>(t.fontPointSize));
  out.Word(FW_NORMAL);
  out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
  out.Text(t.fontFace);

  for (const ControlTemplate& c : t.controls) {
    out.AlignToDword();
    out.Dword(0);  // helpID
    out.Dword(NativeControlExStyle(c));
    out.Dword(NativeControlStyle(c));
    out.Short(c.x);
    out.Short(c.y);
    out.Short(c.width);
    out.Short(c.height);
    out.Dword(static_cast<DWORD>(c.id));
    out.Ordinal(ClassOf(c.kind));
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
