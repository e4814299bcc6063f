#include "ScriptEngine.h"

#include "CoreState.h"
#include "KofUtil.h"
#include "ScriptReader.h"
#include "TextRoutines.h"

#include <cstdint>

std::optional<double> ScriptDecimal(const std::string& S)
{
    if (!KofUtil::IsDecimal(S))
        return std::nullopt;
    const std::string Digits = KofUtil::KeepDigits(S);
    const size_t Point = Digits.find('.');
    std::string Whole = Digits.substr(0, Point);
    while (!Whole.empty() && Whole.front() == '0')
        Whole.erase(Whole.begin());
    if (Whole.size() > 10 || (Whole.size() == 10 && Whole > "2147483647"))
        return std::nullopt;
    return KofUtil::ParseDecimal(S);
}

namespace {

const TScriptLine& Slot(int N)
{
    static const TScriptLine Empty;
    return N >= 1 && N <= MaxStatements ? Core.Statements[static_cast<size_t>(N)] : Empty;
}

// A font size or width: one to MaxLen digits or signs that read as a whole
// number.
std::optional<int> ScriptWhole(const std::string& S, int MaxLen)
{
    if (!KofUtil::IsNumeric(S, MaxLen))
        return std::nullopt;
    const auto V = Text::ToInt32(S);
    return V ? std::optional<int>(*V) : std::nullopt;
}

struct TColourDirective {
    const char* Keyword;
    const char* Logged;
    TStyleColour Which;
};
struct TFontDirective {
    const char* Keyword;
    const char* Logged;
    TStyleFont Which;
};

}  // namespace

void TScriptEngine::DoActions()
{
    Host.ShowProgressBarPanel();
    Host.ShowMsg(3, "\r\nStarting main installation script activities");
    Next = 1;
    Done = false;
    while (Next <= Core.StatementCount && Next <= MaxStatements && !Done) {
        if (Core.IoErrorPending) {
            Core.IoErrorPending = false;
            Host.ShowMsg(4, "Unidentified IO error found at start of \"DoActions\"");
        }
        Host.HandleMessages();
        Host.ApplyF2Toggle();
        const int N = Next++;
        const std::string S = Text::Trim(Slot(N).Text);
        if (!S.empty() && !Text::Contains(S, "GoTo:"))
            Host.ShowMsg(3, "Line " + Text::IntToStr(N) + ":  " + S + " ");
        const bool FailedBefore = Core.InstallFailed;
        RunStatement(S, N);
        if (!FailedBefore && Core.InstallFailed)
            ReportScriptLine(Host, Slot(N).Line);
        Host.HandleMessages();
    }
}

void TScriptEngine::JumpTo(const std::string& Target, bool& Taken)
{
    Taken = false;
    const std::string T = Text::Trim(Target);
    if (!KofUtil::IsNumeric(T, 5))
        return;
    const auto Number = Text::ToInt32(T);
    if (!Number)
        return;
    Taken = true;
    if (*Number < 1)
        Done = true;
    else
        Next = *Number;
}

void TScriptEngine::Condition(bool Result, int N)
{
    if (Result) {
        Next = N + 3;
        return;
    }
    const std::string J = Text::Trim(Slot(N + 2).Text);
    bool Taken = false;
    if (Text::StartsWith(J, "GoTo:"))
        JumpTo(J.substr(5), Taken);
    if (!Taken)
        Next = N + 1;
}

void TScriptEngine::RunStatement(std::string S, int N)
{
    if (S.empty())
        return;
    // Each keyword of the statement's letter is tested in turn on the same
    // text; one taken as "rest" removes itself, so the tests after it see
    // what follows it.
    auto Is = [&S](const char* Keyword) { return Text::StartsWith(S, Keyword); };
    auto Rest = [&S](const char* Keyword) {
        S.erase(0, std::char_traits<char>::length(Keyword));
        return Text::Trim(S);
    };
    auto Col = [&S](const char* Keyword, int Count, bool Trimmed) {
        const std::string A = Text::Copy(S, static_cast<int>(std::char_traits<char>::length(Keyword)) + 1, Count);
        return Trimmed ? Text::Trim(A) : A;
    };
    auto Colour = [&](const TColourDirective& D) {
        if (!Is(D.Keyword))
            return;
        const std::string Value = Col(D.Keyword, 12, false);
        Host.ShowMsg(3, std::string(D.Logged) + Value);
        Host.SetStyleColour(D.Which, KofUtil::ParseRGB(Value));
    };
    auto Font = [&](const TFontDirective& D) {
        if (!Is(D.Keyword))
            return;
        const std::string Value = Col(D.Keyword, 12, true);
        if (const auto Size = ScriptWhole(Value, 2)) {
            Host.ShowMsg(3, std::string(D.Logged) + Value);
            Host.SetStyleFontSize(D.Which, *Size);
        }
    };
    const std::string Help = Slot(N + 1).Text;

    switch (S[0]) {
    case 'A':
        if (Is("AllowExtraCfg")) {
            Core.AllowExtraCfg = true;
            Host.ShowMsg(3, "Allowing extra \".cfg\" files");
        }
        break;
    case 'B':
        if (Is("Background=RGB(")) {
            Host.ShowMsg(3, "Setting main background colour to RGB(" + Col("Background=RGB(", 12, false));
            Host.SetBackgroundColour(S);
        }
        break;
    case 'C':
        if (Is("CleanMainDir:"))
            Host.CleanMainDir();
        if (Is("ClearSourceDir:"))
            Host.ClearSourceDir();
        if (Is("CopyFile:"))
            Host.ScriptCopyFile(Rest("CopyFile:"));
        break;
    case 'D':
        if (Is("DeleteFile:"))
            Host.ScriptDeleteFile(Rest("DeleteFile:"));
        if (Is("DirConditional:")) {
            if (!Text::EndsWith(Col("DirConditional:", 300, true), "\\"))
                S += "\\";
            Condition(Host.TargetExists(Col("DirConditional:", 300, true), Help), N);
        }
        if (Is("DisplayProgress:"))
            SetDisplayProgress(Rest("DisplayProgress:"));
        break;
    case 'E':
        if (Is("ErrorTxtFile:"))
            Core.ErrorTxtFile = Rest("ErrorTxtFile:");
        if (Is("ExtraCfgHelp:")) {
            Host.SetCfgFileHelp(Col("ExtraCfgHelp:", 255, true));
            Host.ShowMsg(3, "Displaying help for selection of extra \".cfg\" files");
        }
        if (Is("Exit:"))
            Done = true;
        break;
    case 'F':
        if (Is("FileConditional:"))
            Condition(Host.TargetExists(Col("FileConditional:", 300, true), Help), N);
        if (Is("FailMsg:"))
            Core.FailMsg = Rest("FailMsg:");
        break;
    case 'G':
        if (Is("GoTo:")) {
            bool Taken = false;
            JumpTo(Rest("GoTo:"), Taken);
        }
        break;
    case 'H':
        Font({"HelpFontSize:", "Setting help font size to ", TStyleFont::Help});
        Colour({"HelpBgd=RGB(", "Setting help background colour to RGB(", TStyleColour::HelpBgd});
        Colour({"HelpText=RGB(", "Setting help text colour to RGB(", TStyleColour::HelpText});
        break;
    case 'I':
        if (Is("InternetConnectionConditional:"))
            Condition(Host.InternetConnectionAnswers(Col("InternetConnectionConditional:", 100, true)), N);
        break;
    case 'L':
        if (Is("LoadFw:"))
            Host.ScriptLoadFirmware(Rest("LoadFw:"));
        if (Is("LoadFiles:") && !Host.DownloadWithRetry(Rest("LoadFiles:"))) {
            Core.InstallFailed = true;
            Done = true;
        }
        break;
    case 'M':
        if (Is("MkDir:"))
            Host.ScriptMkDir(Rest("MkDir:"));
        if (Is("MsgTime:")) {
            if (const auto Seconds = ScriptDecimal(Rest("MsgTime:")))
                Core.MsgTime = *Seconds;
        }
        Colour({"MessageText=RGB(", "Setting message text colour to RGB(", TStyleColour::MessageText});
        Colour({"MessageBgd=RGB(", "Setting message background colour to RGB(", TStyleColour::MessageBgd});
        Font({"MessageFontSize:", "Setting final text font size to ", TStyleFont::Message});
        break;
    case 'P':
        Colour({"ProgressBgd=RGB(", "Setting progress background colour to RGB(", TStyleColour::ProgressBgd});
        Font({"ProgressFontSize:", "Setting progress font size to ", TStyleFont::Progress});
        Colour({"ProgressText=RGB(", "Setting progress text colour to RGB(", TStyleColour::ProgressText});
        break;
    case 'R':
        if (Is("ResetZivod:")) {
            if (Host.ResetZivod())
                Host.ShowMsg(4, "Zivod has been instructed to reboot");
            else
                Host.ShowMsg(2, "Problem rebooting Zivod");
        }
        if (Is("RmDir:"))
            Host.ScriptRmDir(Rest("RmDir:"));
        break;
    case 'S':
        if (Is("SaveLog to:")) {
            Core.LogDir = Rest("SaveLog to:");
            Host.ShowMsg(3, "Setting directory for log file to \"" + Core.LogDir + "\"");
        }
        if (Is("SelectFinalCleanUp:")) {
            Core.FinalCleanUp = true;
            Host.ShowMsg(3, "Selecting final clean up to remove all downloaded etc files");
        }
        if (Is("ShowErrorMessage:")) {
            ShowScriptMessage(Col("ShowErrorMessage:", 255, false));
            Core.InstallFailed = true;
            Done = true;
        }
        if (Is("ShowMessage:"))
            ShowScriptMessage(Col("ShowMessage:", 255, false));
        if (Is("SuccessMsg:"))
            Core.SuccessMsg = Rest("SuccessMsg:");
        if (Is("SuccessTxtFile:"))
            Core.SuccessTxtFile = Rest("SuccessTxtFile:");
        break;
    case 'T':
        if (Is("Title:")) {
            const std::string Title = Rest("Title:");
            Host.SetTitle(Title);
            Host.ShowMsg(3, "Title set to \"" + Title + "\"");
        }
        Colour({"TitleText=RGB(", "Setting title text colour to RGB(", TStyleColour::TitleText});
        Font({"TitleFontSize:", "Setting title font size to ", TStyleFont::Title});
        Colour({"TitleBgd=RGB(", "Setting title background colour to RGB(", TStyleColour::TitleBgd});
        break;
    case 'U':
        // The switches shape the whole installation, and the connection
        // takes them as the early part leaves them; a later one would make
        // the run report work it never did, so it changes nothing.
        if (Is("UseDemoMode") && Core.EarlyPartRunning) {
            Core.CommsMode = 0;
            Host.ShowDemoLabel("");
            Host.ShowMsg(3, "Selecting demo mode");
        }
        if (Is("UseTestMode") && Core.EarlyPartRunning) {
            Core.TestMode = true;
            Host.ShowDemoLabel("TEST MODE");
            Host.ShowMsg(3, "Selecting test mode");
        }
        if (Is("UserConditional:"))
            Condition(Host.AskYesNo(Col("UserConditional:", 300, true), Help), N);
        break;
    case 'W':
        if (Is("Width:")) {
            const std::string Value = Col("Width:", 100, true);
            if (const auto Pixels = ScriptWhole(Value, 4)) {
                Host.ShowMsg(3, "Setting window width to " + Value + " pixels");
                Host.SetWindowWidth(*Pixels);
            }
        }
        break;
    default: break;
    }
}

void TScriptEngine::SetDisplayProgress(const std::string& Argument)
{
    Core.DisplayProgress = Text::StartsWith(Argument, "On");
    Host.ShowMsg(3, Core.DisplayProgress ? "Switching progress display on" : "Switching progress display off");
}

void TScriptEngine::ShowScriptMessage(const std::string& Line)
{
    double Seconds = 0;
    std::string Message = Line;
    const int Open = Text::Pos("[", Line);
    if (Open > 0) {
        Message = Text::Copy(Line, 1, Open - 1);
        const int Close = Text::PosFrom("]", Line, Open + 1);
        const std::string Time =
            Text::Trim(Close > 0 ? Text::Copy(Line, Open + 1, Close - Open - 1) : Text::CopyFrom(Line, Open + 1));
        if (const auto V = ScriptDecimal(Time))
            Seconds = *V;
    }
    Message = Text::Trim(Message);
    std::string HelpText;
    const int And = Text::Pos("&&", Message);
    if (And > 0) {
        HelpText = Text::CopyFrom(Message, And + 2);
        Message = Text::Copy(Message, 1, And - 1);
    }
    Host.ShowMsg(1, Text::Trim(Message));
    if (And > 0)
        Host.ShowHelpText(Text::Trim(HelpText));
    if (Seconds > 0)
        Host.Delay(Seconds);
}
