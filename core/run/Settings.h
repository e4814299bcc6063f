#pragma once
// The settings file "Quillon.ini": how the installer reached the receiver and
// where its two windows stood. The window code keeps one TSettings for the run:
// ReadSettings fills it at start, the screens and the window update it, and
// WriteSettings stores it.
//
// Applying it to the window: fill IPA1 to IPA4 (through their masks) and
// ServerName before selecting IDType in ServerIDSeln, since typing in those
// fields selects an option of its own.
//
// LogScreen is the transfer log window's place as read. Replace it with that
// window's bounds only once the window has been on screen in this run: a
// window that was never shown has only its layout bounds, and writing those
// would lose the place the user left it at.

#include "CoreCallbacks.h"
#include "WindowBounds.h"

#include <array>
#include <string>

// The host name a network storage box answers to on a home network.
extern const char* const DefaultServerName;
extern const char* const SettingsFileName;  // "Quillon.ini"

struct TScreenInfo {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // The main window's size from its layout, before a stored size applies.
    int LayoutWidth = 700;
    int LayoutHeight = 465;
    // The desktop of all screens together: as on Windows, no stored window
    // size is larger (a window of 30000 x 30000 pixels would take gigabytes).
    int DesktopWidth = 1 << 24;
    int DesktopHeight = 1 << 24;
};

struct TSettings {
    // "Comms Settings": the item index of CommsSeln (0 USB with XP or earlier,
    // 1 USB with Vista, 2 FTP), as stored; not checked against the items.
    int Mode = 0;
    // "FTP Settings": the texts of the screen's fields.
    std::array<std::string, 4> IPField{"192", "168", "1", "77"};
    std::string ServerName = DefaultServerName;
    int IDType = 0;  // item of ServerIDSeln: 0 the address, 1 the host name
    std::string Port = "21";
    std::string Username = "anonymous";
    std::string Password = "mulberry";  // in clear here; stored only sealed
    // A stored sealed value that could not be opened (damaged, empty, sealed
    // with another key), with Password then empty. Written back as it was
    // while the user types no password in its place.
    std::string UnopenedPassword;
    TWindowBounds LogScreen = DefaultWindowBounds;
    TWindowBounds MainScreen = DefaultWindowBounds;
    bool NoConfigScreens = false;  // read without effect, always written as 0
};

// The largest window place or size a stored value gives (the largest size a
// window can have); a value beyond it is taken as this bound, so no
// arithmetic on the places can overflow.
constexpr int MaxWindowCoordinate = 16777215;

// Every key at its default for this screen: the main window centred for its
// layout size, then 700 x 465; the log window 100 pixels right of and below
// the centred 700 x 465 place.
TSettings DefaultSettings(const TScreenInfo& Screen);

// Found: an entry called FoundIn exists (the file in the install folder); the
// keys are then read from FileName (the file beside the program), each
// missing or non-numeric one taking its default. Not found: S becomes
// DefaultSettings. A file that is found but cannot be read gives the level-4
// message "IO error in \"ReadIni\"" and the defaults.
bool ReadSettings(const std::string& FoundIn, const std::string& FileName, const TScreenInfo& Screen,
                  TSettings& S, const TShowMsgFn& ShowMsg);

// The log-on's level-4 text while the password is one that could not be opened.
extern const char* const UnopenedPasswordText;

// Writes every key in the file's order, keeping whatever else the file holds,
// through a temporary file and a rename. On failure the level-4 message
// "IO error in \"WriteIni\"" and False; an existing file that cannot be read
// is left as it is.
bool WriteSettings(const TSettings& S, const std::string& FileName, const TShowMsgFn& ShowMsg);
