#pragma once
// What the script engine needs of the main window. The engine itself is plain
// C++; TMainForm implements these, and tests implement them with recorders.

#include <cstdint>
#include <string>

// Messages and the window's pending events: all the reader, the compiler and
// the path rules need.
class TScriptMessages {
public:
    virtual ~TScriptMessages() = default;
    // The core's message routine: levels 1 to 4 are logged, 1 to 3 shown.
    virtual void ShowMsg(int Level, const std::string& Text) = 0;
    // Lets pending window messages be handled once.
    virtual void HandleMessages() = 0;
};

// The elements the styling directives change.
enum class TStyleColour { TitleText, TitleBgd, ProgressText, ProgressBgd, HelpText, HelpBgd, MessageText, MessageBgd };
enum class TStyleFont { Title, Progress, Help, Message };

class TScriptHost : public TScriptMessages {
public:
    // Message display.
    virtual void ShowHelpText(const std::string& Text) = 0;
    virtual void ApplyF2Toggle() = 0;
    // Waits Seconds while window messages go on being handled.
    virtual void Delay(double Seconds) = 0;

    // Window parts.
    // Shows the progress-bar panel unless the splash screen is up.
    virtual void ShowProgressBarPanel() = 0;
    // Shows DemoLabel centred; a non-empty Caption replaces its text first.
    virtual void ShowDemoLabel(const std::string& Caption) = 0;
    virtual void SetCfgFileHelp(const std::string& Text) = 0;

    // Styling directives; the engine has logged each and checked its value.
    virtual void SetTitle(const std::string& Title) = 0;
    virtual void SetBackgroundColour(const std::string& Statement) = 0;
    virtual void SetStyleColour(TStyleColour Which, uint32_t Colour) = 0;
    virtual void SetStyleFontSize(TStyleFont Which, int Size) = 0;
    virtual void SetWindowWidth(int Pixels) = 0;

    // File and folder commands; each marks its own failure in InstallFailed.
    virtual void ScriptCopyFile(const std::string& Argument) = 0;
    virtual void ScriptDeleteFile(const std::string& Argument) = 0;
    virtual void ScriptMkDir(const std::string& Argument) = 0;
    virtual void ScriptRmDir(const std::string& Argument) = 0;
    virtual void ScriptLoadFirmware(const std::string& Argument) = 0;

    // Conditions: a file or folder (trailing "\") exists; the user answers Yes;
    // the internet answers a request to Url.
    virtual bool TargetExists(const std::string& Path, const std::string& Help) = 0;
    virtual bool AskYesNo(const std::string& Question, const std::string& Help) = 0;
    virtual bool InternetConnectionAnswers(const std::string& Url) = 0;

    // Whether a receiver test could not tell since the last call (the link
    // has reported why); the statement then fails.
    virtual bool ReceiverUnanswered() { return false; }

    // Downloads, clean-up and the receiver's reboot.
    virtual bool DownloadWithRetry(const std::string& Argument) = 0;
    virtual void ClearSourceDir() = 0;
    virtual void CleanMainDir() = 0;
    virtual bool ResetZivod() = 0;
};
