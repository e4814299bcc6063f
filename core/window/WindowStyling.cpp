// The styling directives' effect on the window. The engine has logged each
// directive and checked its value; the directives overlap, the later one
// winning, as each sets several elements.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "ControlColours.h"
#include "CoreState.h"
#include "KofUtil.h"
#include "MainWindowSize.h"
#include "RichEditWithLinks.h"
#include "StyleDirectives.h"
#include "TextRoutines.h"
#include "WindowGeometry.h"

#include <QApplication>

#include <initializer_list>

namespace {

using TColourSetter = void (*)(QWidget*, const QColor&);

// The text views are gone after an abort; nothing touches them then.
void Apply(TColourSetter Set, std::initializer_list<QWidget*> Elements, const QColor& Colour)
{
    for (QWidget* W : Elements)
        if (W)
            Set(W, Colour);
}

}  // namespace

void TMainForm::SetTitle(const std::string& Title) { ui->Title->setText(Ansi::ToQString(Title)); }

void TMainForm::SetBackgroundColour(const std::string& Statement)
{
    const std::string Argument = ColourArgument(Statement, StyleKeyword(TStyleTarget::Background).Keyword);
    const QColor Colour = ScriptColour(KofUtil::ParseRGB(Argument));
    Ui::TMainForm& C = *ui;
    SetControlColour(this, Colour);
    Apply(SetControlColour, {C.Title}, Colour);
    Apply(SetFontColour, {C.DemoLabel}, Colour);
    Apply(SetControlColour, {ProgressLabel1, C.HelpPanel, HelpLabel, Memo, C.memoPanel}, Colour);
    Apply(SetControlColour, {C.StartLabel}, QApplication::palette().color(QPalette::Button));
}

void TMainForm::SetStyleColour(TStyleColour Which, uint32_t Rgb)
{
    const QColor Colour = ScriptColour(Rgb);
    Ui::TMainForm& C = *ui;
    switch (Which) {
    case TStyleColour::TitleText: Apply(SetFontColour, {C.Title, C.DemoLabel}, Colour); break;
    case TStyleColour::TitleBgd: Apply(SetControlColour, {C.Title, C.DemoLabel}, Colour); break;
    case TStyleColour::ProgressText: Apply(SetFontColour, {ProgressLabel1, HelpLabel}, Colour); break;
    case TStyleColour::ProgressBgd: Apply(SetControlColour, {ProgressLabel1, HelpLabel}, Colour); break;
    case TStyleColour::HelpText: Apply(SetFontColour, {HelpLabel, Memo}, Colour); break;
    case TStyleColour::HelpBgd: Apply(SetControlColour, {HelpLabel, C.HelpPanel, Memo}, Colour); break;
    case TStyleColour::MessageText: Apply(SetFontColour, {Memo}, Colour); break;
    case TStyleColour::MessageBgd: Apply(SetControlColour, {Memo}, Colour); break;
    }
}

void TMainForm::SetStyleFontSize(TStyleFont Which, int Size)
{
    // A font has no size below one point: such a size leaves the font as it is.
    if (Size < 1)
        return;
    auto SetSize = [Size](std::initializer_list<QWidget*> Elements) {
        for (QWidget* W : Elements) {
            if (!W)
                continue;
            QFont F = W->font();
            F.setPointSize(Size);
            W->setFont(F);
        }
    };
    switch (Which) {
    case TStyleFont::Title: SetSize({ui->Title}); break;
    case TStyleFont::Progress: SetSize({ProgressLabel1}); break;
    case TStyleFont::Help: SetSize({HelpLabel, Memo}); break;
    case TStyleFont::Message: SetSize({Memo}); break;
    }
}

void TMainForm::SetWindowWidth(int Pixels)
{
    // Every control stays within the window and the window on the screen.
    const TWindowBounds Work = WorkArea();
    const int Width = BoundedMainWindowWidth(Pixels, Work);
    if (Width != Pixels)
        ShowMsg(4, "Width of " + Text::IntToStr(Pixels) + " pixels does not fit the screen: the window is " +
                       Text::IntToStr(Width) + " pixels wide");
    if (!ui->StartLabel->isHidden()) {
        // The splash screen keeps the picture's size; the width is the normal
        // window's, which the Start click restores.
        Core.MainWindowBounds.Width = Width;
        Core.MainWindowBounds.Left = LeftWithinWorkArea(Core.MainWindowBounds.Left, Width, Work);
        return;
    }
    Geometry::SetOuterBounds(this, LeftWithinWorkArea(Geometry::OuterLeft(this), Width, Work),
                             Geometry::OuterTop(this), Width, Geometry::OuterHeight(this));
    ArrangeMainWindow();
}
