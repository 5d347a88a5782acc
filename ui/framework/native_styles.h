#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/framework/dialog_template.h"

namespace pelinor {

// A template in the terms of the system's dialog manager: the styles, by the
// system's own names, and the predefined control classes. The one mapping
// from a template's flags to them, for both of its readers: the Windows
// backend (the values, for a template built in memory) and the resource
// script writer (the names, for the executable's dialog resources). Needs no
// system header, so a build tool on the build machine can use it.

enum class NativeStyle {
#define PELINOR_NATIVE_STYLE(name) k##name,
#include "ui/framework/native_styles.inc"
#undef PELINOR_NATIVE_STYLE
};

// The system's name, "WS_CHILD" for NativeStyle::kWS_CHILD.
std::string_view NativeStyleName(NativeStyle style);

// In the order a resource script lists them; styles of value 0 (BS_PUSHBUTTON,
// SS_LEFT, ES_LEFT) are named too, for the reader.
std::vector<NativeStyle> DialogStyles(const WindowStyle& style);
std::vector<NativeStyle> DialogExStyles(const WindowStyle& style);
std::vector<NativeStyle> ControlStyles(const ControlTemplate& control);

// The predefined window classes of the controls.
enum class NativeClass { Button, Edit, Static, ComboBox };
NativeClass NativeClassOf(ControlKind kind);
// The class's atom, as a template names it (0x0080 "Button", ...).
std::uint16_t NativeClassAtom(NativeClass windowClass);
std::string_view NativeClassName(NativeClass windowClass);

// The dialog font's weight (FW_NORMAL) and character set (DEFAULT_CHARSET):
// a template holds face and size only.
inline constexpr int kNativeFontWeight = 400;
inline constexpr int kNativeFontCharset = 1;

}  // namespace pelinor
