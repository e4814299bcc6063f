#pragma once
// Window places and sizes as the program's layout arithmetic uses them: the
// outer frame of a window, title bar and borders included.

class QWidget;

namespace Geometry {

int OuterLeft(const QWidget* W);
int OuterTop(const QWidget* W);
int OuterWidth(const QWidget* W);
int OuterHeight(const QWidget* W);

void SetOuterLeft(QWidget* W, int Left);
void SetOuterTop(QWidget* W, int Top);
void SetOuterWidth(QWidget* W, int Width);
void SetOuterHeight(QWidget* W, int Height);
void SetOuterBounds(QWidget* W, int Left, int Top, int Width, int Height);

// The screen the window is on (or the primary screen).
int ScreenWidth(const QWidget* W);
int ScreenHeight(const QWidget* W);

}  // namespace Geometry
