#pragma once

#include <QString>
#include <cstddef>

#include "tools/pelinor-render/samples.h"

namespace pelinor {

// The main window with the sample boards logged (main-window-102.png) and
// the About box opened from its menu (about-100.png), as the window draws its
// client area. false when either could not be drawn.
bool RenderMainWindowAndAbout(const QString& folder);

}  // namespace pelinor
