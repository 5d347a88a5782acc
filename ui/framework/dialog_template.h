#pragma once

#include <span>
#include <string_view>

#include "ui/framework/framework_ids.h"

namespace pelinor {

// A dialog described as data, the way a resource script describes it.
// Positions and sizes are in dialog units of the template's font.

enum class ControlKind {
  PushButton,   // BN_CLICKED reaches the click table
  RadioButton,  // an auto radio button: ticks itself, then reports the click
  CheckBox,     // an auto check box: flips itself, then reports the click
  GroupBox,     // a frame with a caption; takes no input
  Label,        // static text
  Icon,         // static picture from the icon resources (iconId)
  Edit,         // single- or multi-line edit box
  DropList,     // combo box of the drop-down list kind (no edit field)
};

enum class TextAlign { Left, Center, Right };

struct ControlTemplate {
  int id = kIdStatic;
  ControlKind kind = ControlKind::Label;
  std::string_view text{};  // '&' marks a mnemonic, "&&" is a plain '&'
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;  // for a drop list: the height with the list dropped down

  bool visible = true;
  bool disabled = false;
  bool tabStop = false;
  bool group = false;          // starts a group (a radio group runs to the next one)
  bool defaultButton = false;  // the button that Enter presses

  // Edit styles.
  bool numberOnly = false;  // only digits from the keyboard; a paste may bring anything
  bool multiLine = false;
  bool wantReturn =
      false;  // multi-line only: Enter makes a new line instead of pressing the default button
  bool readOnly = false;
  bool border = true;
  bool autoHScroll = false;  // scroll sideways instead of wrapping
  bool autoVScroll = false;
  bool hScroll = false;  // horizontal scroll bar
  bool vScroll = false;  // vertical scroll bar (edits and drop lists)
  bool sorted = false;   // drop lists

  // Label styles.
  TextAlign align = TextAlign::Left;
  bool centerVertically = false;  // one line, centred in the control's height

  int iconId = 0;                     // Icon controls
  std::string_view accessibleName{};  // empty: the control's text without mnemonics
};

struct WindowStyle {
  bool visible = false;    // the main window's template is visible; modal runs show theirs anyway
  bool systemMenu = true;  // close box
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool sizingBorder = false;
  bool modalFrame = true;
  bool appWindow = false;  // a task bar entry of its own
  bool centered = false;   // placement is always centred over the owner (or the screen) anyway
};

struct DialogTemplate {
  int id = 0;
  std::string_view caption{};
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string_view fontFace = "MS Sans Serif";
  int fontPointSize = 8;
  WindowStyle style{};
  std::span<const ControlTemplate> controls{};  // template order is tab order
};

}  // namespace pelinor
