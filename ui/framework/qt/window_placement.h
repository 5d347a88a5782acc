#pragma once

class QWidget;

namespace pelinor {

// Owned windows are never Qt children of their owner: they would share its
// position, its state and its blocked input. They are tied to the owner as
// transient windows instead, which window managers keep above it.
void SetWindowOwner(QWidget& window, QWidget* owner);

// Centres the window's frame over the owner's frame, or on the screen without
// an owner, kept inside the available screen area.
void CentreWindow(QWidget& window, QWidget* owner);

}  // namespace pelinor
