// The styling directives' effect on the window. The engine has logged each
// directive and checked its value. Colours and font sizes are placeholders
// until the styling is in place.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "WindowGeometry.h"

void TMainForm::SetTitle(const std::string& Title) { ui->Title->setText(Ansi::ToQString(Title)); }

void TMainForm::SetBackgroundColour(const std::string&) {}
void TMainForm::SetStyleColour(TStyleColour, uint32_t) {}
void TMainForm::SetStyleFontSize(TStyleFont, int) {}

void TMainForm::SetWindowWidth(int Pixels)
{
    Geometry::SetOuterWidth(this, Pixels);
    ArrangeMainWindow();
}
