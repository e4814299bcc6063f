#pragma once
// Recording stand-ins for the main window, so the script engine runs
// without one: every message and every call the engine makes is kept in
// order, and the answers of questions and tests are set before the run.

#include "CoreState.h"
#include "MessageRecorder.h"
#include "ScriptHost.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

template <class TBase>
class TRecorderBase : public TBase, public TMessageLog {
public:
    void ShowMsg(int Level, const std::string& Text) override
    {
        Record(Level, Text);
        Calls.push_back("ShowMsg " + std::to_string(Level) + " " + Text);
    }
    void HandleMessages() override { ++Pumps; }

    // Every call in order, messages included, as "Name argument".
    std::vector<std::string> Calls;
    int Pumps = 0;
};

using TMessageRecorder = TRecorderBase<TScriptMessages>;

class TRecordingHost : public TRecorderBase<TScriptHost> {
public:
    // Answers given in order; a question or test without one answers false.
    std::deque<bool> Answers;
    bool DownloadResult = true;
    bool ResetResult = true;
    // Run when a command is called (e.g. to mark a failure).
    std::function<void(const std::string&)> OnCommand;

    void ShowHelpText(const std::string& Text) override { Calls.push_back("ShowHelpText " + Text); }
    void ApplyF2Toggle() override { Calls.push_back("ApplyF2Toggle"); }
    void Delay(double Seconds) override { Calls.push_back("Delay " + std::to_string(Seconds)); }
    void ShowProgressBarPanel() override { Calls.push_back("ShowProgressBarPanel"); }
    void ShowDemoLabel(const std::string& Caption) override { Calls.push_back("ShowDemoLabel " + Caption); }
    void SetCfgFileHelp(const std::string& Text) override { Calls.push_back("SetCfgFileHelp " + Text); }
    void SetTitle(const std::string& Title) override { Calls.push_back("SetTitle " + Title); }
    void SetBackgroundColour(const std::string& S) override { Calls.push_back("SetBackgroundColour " + S); }
    void SetStyleColour(TStyleColour Which, uint32_t Colour) override
    {
        Calls.push_back("SetStyleColour " + std::to_string(static_cast<int>(Which)) + " " + std::to_string(Colour));
    }
    void SetStyleFontSize(TStyleFont Which, int Size) override
    {
        Calls.push_back("SetStyleFontSize " + std::to_string(static_cast<int>(Which)) + " " + std::to_string(Size));
    }
    void SetWindowWidth(int Pixels) override { Calls.push_back("SetWindowWidth " + std::to_string(Pixels)); }
    void ScriptCopyFile(const std::string& A) override { Command("ScriptCopyFile " + A); }
    void ScriptDeleteFile(const std::string& A) override { Command("ScriptDeleteFile " + A); }
    void ScriptMkDir(const std::string& A) override { Command("ScriptMkDir " + A); }
    void ScriptRmDir(const std::string& A) override { Command("ScriptRmDir " + A); }
    void ScriptLoadFirmware(const std::string& A) override { Command("ScriptLoadFirmware " + A); }
    bool TargetExists(const std::string& Path, const std::string& Help) override
    {
        Calls.push_back("TargetExists " + Path + " ~ " + Help);
        return NextAnswer();
    }
    bool AskYesNo(const std::string& Question, const std::string& Help) override
    {
        Calls.push_back("AskYesNo " + Question + " ~ " + Help);
        return NextAnswer();
    }
    bool InternetConnectionAnswers(const std::string& Url) override
    {
        Calls.push_back("InternetConnectionAnswers " + Url);
        return NextAnswer();
    }
    bool DownloadWithRetry(const std::string& A) override
    {
        Command("DownloadWithRetry " + A);
        return DownloadResult;
    }
    void ClearSourceDir() override { Command("ClearSourceDir"); }
    void CleanMainDir() override { Command("CleanMainDir"); }
    bool ResetZivod() override
    {
        Command("ResetZivod");
        return ResetResult;
    }

    // The calls other than messages and the engine's own pumping.
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> R;
        for (const std::string& C : Calls)
            if (C.rfind("ShowMsg ", 0) != 0 && C != "ApplyF2Toggle")
                R.push_back(C);
        return R;
    }

private:
    bool NextAnswer()
    {
        if (Answers.empty())
            return false;
        const bool A = Answers.front();
        Answers.pop_front();
        return A;
    }
    void Command(const std::string& C)
    {
        Calls.push_back(C);
        if (OnCommand)
            OnCommand(C);
    }
};

// Puts the lines into Core.ScriptLines as the reader would (line numbers
// from 1) and sets the count.
inline void LoadScriptLines(const std::vector<std::string>& Lines)
{
    for (TScriptLine& L : Core.ScriptLines)
        L = TScriptLine();
    int N = 0;
    for (const std::string& L : Lines) {
        ++N;
        Core.ScriptLines[static_cast<size_t>(N)] = {L, N};
    }
    Core.StatementCount = N;
}

// The statement table's slots 1 to Core.StatementCount.
inline std::vector<std::string> StatementTexts()
{
    std::vector<std::string> R;
    for (int I = 1; I <= Core.StatementCount && I <= MaxStatements; ++I)
        R.push_back(Core.Statements[static_cast<size_t>(I)].Text);
    return R;
}
