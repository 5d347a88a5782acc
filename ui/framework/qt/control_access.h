#pragma once

#include <QString>

#include "ui/framework/dialog_template.h"

class QWidget;

namespace pelinor {

// How the dialog reads and sets the text and the check of one kind of
// control. The template says which kind each control is, so the widget is
// never asked again; a kind without a text or a check gives nothing and
// ignores what it is given.
struct ControlAccess {
  QString (*getText)(const QWidget& control);
  void (*setText)(QWidget& control, const QString& text);
  // 0 clear, 1 ticked, 2 undetermined.
  int (*getCheck)(const QWidget& control);
  void (*setCheck)(QWidget& control, int state);
  // An edit's whole text selected; nothing for the other kinds.
  void (*selectAll)(QWidget& control);
};

// The entry for the widget that MakeControl builds from control.
const ControlAccess& AccessFor(const ControlTemplate& control);

}  // namespace pelinor
