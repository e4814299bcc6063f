// The settings file "Quillon.ini" on the window: read into the connection
// screens' fields and the two windows' places at the start of a run, and
// written from them after the screens, at wrap-up and at the close.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "ConnectionInput.h"
#include "CoreState.h"
#include "MainWindowSize.h"
#include "ScreenFields.h"
#include "Settings.h"
#include "StartupFolders.h"
#include "TextRoutines.h"
#include "Tovik.h"
#include "WindowGeometry.h"

#include <QLineEdit>
#include <QScreen>

std::string TMainForm::PortText() const
{
    // The stored text while the field still shows what the file gave it.
    const std::string Shown = MaskedFieldValue(FieldText(ui->port));
    return StoredPort && Shown == StoredPortShown ? *StoredPort : Shown;
}

std::string TMainForm::SettingsFile() const
{
    // A window without a program file (a test of the window alone) has no
    // settings file of its own.
    return ProgramFile.empty() ? std::string() : ProgramFolder(ProgramFile) + SettingsFileName;
}

bool TMainForm::ReadIni()
{
    // The stored places are the frame's: the window's own must be known.
    Geometry::WaitUntilFramed(this);
    TScreenInfo Screen;
    Screen.ScreenWidth = Geometry::ScreenWidth(this);
    Screen.ScreenHeight = Geometry::ScreenHeight(this);
    Screen.LayoutWidth = Geometry::OuterWidth(this);
    Screen.LayoutHeight = Geometry::OuterHeight(this);
    if (const QScreen* Desktop = screen()) {
        Screen.DesktopWidth = Desktop->virtualSize().width();
        Screen.DesktopHeight = Desktop->virtualSize().height();
    }

    TSettings S = DefaultSettings(Screen);
    const std::string FileName = SettingsFile();
    // Looked for in the install folder, read beside the program.
    const bool Found = !FileName.empty() &&
                       ReadSettings(SettingsFileName, FileName, Screen, S,
                                    [this](int Level, const std::string& Text) { ShowMsg(Level, Text); });
    Ui::TMainForm& C = *ui;
    if (Found) {
        SetItemIndex(CommsItems(C), S.Mode);
        QLineEdit* const Address[] = {C.IPA1, C.IPA2, C.IPA3, C.IPA4};
        for (size_t I = 0; I < S.IPField.size(); ++I)
            Address[I]->setText(Ansi::ToQString(S.IPField[I]));
        C.ServerName->setText(Ansi::ToQString(S.ServerName));
        // After the fields: filling them selects an option of its own.
        SetItemIndex(ServerIDItems(C), S.IDType);
        // A stored port the field's mask would change (cut a sixth digit, drop
        // a letter) is not put there: the field stays empty and the stored
        // text is what the connection is refused for.
        C.port->setText(Ansi::ToQString(S.Port));
        if (MaskedFieldValue(FieldText(C.port)) != MaskedFieldValue(S.Port))
            C.port->clear();
        StoredPort = S.Port;
        StoredPortShown = MaskedFieldValue(FieldText(C.port));
        C.UserName->setText(Ansi::ToQString(S.Username));
        C.Password->setText(Ansi::ToQString(S.Password));
        UnopenedPassword = S.UnopenedPassword;
    }
    // The place as stored, the size within what shows every control.
    const TWindowBounds& M = S.MainScreen;
    const TWindowBounds Work = WorkArea();
    const int Width = BoundedMainWindowWidth(M.Width, Work);
    const int Height = BoundedMainWindowHeight(M.Height, Work);
    if (Width != M.Width || Height != M.Height)
        ShowMsg(4, "Stored window size " + Text::IntToStr(M.Width) + " x " + Text::IntToStr(M.Height) +
                       " does not fit the screen: the window is " + Text::IntToStr(Width) + " x " +
                       Text::IntToStr(Height));
    Geometry::SetOuterBounds(this, M.Left, M.Top, Width, Height);
    Core.LogWindowBounds = S.LogScreen;
    return Found;
}

void TMainForm::WriteIni()
{
    const std::string FileName = SettingsFile();
    if (FileName.empty())
        return;
    const Ui::TMainForm& C = *ui;
    TSettings S;
    S.Mode = ItemIndex(CommsItems(C));
    const QLineEdit* const Address[] = {C.IPA1, C.IPA2, C.IPA3, C.IPA4};
    for (size_t I = 0; I < S.IPField.size(); ++I)
        S.IPField[I] = MaskedFieldValue(FieldText(Address[I]));
    S.ServerName = FieldText(C.ServerName);
    S.IDType = ItemIndex(ServerIDItems(C));
    S.Port = PortText();
    S.Username = FieldText(C.UserName);
    S.Password = FieldText(C.Password);
    if (S.Password.empty())
        S.UnopenedPassword = UnopenedPassword;

    // A log window never shown in this run has only its layout's place: the
    // stored one stays.
    S.LogScreen = LogWindowShown ? TWindowBounds{Geometry::OuterLeft(TovikWindow), Geometry::OuterTop(TovikWindow),
                                                 Geometry::OuterWidth(TovikWindow), Geometry::OuterHeight(TovikWindow)}
                                 : Core.LogWindowBounds;
    // While the splash screen is up the window has the picture's size; the
    // normal window's place is the one to keep.
    S.MainScreen = C.StartLabel->isHidden()
                       ? TWindowBounds{Geometry::OuterLeft(this), Geometry::OuterTop(this), Geometry::OuterWidth(this),
                                       Geometry::OuterHeight(this)}
                       : Core.MainWindowBounds;
    WriteSettings(S, FileName, [this](int Level, const std::string& Text) { ShowMsg(Level, Text); });
}
