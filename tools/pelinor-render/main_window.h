#pragma once

#include <QString>
#include <cstddef>

#include "exchange/config_form_values.h"
#include "protocol/board_record.h"

namespace pelinor {

// The boards that the pictures show, found in this order.
BoardRecord SampleBoard(std::size_t index);
// The configuration form as the first sample board fills it.
ConfigFormValues SampleForm();

// The main window with the sample boards logged (main-window-102.png) and
// the About box opened from its menu (about-100.png), as the window draws its
// client area. false when either could not be drawn.
bool RenderMainWindowAndAbout(const QString& folder);

}  // namespace pelinor
