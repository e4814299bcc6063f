#pragma once
// Window places and sizes as the program's layout arithmetic uses them: the
// outer frame of a window, title bar and borders included.
//
// The window manager draws the frame, and its widths are known only once it
// has framed a shown window. Until then a window's frame is taken to be the
// one it had when last framed, or else its owner's, so that a place set
// before a window is shown comes out right on screen.

#include <QMargins>
#include <QRect>

class QWidget;

namespace Geometry {

// The frame's widths around the window's client area.
QMargins Frame(const QWidget* W);

int OuterLeft(const QWidget* W);
int OuterTop(const QWidget* W);
int OuterWidth(const QWidget* W);
int OuterHeight(const QWidget* W);

// Each keeps the other three outer values. A client area smaller than one
// pixel becomes one pixel.
void SetOuterLeft(QWidget* W, int Left);
void SetOuterTop(QWidget* W, int Top);
void SetOuterWidth(QWidget* W, int Width);
void SetOuterHeight(QWidget* W, int Height);
void SetOuterBounds(QWidget* W, int Left, int Top, int Width, int Height);

// For a shown window: handles window messages until the window manager has
// framed it (at most a few seconds), so that its frame is known.
void WaitUntilFramed(QWidget* W);

// The screen the window is on (or the primary screen), and the part of it
// that windows may take (without panels and docks).
int ScreenWidth(const QWidget* W);
int ScreenHeight(const QWidget* W);
QRect WorkArea(const QWidget* W);

}  // namespace Geometry
