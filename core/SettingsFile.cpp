// Placeholder until the settings file is in place: no file is read or
// written, and the windows take their default places.
#include "MainForm.h"

#include "CoreState.h"
#include "WindowGeometry.h"

bool TMainForm::ReadIni()
{
    const int ScreenW = Geometry::ScreenWidth(this), ScreenH = Geometry::ScreenHeight(this);
    Geometry::SetOuterLeft(this, (ScreenW - Geometry::OuterWidth(this)) / 2);
    Geometry::SetOuterTop(this, (ScreenH - Geometry::OuterHeight(this)) / 2);
    Geometry::SetOuterWidth(this, 700);
    Geometry::SetOuterHeight(this, 465);
    Core.LogWindowBounds = {(ScreenW - 700) / 2 + 100, (ScreenH - 465) / 2 + 100, 700, 465};
    return false;
}

void TMainForm::WriteIni() {}
