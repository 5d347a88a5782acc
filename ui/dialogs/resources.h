#pragma once

#include <array>
#include <span>
#include <string>

#include "ui/framework/dialog_template.h"

namespace pelinor {

// Every dialog's look and every string the program shows, in one place.

// Dialog templates.
inline constexpr int kAboutBoxTemplate = 100;
inline constexpr int kMainWindowTemplate = 102;
inline constexpr int kConfigureTemplate = 129;
inline constexpr int kSelectBoardTemplate = 130;

// Strings (the framework's 61712 and 61714 are in the table too).
inline constexpr int kAboutMenuString = 101;      // "&About Pelinor..."
inline constexpr int kSocketsFailedString = 103;  // "Windows sockets initialization failed."
inline constexpr int kHelpString = 104;           // the help text

// Icons.
inline constexpr int kMainIcon = 128;

// The window-menu command of the About item.
inline constexpr int kAboutCommand = 16;

namespace main_window_ids {
inline constexpr int kLog = 1000;
inline constexpr int kSearch = 1001;
inline constexpr int kConfigure = 1005;
inline constexpr int kHelp = 1018;
}  // namespace main_window_ids

namespace configure_ids {
inline constexpr int kUseDhcp = 1002;
inline constexpr int kSetManually = 1003;
inline constexpr std::array<int, 4> kIpOctets{1004, 1005, 1006, 1007};
inline constexpr std::array<int, 4> kMaskOctets{1008, 1009, 1010, 1011};
inline constexpr std::array<int, 4> kGatewayOctets{1012, 1013, 1014, 1015};
inline constexpr std::array<int, 6> kMacOctets{1034, 1040, 1041, 1042, 1043, 1044};
inline constexpr int kReset = 1036;
inline constexpr int kDefaults = 1037;
inline constexpr int kAllowMacChange = 1038;
}  // namespace configure_ids

namespace select_board_ids {
inline constexpr int kBoardList = 1007;
}  // namespace select_board_ids

// Null when no template has this id.
const DialogTemplate* FindDialogTemplate(int id);
std::span<const DialogTemplate> AllDialogTemplates();

// The string's text (UTF-8); empty when the table has no such string.
std::string LoadStringResource(int id);

}  // namespace pelinor
