#include "Settings.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "IniFile.h"
#include "PasswordStore.h"
#include "TextRoutines.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

const char* const DefaultServerName = "nas";
const char* const SettingsFileName = "Quillon.ini";
const char* const UnopenedPasswordText =
    "The stored FTP password could not be opened - please type it again on the FTP settings screen";

namespace {

const char* const Intro = "Intro";
const char* const Comms = "Comms Settings";
const char* const Ftp = "FTP Settings";
const char* const LogScreen = "Log Screen";
const char* const MainScreen = "Main Screen";
const char* const Application = "Application Settings";

const char* const IPKeys[4] = {"IP Field 1", "IP Field 2", "IP Field 3", "IP Field 4"};

int ReadInteger(const TIniFile& Ini, const char* Section, const char* Key, int Default)
{
    const auto Value = Ini.Value(Section, Key);
    if (!Value)
        return Default;
    return Text::ToInt32(Text::Trim(*Value)).value_or(Default);
}

int ReadCoordinate(const TIniFile& Ini, const char* Section, const char* Key, int Default)
{
    return std::clamp(ReadInteger(Ini, Section, Key, Default), -MaxWindowCoordinate, MaxWindowCoordinate);
}

int ReadSize(const TIniFile& Ini, const char* Section, const char* Key, int Default, int Desktop)
{
    return std::min(ReadCoordinate(Ini, Section, Key, Default), std::max(Desktop, 1));
}

void WriteInteger(TIniFile& Ini, const char* Section, const char* Key, int Value)
{
    Ini.WriteString(Section, Key, Text::IntToStr(Value));
}

void WritePlace(TIniFile& Ini, const char* Section, const TWindowBounds& P)
{
    WriteInteger(Ini, Section, "Left", P.Left);
    WriteInteger(Ini, Section, "Top", P.Top);
    WriteInteger(Ini, Section, "Width", P.Width);
    WriteInteger(Ini, Section, "Height", P.Height);
}

// The log window's default place follows the main window's size. A stored
// size may be any 32-bit number: the difference is taken in 64 bits, and its
// half fits again.
TWindowBounds DefaultLogPlace(const TScreenInfo& Screen, const TWindowBounds& Main)
{
    const auto Offset = [](int ScreenSize, int WindowSize) {
        return static_cast<int>((int64_t{ScreenSize} - WindowSize) / 2 + 100);
    };
    return {Offset(Screen.ScreenWidth, Main.Width), Offset(Screen.ScreenHeight, Main.Height), 700, 465};
}

// Reads every key from Ini, which may be empty, in the order in which the
// defaults depend on each other.
TSettings ReadKeys(const TIniFile& Ini, const TScreenInfo& Screen)
{
    TSettings S;
    S.Mode = ReadInteger(Ini, Comms, "Mode", S.Mode);
    for (int I = 0; I < 4; ++I)
        S.IPField[static_cast<size_t>(I)] = Ini.ReadString(Ftp, IPKeys[I], S.IPField[static_cast<size_t>(I)]);
    S.ServerName = Ini.ReadString(Ftp, "Server Name", S.ServerName);
    S.IDType = ReadInteger(Ini, Ftp, "IDType", S.IDType);
    S.Port = Ini.ReadString(Ftp, "Port", S.Port);
    S.Username = Ini.ReadString(Ftp, "Username", S.Username);
    if (const auto Stored = Ini.Value(Ftp, "Password")) {
        const auto Opened = PasswordStore::Open(*Stored);
        S.Password = Opened.value_or(std::string());
        if (!Opened)
            S.UnopenedPassword = *Stored;
    }

    TWindowBounds& M = S.MainScreen;
    M.Left = ReadCoordinate(Ini, MainScreen, "Left", (Screen.ScreenWidth - Screen.LayoutWidth) / 2);
    M.Top = ReadCoordinate(Ini, MainScreen, "Top", (Screen.ScreenHeight - Screen.LayoutHeight) / 2);
    // The main window bounds its stored size to the screen itself, and says so.
    M.Width = ReadCoordinate(Ini, MainScreen, "Width", 700);
    M.Height = ReadCoordinate(Ini, MainScreen, "Height", 465);

    const TWindowBounds LogDefault = DefaultLogPlace(Screen, M);
    TWindowBounds& L = S.LogScreen;
    L.Left = ReadCoordinate(Ini, LogScreen, "Left", LogDefault.Left);
    L.Top = ReadCoordinate(Ini, LogScreen, "Top", LogDefault.Top);
    L.Width = ReadSize(Ini, LogScreen, "Width", LogDefault.Width, Screen.DesktopWidth);
    L.Height = ReadSize(Ini, LogScreen, "Height", LogDefault.Height, Screen.DesktopHeight);

    S.NoConfigScreens = ReadInteger(Ini, Application, "NoConfigScreens", 0) != 0;
    return S;
}

// Only a note for the reader of the file; never read back.
std::string StoredStamp()
{
    QString Stamp = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // Some locales put narrow blanks in times, which 8-bit text lacks.
    Stamp.replace(QChar(0x202F), QLatin1Char(' '));
    return Ansi::FromQString(Stamp);
}

}  // namespace

TSettings DefaultSettings(const TScreenInfo& Screen) { return ReadKeys(TIniFile(), Screen); }

bool ReadSettings(const std::string& FoundIn, const std::string& FileName, const TScreenInfo& Screen,
                  TSettings& S, const TShowMsgFn& ShowMsg)
{
    std::error_code Ec;
    const auto FoundHost = HostPaths::ToHost(FoundIn);
    const bool Found = FoundHost && std::filesystem::exists(*FoundHost, Ec);
    TIniFile Ini;
    if (Found && Ini.Load(FileName) == TIniFile::TLoadResult::Failed)
        ShowMsg(4, "IO error in \"ReadIni\"");
    S = ReadKeys(Ini, Screen);
    return Found;
}

bool WriteSettings(const TSettings& S, const std::string& FileName, const TShowMsgFn& ShowMsg)
{
    TIniFile Ini;
    if (Ini.Load(FileName) == TIniFile::TLoadResult::Failed) {
        ShowMsg(4, "IO error in \"WriteIni\"");
        return false;
    }
    Ini.WriteString(Intro, "Aim", "This is ini file for Quillon");
    Ini.WriteString(Intro, "Stored: ", StoredStamp());
    WriteInteger(Ini, Comms, "Mode", S.Mode);
    for (int I = 0; I < 4; ++I)
        Ini.WriteString(Ftp, IPKeys[I], S.IPField[static_cast<size_t>(I)]);
    Ini.WriteString(Ftp, "Server Name", S.ServerName);
    WriteInteger(Ini, Ftp, "IDType", S.IDType);
    Ini.WriteString(Ftp, "Port", S.Port);
    Ini.WriteString(Ftp, "Username", S.Username);
    // Never in clear: without a key the password is left out of the file. A
    // sealed value that could not be opened stays as it was.
    const auto Sealed =
        S.UnopenedPassword.empty() ? PasswordStore::Protect(S.Password) : std::optional(S.UnopenedPassword);
    Ini.WriteString(Ftp, "Password", Sealed.value_or(""));
    WritePlace(Ini, LogScreen, S.LogScreen);
    WritePlace(Ini, MainScreen, S.MainScreen);
    Ini.WriteString(Application, "NoConfigScreens", "0");
    if (!Ini.Save(FileName) || !Sealed) {
        ShowMsg(4, "IO error in \"WriteIni\"");
        return false;
    }
    return true;
}
