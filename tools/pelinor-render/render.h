#pragma once

#include <QImage>
#include <QString>

namespace pelinor {

class CDialog;

// The dialog's window as a picture: a plain title strip with its caption
// above what grab() paints of the client area. The dialog must be open.
QImage RenderDialog(CDialog& dialog);

}  // namespace pelinor
