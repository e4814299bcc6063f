#pragma once
// Colours of the main window's controls as the script's styling and the
// screens set them: a control's colour is its background, its font colour the
// colour of its text. Text views and entry fields keep theirs in other
// palette roles than labels, panels and group boxes; these calls hide that.

#include <QColor>

#include <cstdint>

class QWidget;

// A colour as the script's parser gives it: R + G * 256 + B * 65536.
QColor ScriptColour(uint32_t Rgb);

QColor ControlColour(const QWidget* W);
QColor FontColour(const QWidget* W);
// A label or panel given a colour paints its background from then on.
void SetControlColour(QWidget* W, const QColor& Colour);
void SetFontColour(QWidget* W, const QColor& Colour);
