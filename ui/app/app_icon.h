#pragma once

#include <QIcon>

namespace pelinor {

// The program's icon (resource 128): the 32 x 32 and 16 x 16 pictures.
QIcon MainIconPictures();

// Registers the icon resources and makes the icon the application's default
// window icon. Call once after the QApplication exists.
void RegisterAppResources();

}  // namespace pelinor
