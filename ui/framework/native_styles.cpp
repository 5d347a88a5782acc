#include "ui/framework/native_styles.h"

namespace pelinor {

namespace {

using S = NativeStyle;

void KindStyles(const ControlTemplate& c, std::vector<NativeStyle>& out) {
  switch (c.kind) {
    case ControlKind::PushButton:
      out.push_back(c.defaultButton ? S::kBS_DEFPUSHBUTTON : S::kBS_PUSHBUTTON);
      return;
    case ControlKind::RadioButton:
      out.push_back(S::kBS_AUTORADIOBUTTON);
      return;
    case ControlKind::CheckBox:
      out.push_back(S::kBS_AUTOCHECKBOX);
      return;
    case ControlKind::GroupBox:
      out.push_back(S::kBS_GROUPBOX);
      return;
    case ControlKind::Icon:
      out.push_back(S::kSS_ICON);
      return;
    case ControlKind::Label:
      out.push_back(c.align == TextAlign::Center  ? S::kSS_CENTER
                    : c.align == TextAlign::Right ? S::kSS_RIGHT
                                                  : S::kSS_LEFT);
      if (c.centerVertically) out.push_back(S::kSS_CENTERIMAGE);
      return;
    case ControlKind::DropList:
      out.push_back(S::kCBS_DROPDOWNLIST);
      if (c.sorted) out.push_back(S::kCBS_SORT);
      if (c.vScroll) out.push_back(S::kWS_VSCROLL);
      return;
    case ControlKind::Edit:
      out.push_back(S::kES_LEFT);
      if (c.numberOnly) out.push_back(S::kES_NUMBER);
      if (c.multiLine) out.push_back(S::kES_MULTILINE);
      if (c.wantReturn) out.push_back(S::kES_WANTRETURN);
      if (c.readOnly) out.push_back(S::kES_READONLY);
      if (c.autoHScroll) out.push_back(S::kES_AUTOHSCROLL);
      if (c.autoVScroll) out.push_back(S::kES_AUTOVSCROLL);
      if (c.hScroll) out.push_back(S::kWS_HSCROLL);
      if (c.vScroll) out.push_back(S::kWS_VSCROLL);
      // DS_3DLOOK draws a bordered edit sunken: no extended style needed.
      if (c.border) out.push_back(S::kWS_BORDER);
      return;
  }
}

}  // namespace

std::string_view NativeStyleName(NativeStyle style) {
  switch (style) {
#define PELINOR_NATIVE_STYLE(name) \
  case S::k##name:                 \
    return #name;
#include "ui/framework/native_styles.inc"
#undef PELINOR_NATIVE_STYLE
  }
  return {};
}

// Every template is a pop-up with a title in its own font, drawn three-
// dimensional as the classic dialogs are.
std::vector<NativeStyle> DialogStyles(const WindowStyle& style) {
  std::vector<NativeStyle> out = {S::kWS_POPUP, S::kWS_CAPTION, S::kDS_SETFONT, S::kDS_3DLOOK};
  if (style.visible) out.push_back(S::kWS_VISIBLE);
  if (style.systemMenu) out.push_back(S::kWS_SYSMENU);
  if (style.minimizeBox) out.push_back(S::kWS_MINIMIZEBOX);
  if (style.maximizeBox) out.push_back(S::kWS_MAXIMIZEBOX);
  if (style.sizingBorder) out.push_back(S::kWS_THICKFRAME);
  if (style.modalFrame) out.push_back(S::kDS_MODALFRAME);
  if (style.centered) out.push_back(S::kDS_CENTER);
  return out;
}

std::vector<NativeStyle> DialogExStyles(const WindowStyle& style) {
  if (style.appWindow) return {S::kWS_EX_APPWINDOW};
  return {};
}

std::vector<NativeStyle> ControlStyles(const ControlTemplate& c) {
  std::vector<NativeStyle> out = {S::kWS_CHILD};
  KindStyles(c, out);
  if (c.visible) out.push_back(S::kWS_VISIBLE);
  if (c.disabled) out.push_back(S::kWS_DISABLED);
  if (c.tabStop) out.push_back(S::kWS_TABSTOP);
  if (c.group) out.push_back(S::kWS_GROUP);
  return out;
}

NativeClass NativeClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
      return NativeClass::Button;
    case ControlKind::Edit:
      return NativeClass::Edit;
    case ControlKind::DropList:
      return NativeClass::ComboBox;
    case ControlKind::Label:
    case ControlKind::Icon:
      break;
  }
  return NativeClass::Static;
}

std::uint16_t NativeClassAtom(NativeClass windowClass) {
  switch (windowClass) {
    case NativeClass::Button:
      return 0x0080;
    case NativeClass::Edit:
      return 0x0081;
    case NativeClass::Static:
      return 0x0082;
    case NativeClass::ComboBox:
      return 0x0085;
  }
  return 0;
}

std::string_view NativeClassName(NativeClass windowClass) {
  switch (windowClass) {
    case NativeClass::Button:
      return "Button";
    case NativeClass::Edit:
      return "Edit";
    case NativeClass::Static:
      return "Static";
    case NativeClass::ComboBox:
      return "ComboBox";
  }
  return {};
}

}  // namespace pelinor
