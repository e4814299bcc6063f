#pragma once
// How large the main window may be. Below its smallest size a control would
// leave the window: the question with its Yes and No buttons (down to 286),
// the Continue and Close buttons 70 above the bottom edge, and the abort
// panel (489 wide) centred in the window. Above the screen's work area the
// controls the layout centres would stand off the screen.

#include "WindowBounds.h"

constexpr int MinMainWindowWidth = 500;   // outer size, frame included
constexpr int MinMainWindowHeight = 400;

// A length bounded to the smallest one and the work area's; where the work
// area is smaller still, the work area wins.
int BoundedMainWindowWidth(int Width, const TWindowBounds& Work);
int BoundedMainWindowHeight(int Height, const TWindowBounds& Work);

// The left edge that keeps a window of Width within the work area, moved as
// little as it can be; a window wider than the work area stands at its left.
int LeftWithinWorkArea(int Left, int Width, const TWindowBounds& Work);
