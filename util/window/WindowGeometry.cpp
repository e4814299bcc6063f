#include "WindowGeometry.h"

#include "MessagePump.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace Geometry {

namespace {

// The frame a window had when it was last framed, kept on the widget.
const char* const KnownFrame = "QuillonKnownFrame";

QVariant Encode(const QMargins& M) { return QVariant(QRect(M.left(), M.top(), M.right(), M.bottom())); }

QMargins Decode(const QVariant& V)
{
    const QRect R = V.toRect();
    return {R.x(), R.y(), R.width(), R.height()};
}

bool IsFramed(const QWidget* W)
{
    const QWindow* Native = W->windowHandle();
    return W->isVisible() && Native && Native->isExposed();
}

}  // namespace

QMargins Frame(const QWidget* W)
{
    if (IsFramed(W)) {
        const QMargins M = W->windowHandle()->frameMargins();
        const_cast<QWidget*>(W)->setProperty(KnownFrame, Encode(M));
        return M;
    }
    const QVariant Known = W->property(KnownFrame);
    if (Known.isValid())
        return Decode(Known);
    // The window manager frames an owned window as it framed its owner.
    const QWidget* Owner = W->parentWidget();
    return Owner ? Frame(Owner->window()) : QMargins();
}

int OuterLeft(const QWidget* W) { return W->geometry().left() - Frame(W).left(); }
int OuterTop(const QWidget* W) { return W->geometry().top() - Frame(W).top(); }
int OuterWidth(const QWidget* W)
{
    const QMargins M = Frame(W);
    return W->geometry().width() + M.left() + M.right();
}
int OuterHeight(const QWidget* W)
{
    const QMargins M = Frame(W);
    return W->geometry().height() + M.top() + M.bottom();
}

void SetOuterBounds(QWidget* W, int Left, int Top, int Width, int Height)
{
    // The client area's place: the frame's place, whatever the window
    // manager's rule for the point a window asks for.
    const QMargins M = Frame(W);
    const int ClientWidth = Width - M.left() - M.right();
    const int ClientHeight = Height - M.top() - M.bottom();
    // A window cannot be smaller than nothing; the arithmetic may ask for it.
    W->setGeometry(Left + M.left(), Top + M.top(), ClientWidth > 1 ? ClientWidth : 1,
                   ClientHeight > 1 ? ClientHeight : 1);
}

void SetOuterLeft(QWidget* W, int Left) { SetOuterBounds(W, Left, OuterTop(W), OuterWidth(W), OuterHeight(W)); }
void SetOuterTop(QWidget* W, int Top) { SetOuterBounds(W, OuterLeft(W), Top, OuterWidth(W), OuterHeight(W)); }
void SetOuterWidth(QWidget* W, int Width) { SetOuterBounds(W, OuterLeft(W), OuterTop(W), Width, OuterHeight(W)); }
void SetOuterHeight(QWidget* W, int Height) { SetOuterBounds(W, OuterLeft(W), OuterTop(W), OuterWidth(W), Height); }

void WaitUntilFramed(QWidget* W)
{
    if (!W->isVisible() || !W->windowHandle())
        return;
    // Bounded: a window that is never exposed (minimised at once) keeps the
    // frame known so far.
    // The frame arrives with the window manager's messages.
    Pump::WaitUntil([W] { return IsFramed(W); }, 3000);
    Frame(W);
}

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

QRect WorkArea(const QWidget* W)
{
    const QScreen* S = ScreenOf(W);
    return S ? S->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace Geometry
