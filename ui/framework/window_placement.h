#pragma once

class QWidget;

namespace pelinor {

// Owned windows are never Qt children of their owner: disabling the owner, as
// a modal run must, would disable them with it. They are tied to the owner as
// transient windows instead, which window managers keep above it.
void SetWindowOwner(QWidget& window, QWidget* owner);

// Centres the window's frame over the owner's frame, or on the screen without
// an owner, kept inside the available screen area.
void CentreWindow(QWidget& window, QWidget* owner);

// Disables the owner for a modal run and gives back whether it must be
// enabled again afterwards (it may have been disabled already).
bool DisableOwner(QWidget* owner);

}  // namespace pelinor
