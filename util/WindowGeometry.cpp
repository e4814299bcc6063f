/*
 * Reads and sets window bounds by the outer frame. Qt's move already places the frame, but resize
 * takes the client size, so the width and height setters first subtract what the frame adds. Each
 * setter reads the other coordinate or dimension back from the window and keeps it, which lets
 * SetOuterBounds apply the four one after another.
 */
#include "WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Geometry {

namespace {
int FrameExtraWidth(const QWidget* W) { return W->frameGeometry().width() - W->width(); }
int FrameExtraHeight(const QWidget* W) { return W->frameGeometry().height() - W->height(); }
}  // namespace

int OuterLeft(const QWidget* W) { return W->frameGeometry().left(); }
int OuterTop(const QWidget* W) { return W->frameGeometry().top(); }
int OuterWidth(const QWidget* W) { return W->frameGeometry().width(); }
int OuterHeight(const QWidget* W) { return W->frameGeometry().height(); }

// A window cannot be smaller than nothing; the arithmetic may ask for it.
void SetOuterLeft(QWidget* W, int Left) { W->move(Left, OuterTop(W)); }
void SetOuterTop(QWidget* W, int Top) { W->move(OuterLeft(W), Top); }
void SetOuterWidth(QWidget* W, int Width)
{
    // A width of 300 with 16 pixels of frame leaves 284 for the client area; a result below 1
    // becomes 1.
    const int Client = Width - FrameExtraWidth(W);
    W->resize(Client > 1 ? Client : 1, W->height());
}
void SetOuterHeight(QWidget* W, int Height)
{
    const int Client = Height - FrameExtraHeight(W);
    W->resize(W->width(), Client > 1 ? Client : 1);
}

void SetOuterBounds(QWidget* W, int Left, int Top, int Width, int Height)
{
    SetOuterTop(W, Top);
    SetOuterLeft(W, Left);
    SetOuterWidth(W, Width);
    SetOuterHeight(W, Height);
}

// W may be null, which selects the primary screen; the result is null when there is no screen at
// all, and the callers then use fixed sizes.
static const QScreen* ScreenOf(const QWidget* W)
{
    const QScreen* S = W ? W->screen() : nullptr;
    return S ? S : QGuiApplication::primaryScreen();
}

int ScreenWidth(const QWidget* W)
{
    const QScreen* S = ScreenOf(W);
    return S ? S->geometry().width() : 1024;
}

int ScreenHeight(const QWidget* W)
{
    const QScreen* S = ScreenOf(W);
    return S ? S->geometry().height() : 768;
}

}  // namespace Geometry
