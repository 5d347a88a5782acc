// The dialog templates: the C++ tables every build shows, and on Windows the
// source of the executable's dialog resources too (a build tool writes them
// out as a resource script, ui/app/write_dialog_resources.cpp). This file and
// the headers it includes need nothing but the standard library, since that
// tool is compiled for the build machine.

#include <string_view>

#include "ui/dialogs/resources.h"
#include "ui/framework/control_builder.h"
#include "ui/framework/framework_ids.h"

namespace pelinor {

namespace {

using namespace control_style;
using K = ControlKind;
namespace cfg = configure_ids;

// clang-format off

// 100: the About box.
constexpr ControlTemplate kAboutControls[] = {
    Icon(kMainIcon, 11, 17, 20, 20, "Pelinor icon"),
    Control(K::Label, kIdStatic, "Pelinor Version 2.01", 40, 10, 119, 8, kGroup),
    Control(K::Label, kIdStatic, "Copyright (C) 2026\nThe Pelinor developers", 40, 25, 119, 20, kGroup),
    Control(K::PushButton, kIdOk, "OK", 178, 7, 50, 14, kDefault | kGroup | kTabStop),
};

// 102: the main window. The log does not want Return: Enter in it presses Exit.
constexpr ControlTemplate kMainWindowControls[] = {
    Control(K::PushButton, kIdOk, "&Exit", 210, 25, 40, 15, kDefault | kTabStop),
    Control(K::Edit, main_window_ids::kLog, {}, 0, 45, 250, 80,
            kMultiLine | kAutoVScroll | kAutoHScroll | kVScroll | kTabStop, "Log"),
    Control(K::PushButton, main_window_ids::kSearch, "&Search", 10, 25, 40, 15, kTabStop),
    Control(K::PushButton, main_window_ids::kConfigure, "&Configure", 60, 25, 40, 15, kTabStop),
    Control(K::Label, kIdStatic, "Hit Search to locate boards, Configure to change settings.",
            5, 5, 245, 15, kCenter | kCenterImage | kGroup),
    Control(K::PushButton, main_window_ids::kHelp, "&Help", 160, 25, 40, 15, kTabStop),
};

// 129: the configuration dialog. The radio buttons, the gateway row and the
// three check boxes exist but are never shown.
constexpr unsigned kNumberEdit = kNumber | kAutoHScroll | kTabStop;
// For the MAC octets: kNumber is left out because it lets only digits through from the keyboard,
// and a hexadecimal octet such as 0A needs letters too.
constexpr unsigned kTextEdit = kAutoHScroll | kTabStop;
// A caption with this style shares the y and height of the edits in its row, so vertical centring
// puts its text level with them. Right alignment keeps the gap to the first edit constant whatever
// the caption's length: the box runs from x 10 to 80, and the edit begins at 85.
constexpr unsigned kRowLabel = kRight | kCenterImage | kGroup;

// The eighteen edits sit on regular steps: octets in the IP, mask and gateway rows are 35 units
// apart (85, 120, 155, 190) and MAC octets 26 apart (69 to 199), so a widened edit must stay
// within its step. Ids are taken from the arrays by index because the MAC ids have a gap:
// kMacOctets[0] is 1034 but kMacOctets[1] is 1040, not 1035. Ids need be unique only inside one
// dialog; 1005 is an IP octet here and the Configure button in the main window. The MAC edits
// start disabled until UpdateEnables finds allowMacChange set.
constexpr ControlTemplate kConfigureControls[] = {
    Control(K::PushButton, kIdOk, "OK", 110, 7, 50, 14, kDefault | kTabStop),
    Control(K::PushButton, kIdCancel, "Cancel", 175, 7, 50, 14, kTabStop),
    Control(K::RadioButton, cfg::kUseDhcp, "Use DHCP for settings", 10, 5, 87, 10, kHidden | kDisabled | kGroup),
    Control(K::RadioButton, cfg::kSetManually, "Set Manually", 10, 20, 57, 10, kHidden),
    Control(K::GroupBox, kIdStatic, "Manual Settings", 74, 40, 154, 53, kGroup),
    Control(K::Edit, cfg::kIpOctets[0], {}, 85, 50, 30, 15, kNumberEdit, "IP Address octet 1 of 4"),
    Control(K::Edit, cfg::kIpOctets[1], {}, 120, 50, 30, 15, kNumberEdit, "IP Address octet 2 of 4"),
    Control(K::Edit, cfg::kIpOctets[2], {}, 155, 50, 30, 15, kNumberEdit, "IP Address octet 3 of 4"),
    Control(K::Edit, cfg::kIpOctets[3], {}, 190, 50, 30, 15, kNumberEdit, "IP Address octet 4 of 4"),
    Control(K::Label, kIdStatic, "IP Address:", 10, 50, 70, 15, kRowLabel),
    Control(K::Edit, cfg::kMaskOctets[0], {}, 85, 70, 30, 15, kNumberEdit, "Net Mask octet 1 of 4"),
    Control(K::Edit, cfg::kMaskOctets[1], {}, 120, 70, 30, 15, kNumberEdit, "Net Mask octet 2 of 4"),
    Control(K::Edit, cfg::kMaskOctets[2], {}, 155, 70, 30, 15, kNumberEdit, "Net Mask octet 3 of 4"),
    Control(K::Edit, cfg::kMaskOctets[3], {}, 190, 70, 30, 15, kNumberEdit, "Net Mask octet 4 of 4"),
    Control(K::Label, kIdStatic, "Net Mask:", 10, 70, 70, 15, kRowLabel),
    Control(K::Edit, cfg::kGatewayOctets[0], {}, 85, 90, 30, 15, kNumberEdit | kHidden | kDisabled, "Gateway octet 1 of 4"),
    Control(K::Edit, cfg::kGatewayOctets[1], {}, 120, 90, 30, 15, kNumberEdit | kHidden | kDisabled, "Gateway octet 2 of 4"),
    Control(K::Edit, cfg::kGatewayOctets[2], {}, 155, 90, 30, 15, kNumberEdit | kHidden | kDisabled, "Gateway octet 3 of 4"),
    Control(K::Edit, cfg::kGatewayOctets[3], {}, 190, 90, 30, 15, kNumberEdit | kHidden | kDisabled, "Gateway octet 4 of 4"),
    Control(K::Label, kIdStatic, "Gateway:", 10, 90, 70, 15, kRowLabel | kHidden),
    Control(K::Edit, cfg::kMacOctets[0], {}, 69, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 1 of 6"),
    Control(K::Edit, cfg::kMacOctets[1], {}, 95, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 2 of 6"),
    Control(K::Edit, cfg::kMacOctets[2], {}, 121, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 3 of 6"),
    Control(K::Edit, cfg::kMacOctets[3], {}, 147, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 4 of 6"),
    Control(K::Edit, cfg::kMacOctets[4], {}, 173, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 5 of 6"),
    Control(K::Edit, cfg::kMacOctets[5], {}, 199, 134, 15, 14, kTextEdit | kDisabled, "Mac Address octet 6 of 6"),
    Control(K::Label, kIdStatic, "Mac Address", 67, 122, 42, 8, kGroup),
    Control(K::CheckBox, cfg::kReset, "Reset", 161, 28, 35, 10, kHidden | kDisabled | kTabStop),
    Control(K::CheckBox, cfg::kDefaults, "Set ALL Default VARKEL-26 Values", 65, 164, 125, 10, kHidden | kDisabled | kTabStop),
    Control(K::CheckBox, cfg::kAllowMacChange, "Allow MAC chnage", 46, 177, 76, 10, kHidden | kTabStop),
};

// 130: the board selection dialog. The drop list's height includes the list
// dropped down; it is not sorted, so list position i is board table index i.
constexpr ControlTemplate kSelectBoardControls[] = {
    Control(K::PushButton, kIdOk, "OK", 188, 5, 50, 14, kDefault | kTabStop),
    Control(K::PushButton, kIdCancel, "Cancel", 188, 25, 50, 14, kTabStop),
    Control(K::Label, kIdStatic, "Select Varkel-26", 5, 5, 145, 20, kCenter | kGroup),
    Control(K::DropList, select_board_ids::kBoardList, {}, 5, 30, 175, 45, kVScroll | kTabStop, "Board"),
};

// clang-format on

constexpr WindowStyle kModalStyle{};
// Only template 102 uses this style. The fields not named here keep the defaults of WindowStyle,
// as all of them do in kModalStyle, so changing a default there reaches both kinds of window.
constexpr WindowStyle kMainWindowStyle{.visible = true, .appWindow = true};

// A new dialog needs an id in resources.h, a control array and a row here; both lookups below read
// nothing else. Ids must differ, since the first match wins. The sizes are in the same units as
// the control rectangles and must leave room for them: the log ends at 45 + 80 = 125 in a window
// 130 high, and the lowest check box at 177 + 10 = 187 in one 199 high.
constexpr DialogTemplate kTemplates[] = {
    {.id = kAboutBoxTemplate,
     .caption = "About Pelinor",
     .width = 235,
     .height = 55,
     .style = kModalStyle,
     .controls = kAboutControls},
    {.id = kMainWindowTemplate,
     .caption = "Dorvik VARKEL-26 Locator",
     .width = 254,
     .height = 130,
     .style = kMainWindowStyle,
     .controls = kMainWindowControls},
    {.id = kConfigureTemplate,
     .caption = "Configure VARKEL-26 IP Parameters",
     .width = 316,
     .height = 199,
     .style = kModalStyle,
     .controls = kConfigureControls},
    {.id = kSelectBoardTemplate,
     .caption = "Select an VARKEL-26",
     .width = 253,
     .height = 71,
     .style = kModalStyle,
     .controls = kSelectBoardControls},
};

}  // namespace

// Searches the rows in order, so 129 is compared with 100 and 102 before the third row matches.
// The result points into the constant table: it stays valid for the whole run and is not the
// caller's to free. An unknown id gives null, not a substitute template.
const DialogTemplate* FindDialogTemplate(int id) {
  // The loop variable has to be a reference: with a copy, the address returned would be that of a
  // local that ends with the loop.
  for (const DialogTemplate& t : kTemplates) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Gives a view of the table itself, in table order, without copying; a row added above appears
// here with no further change.
std::span<const DialogTemplate> AllDialogTemplates() {
  return kTemplates;
}

}  // namespace pelinor
