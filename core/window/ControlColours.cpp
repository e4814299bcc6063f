#include "ControlColours.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QWidget>

namespace {

// Text views and entry fields draw on Base with Text; the rest on Window
// with WindowText.
bool HasEditArea(const QWidget* W) { return qobject_cast<const QAbstractScrollArea*>(W) || qobject_cast<const QLineEdit*>(W); }

QPalette::ColorRole BackgroundRole(const QWidget* W) { return HasEditArea(W) ? QPalette::Base : QPalette::Window; }
QPalette::ColorRole TextRole(const QWidget* W) { return HasEditArea(W) ? QPalette::Text : QPalette::WindowText; }

void SetRole(QWidget* W, QPalette::ColorRole Role, const QColor& Colour)
{
    QPalette P = W->palette();
    P.setColor(Role, Colour);
    W->setPalette(P);
}

}  // namespace

QColor ScriptColour(uint32_t Rgb)
{
    return QColor(static_cast<int>(Rgb & 0xFF), static_cast<int>((Rgb >> 8) & 0xFF), static_cast<int>((Rgb >> 16) & 0xFF));
}

QColor ControlColour(const QWidget* W) { return W->palette().color(BackgroundRole(W)); }
QColor FontColour(const QWidget* W) { return W->palette().color(TextRole(W)); }

void SetControlColour(QWidget* W, const QColor& Colour)
{
    if (!HasEditArea(W))
        W->setAutoFillBackground(true);
    SetRole(W, BackgroundRole(W), Colour);
}

void SetFontColour(QWidget* W, const QColor& Colour) { SetRole(W, TextRole(W), Colour); }
