#include "ui/resources.h"

#include <string_view>

#include "exchange/form_text.h"
#include "ui/framework/data_exchange.h"
#include "ui/framework/framework_ids.h"

namespace pelinor {

namespace {

using K = ControlKind;

// 100: the About box.
constexpr ControlTemplate kAboutControls[] = {
    {.kind = K::Icon, .x = 11, .y = 17, .width = 20, .height = 20, .iconId = kMainIcon,
     .accessibleName = "Pelinor icon"},
    {.text = "Pelinor Version 2.01", .x = 40, .y = 10, .width = 119, .height = 8, .group = true},
    {.text = "Copyright (C) 2026\nThe Pelinor developers", .x = 40, .y = 25, .width = 119, .height = 20,
     .group = true},
    {.id = IDOK, .kind = K::PushButton, .text = "OK", .x = 178, .y = 7, .width = 50, .height = 14,
     .tabStop = true, .group = true, .defaultButton = true},
};

// 102: the main window.
constexpr ControlTemplate kMainWindowControls[] = {
    {.id = IDOK, .kind = K::PushButton, .text = "&Exit", .x = 210, .y = 25, .width = 40, .height = 15,
     .tabStop = true, .defaultButton = true},
    {.id = main_window_ids::kLog, .kind = K::Edit, .x = 0, .y = 45, .width = 250, .height = 80, .tabStop = true,
     .multiLine = true, .autoHScroll = true, .autoVScroll = true, .vScroll = true, .accessibleName = "Log"},
    {.id = main_window_ids::kSearch, .kind = K::PushButton, .text = "&Search", .x = 10, .y = 25, .width = 40,
     .height = 15, .tabStop = true},
    {.id = main_window_ids::kConfigure, .kind = K::PushButton, .text = "&Configure", .x = 60, .y = 25,
     .width = 40, .height = 15, .tabStop = true},
    {.text = "Hit Search to locate boards, Configure to change settings.", .x = 5, .y = 5, .width = 245,
     .height = 15, .group = true, .align = TextAlign::Center, .centerVertically = true},
    {.id = main_window_ids::kHelp, .kind = K::PushButton, .text = "&Help", .x = 160, .y = 25, .width = 40,
     .height = 15, .tabStop = true},
};

// 129: the configuration dialog. The radio buttons, the gateway row and the
// three check boxes exist but are never shown.
constexpr ControlTemplate NumberEdit(int id, int x, int y, bool shown, std::string_view name) {
  return {.id = id, .kind = K::Edit, .x = x, .y = y, .width = 30, .height = 15, .visible = shown,
          .disabled = !shown, .tabStop = true, .numberOnly = true, .autoHScroll = true, .accessibleName = name};
}
constexpr ControlTemplate MacEdit(int id, int x, std::string_view name) {
  return {.id = id, .kind = K::Edit, .x = x, .y = 134, .width = 15, .height = 14, .disabled = true,
          .tabStop = true, .autoHScroll = true, .accessibleName = name};
}
constexpr ControlTemplate RowLabel(std::string_view text, int y, bool shown) {
  return {.text = text, .x = 10, .y = y, .width = 70, .height = 15, .visible = shown, .group = true,
          .align = TextAlign::Right, .centerVertically = true};
}

namespace ids = configure_ids;

constexpr ControlTemplate kConfigureControls[] = {
    {.id = IDOK, .kind = K::PushButton, .text = "OK", .x = 110, .y = 7, .width = 50, .height = 14, .tabStop = true,
     .defaultButton = true},
    {.id = IDCANCEL, .kind = K::PushButton, .text = "Cancel", .x = 175, .y = 7, .width = 50, .height = 14,
     .tabStop = true},
    {.id = ids::kUseDhcp, .kind = K::RadioButton, .text = "Use DHCP for settings", .x = 10, .y = 5, .width = 87,
     .height = 10, .visible = false, .disabled = true, .group = true},
    {.id = ids::kSetManually, .kind = K::RadioButton, .text = "Set Manually", .x = 10, .y = 20, .width = 57,
     .height = 10, .visible = false},
    {.kind = K::GroupBox, .text = "Manual Settings", .x = 74, .y = 40, .width = 154, .height = 53, .group = true},
    NumberEdit(ids::kIpOctets[0], 85, 50, true, "IP Address octet 1 of 4"),
    NumberEdit(ids::kIpOctets[1], 120, 50, true, "IP Address octet 2 of 4"),
    NumberEdit(ids::kIpOctets[2], 155, 50, true, "IP Address octet 3 of 4"),
    NumberEdit(ids::kIpOctets[3], 190, 50, true, "IP Address octet 4 of 4"),
    RowLabel("IP Address:", 50, true),
    NumberEdit(ids::kMaskOctets[0], 85, 70, true, "Net Mask octet 1 of 4"),
    NumberEdit(ids::kMaskOctets[1], 120, 70, true, "Net Mask octet 2 of 4"),
    NumberEdit(ids::kMaskOctets[2], 155, 70, true, "Net Mask octet 3 of 4"),
    NumberEdit(ids::kMaskOctets[3], 190, 70, true, "Net Mask octet 4 of 4"),
    RowLabel("Net Mask:", 70, true),
    NumberEdit(ids::kGatewayOctets[0], 85, 90, false, "Gateway octet 1 of 4"),
    NumberEdit(ids::kGatewayOctets[1], 120, 90, false, "Gateway octet 2 of 4"),
    NumberEdit(ids::kGatewayOctets[2], 155, 90, false, "Gateway octet 3 of 4"),
    NumberEdit(ids::kGatewayOctets[3], 190, 90, false, "Gateway octet 4 of 4"),
    RowLabel("Gateway:", 90, false),
    MacEdit(ids::kMacOctets[0], 69, "Mac Address octet 1 of 6"),
    MacEdit(ids::kMacOctets[1], 95, "Mac Address octet 2 of 6"),
    MacEdit(ids::kMacOctets[2], 121, "Mac Address octet 3 of 6"),
    MacEdit(ids::kMacOctets[3], 147, "Mac Address octet 4 of 6"),
    MacEdit(ids::kMacOctets[4], 173, "Mac Address octet 5 of 6"),
    MacEdit(ids::kMacOctets[5], 199, "Mac Address octet 6 of 6"),
    {.text = "Mac Address", .x = 67, .y = 122, .width = 42, .height = 8, .group = true},
    {.id = ids::kReset, .kind = K::CheckBox, .text = "Reset", .x = 161, .y = 28, .width = 35, .height = 10,
     .visible = false, .disabled = true, .tabStop = true},
    {.id = ids::kDefaults, .kind = K::CheckBox, .text = "Set ALL Default VARKEL-26 Values", .x = 65, .y = 164,
     .width = 125, .height = 10, .visible = false, .disabled = true, .tabStop = true},
    {.id = ids::kAllowMacChange, .kind = K::CheckBox, .text = "Allow MAC chnage", .x = 46, .y = 177, .width = 76,
     .height = 10, .visible = false, .tabStop = true},
};

// 130: the board selection dialog.
constexpr ControlTemplate kSelectBoardControls[] = {
    {.id = IDOK, .kind = K::PushButton, .text = "OK", .x = 188, .y = 5, .width = 50, .height = 14, .tabStop = true,
     .defaultButton = true},
    {.id = IDCANCEL, .kind = K::PushButton, .text = "Cancel", .x = 188, .y = 25, .width = 50, .height = 14,
     .tabStop = true},
    {.text = "Select Varkel-26", .x = 5, .y = 5, .width = 145, .height = 20, .group = true,
     .align = TextAlign::Center},
    {.id = select_board_ids::kBoardList, .kind = K::DropList, .x = 5, .y = 30, .width = 175, .height = 45,
     .tabStop = true, .vScroll = true, .accessibleName = "Board"},
};

constexpr WindowStyle kModalStyle{};

constexpr DialogTemplate kTemplates[] = {
    {.id = kAboutBoxTemplate, .caption = "About Pelinor", .width = 235, .height = 55, .style = kModalStyle,
     .controls = kAboutControls},
    {.id = kMainWindowTemplate, .caption = "Dorvik VARKEL-26 Locator", .width = 254, .height = 130,
     .style = {.visible = true, .appWindow = true}, .controls = kMainWindowControls},
    {.id = kConfigureTemplate, .caption = "Configure VARKEL-26 IP Parameters", .width = 316, .height = 199,
     .style = kModalStyle, .controls = kConfigureControls},
    {.id = kSelectBoardTemplate, .caption = "Select an VARKEL-26", .width = 253, .height = 71,
     .style = kModalStyle, .controls = kSelectBoardControls},
};

struct StringResource {
  int id;
  std::string_view text;
};

constexpr StringResource kStrings[] = {
    {kAboutMenuString, "&About Pelinor..."},
    {kSocketsFailedString, "Windows sockets initialization failed."},
    {kHelpString,
     "This utility is used to configure the VARKEL-26. The board to be configured must be on the local network.\r\n\r\nIf multiple boards are on the network, the MAC address is used to identify the board.\r\n\r\n\r\nThe search is done automatically on startup. It can be done again by clicking on the \"Search\" button.\r\nOnce boards are found, they can be configured by clicking on the \"Configure\" button.\r\nIf more than one box is found, a list of MAC addresses is displayed to select the box to be configured.\r\n\r\n The configure dialog box allows the IP address and mask to be set.\r\n"},
    {kParseIntStringId, kNotAnIntegerMessage},
    {kParseIntRangeStringId, kParseIntRangeFormat},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& t : kTemplates) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

std::span<const DialogTemplate> AllDialogTemplates() { return kTemplates; }

QString LoadString(int id) {
  for (const StringResource& s : kStrings) {
    if (s.id == id) return QString::fromUtf8(s.text.data(), static_cast<qsizetype>(s.text.size()));
  }
  return {};
}

}  // namespace pelinor
