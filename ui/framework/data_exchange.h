#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelinor {

class CComboBox;
class CDialog;
class CLogEdit;

// One pass of data exchange between a dialog's value fields and its controls.
// The load pass (towards the controls) cannot fail. The save pass stops at its
// first failure: every DDX_/DDV_ call after it does nothing, so controls after
// the failing one are not read.
class CDataExchange {
 public:
  CDataExchange(CDialog& dialog, bool save);

  const bool saveAndValidate;
  CDialog& Dialog() const { return dialog_; }

  // The control the next failure refers to (an edit gets its text selected).
  void PrepareCtrl(int id);
  void PrepareEditCtrl(int id);
  // Ends the pass: focus goes to the last prepared control, an edit's whole
  // text is selected. The message has already been shown.
  void Fail();
  bool Failed() const { return failed_; }
  int FailedControl() const { return failed_ ? lastControl_ : 0; }

 private:
  CDialog& dialog_;
  int lastControl_ = 0;
  bool lastIsEdit_ = false;
  bool failed_ = false;
};

// An integer edit: load "%d"; save reads the integer by the dialog integer
// rule and, when the text is not one, shows "Please enter an integer." and
// fails leaving the value as it was.
void DDX_Text(CDataExchange& dx, int id, std::int32_t& value);
// A text edit, whole text either way. The value holds single-byte
// characters (the board's character set); multi-line edits keep "\r\n" line
// ends in the value.
void DDX_Text(CDataExchange& dx, int id, std::string& value);
// Save pass only: outside min..max shows "Please enter an integer between
// min and max." and fails on the last prepared edit.
void DDV_MinMaxInt(CDataExchange& dx, std::int32_t value, std::int32_t min, std::int32_t max);
// The radio group starting at firstId: load ticks button number value and
// clears the others (any other value clears all); save gives the index of the
// ticked button or -1.
void DDX_Radio(CDataExchange& dx, int firstId, std::int32_t& value);
// A check box: load first replaces a value outside 0..2 by 0 (in the field
// too); 2 shows the undetermined state. Save gives 0 clear, 1 ticked, 2 undetermined.
void DDX_Check(CDataExchange& dx, int id, std::int32_t& value);
// Binds the control object to drop list id (both passes; cannot fail).
void DDX_Control(CDataExchange& dx, int id, CComboBox& control);
// Binds the log control object to multi-line edit id.
void DDX_Control(CDataExchange& dx, int id, CLogEdit& control);

// The range message for min..max, as the message box shows it.
std::string ParseIntRangeMessage(std::int32_t min, std::int32_t max);

}  // namespace pelinor
