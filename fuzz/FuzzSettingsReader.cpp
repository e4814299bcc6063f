// The settings reader: "Quillon.ini" of any bytes through the INI module and
// the settings parse, then written back and read again. What was read must
// come back unchanged from the file the program wrote.

#include "FuzzInput.h"
#include "Settings.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Compare(const TSettings& A, const TSettings& B)
{
    const struct {
        const char* Key;
        bool Same;
    } Keys[] = {
        {"Mode", A.Mode == B.Mode},
        {"IPField", A.IPField == B.IPField},
        {"ServerName", A.ServerName == B.ServerName},
        {"IDType", A.IDType == B.IDType},
        {"Port", A.Port == B.Port},
        {"Username", A.Username == B.Username},
        {"Password", A.Password == B.Password},
        {"LogScreen", A.LogScreen == B.LogScreen},
        {"MainScreen", A.MainScreen == B.MainScreen},
    };
    for (const auto& K : Keys)
        if (!K.Same) {
            std::fprintf(stderr, "settings read back differ in %s\n", K.Key);
            std::abort();
        }
}

// The password's key lives in the fuzz folder, never in the user's.
const TFuzzFolder& Folder()
{
    static const TFuzzFolder F;
    static const bool KeyFolder = [] {
        const std::string Config = (F.Path / "config").string();
        return setenv("XDG_CONFIG_HOME", Config.c_str(), 1) == 0;
    }();
    (void)KeyFolder;
    return F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string File = Folder().Write(SettingsFileName, Data, Size);
    TScreenInfo Screen;
    Screen.ScreenWidth = 1920;
    Screen.ScreenHeight = 1080;
    bool Failed = false;
    const TShowMsgFn ShowMsg = [&Failed](int, const std::string&) { Failed = true; };

    TSettings Read;
    if (!ReadSettings(File, File, Screen, Read, ShowMsg) || Failed)
        return 0;
    if (!WriteSettings(Read, File, ShowMsg) || Failed)
        return 0;
    TSettings Again;
    if (!ReadSettings(File, File, Screen, Again, ShowMsg) || Failed)
        return 0;
    Compare(Read, Again);
    return 0;
}
