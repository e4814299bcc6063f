/*
 * Runs the compiled statement table as a small interpreter. DoActions takes one slot at a time and
 * moves Next past it before RunStatement carries it out, so conditions and jumps steer the run
 * just by writing Next, and setting Done ends it. Settings are stored in Core, while the window,
 * files and receiver are reached through Host. Core.InstallFailed records a failure but does not
 * stop the loop by itself; a statement that must stop the run sets Done as well.
 */
#include "ScriptEngine.h"

#include "CoreState.h"
#include "KofUtil.h"
#include "NumericArgument.h"
#include "ScriptKeywords.h"
#include "ScriptReader.h"
#include "StyleDirectives.h"
#include "TextRoutines.h"

#include <cstdint>

std::optional<double> ScriptDecimal(const std::string& S)
{
    if (!KofUtil::IsDecimal(S))
        return std::nullopt;
    const std::string Digits = KofUtil::KeepDigits(S);
    const size_t Point = Digits.find('.');
    std::string Whole = Digits.substr(0, Point);
    // Leading zeros would spoil the length test below: "00000000012" has eleven digits but is only
    // 12.
    while (!Whole.empty() && Whole.front() == '0')
        Whole.erase(Whole.begin());
    // Between two texts of ten digits, text order is numeric order, so "2147483647" passes and
    // "2147483648" is refused. Digits after the point play no part.
    if (Whole.size() > 10 || (Whole.size() == 10 && Whole > "2147483647"))
        return std::nullopt;
    return KofUtil::ParseDecimal(S);
}

namespace {

// A number outside 1 to MaxStatements reads as an empty slot, so callers may look ahead to N + 1
// and N + 2 at the table's end. The empty slot is static because a reference to it is returned.
const TScriptLine& Slot(int N)
{
    static const TScriptLine Empty;
    return N >= 1 && N <= MaxStatements ? Core.Statements[static_cast<size_t>(N)] : Empty;
}

// A jump the compiler wrote, or a slot placed in the table by hand (line 0);
// a "GoTo:" line of the script always carries its line.
bool WrittenJump(const TScriptLine& S) { return S.Jump || S.Line == 0; }

// What a styling directive other than "Title:" sets in the window.
void ApplyStyle(TScriptHost& Host, const TStyleDirective& D, const std::string& Statement)
{
    using T = TStyleTarget;
    switch (D.Target) {
    // The background gets the whole statement text; the other targets get the colour or number
    // already read from it.
    case T::Background: Host.SetBackgroundColour(Statement); break;
    case T::TitleText: Host.SetStyleColour(TStyleColour::TitleText, D.Colour); break;
    case T::TitleBgd: Host.SetStyleColour(TStyleColour::TitleBgd, D.Colour); break;
    case T::ProgressText: Host.SetStyleColour(TStyleColour::ProgressText, D.Colour); break;
    case T::ProgressBgd: Host.SetStyleColour(TStyleColour::ProgressBgd, D.Colour); break;
    case T::HelpText: Host.SetStyleColour(TStyleColour::HelpText, D.Colour); break;
    case T::HelpBgd: Host.SetStyleColour(TStyleColour::HelpBgd, D.Colour); break;
    case T::MessageText: Host.SetStyleColour(TStyleColour::MessageText, D.Colour); break;
    case T::MessageBgd: Host.SetStyleColour(TStyleColour::MessageBgd, D.Colour); break;
    case T::TitleFontSize: Host.SetStyleFontSize(TStyleFont::Title, D.Number); break;
    case T::ProgressFontSize: Host.SetStyleFontSize(TStyleFont::Progress, D.Number); break;
    case T::HelpFontSize: Host.SetStyleFontSize(TStyleFont::Help, D.Number); break;
    case T::MessageFontSize: Host.SetStyleFontSize(TStyleFont::Message, D.Number); break;
    case T::Width: Host.SetWindowWidth(D.Number); break;
    // Style sets the title itself and returns before it gets here.
    case T::Title: break;
    }
}

}  // namespace

void TScriptEngine::DoActions()
{
    Host.ShowProgressBarPanel();
    Host.ShowMsg(3, "\r\nStarting main installation script activities");
    Next = 1;
    Done = false;
    // After a compile StatementCount is the empty slot behind the last statement, and running it
    // does nothing. A jump beyond the table also ends the loop here.
    while (Next <= Core.StatementCount && Next <= MaxStatements && !Done) {
        Host.HandleMessages();
        Host.ApplyF2Toggle();
        // Next must advance before the statement runs; done afterwards, it would push a jump's
        // target on by one.
        const int N = Next++;
        const std::string S = Text::Trim(Slot(N).Text);
        // Statements containing "GoTo:" are run without being logged.
        if (!S.empty() && !Text::Contains(S, Keywords::GoTo))
            Host.ShowMsg(3, "Line " + Text::IntToStr(N) + ":  " + S + " ");
        const bool FailedBefore = Core.InstallFailed;
        // This call discards an unanswered test left from earlier, so the one after RunStatement
        // speaks for this statement alone.
        Host.ReceiverUnanswered();
        RunStatement(S, N);
        // A receiver test that could not tell leaves nothing installed on a
        // guess.
        if (Host.ReceiverUnanswered())
            Core.InstallFailed = true;
        // Only the statement that turns the flag on names its line; those that follow in a failed
        // run do not repeat it.
        if (!FailedBefore && Core.InstallFailed)
            ReportScriptLine(Host, Slot(N).Line);
        Host.HandleMessages();
    }
}

void TScriptEngine::JumpTo(const std::string& Target, bool& Taken)
{
    Taken = false;
    // An argument that is not accepted as a number leaves Next alone and Taken false, so the
    // caller decides where to go on. "7" makes slot 7 the next one, and "0" ends the run.
    const auto Number = NumericArgument(Text::Trim(Target), 5);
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
    // The help text and the false jump lie in N + 1 and N + 2, so the true branch starts at N + 3:
    // a condition in slot 1 goes on at slot 4.
    if (Result) {
        Next = N + 3;
        return;
    }
    // When the condition is false, the jump is read straight out of its slot: "GoTo: 6" in slot 3
    // sends a condition in slot 1 to slot 6.
    const std::string J = Text::Trim(Slot(N + 2).Text);
    bool Taken = false;
    if (WrittenJump(Slot(N + 2)) && Text::StartsWith(J, Keywords::GoTo))
        JumpTo(J.substr(std::char_traits<char>::length(Keywords::GoTo)), Taken);
    if (!Taken)
        Next = N + 1;
}

void TScriptEngine::RunStatement(std::string S, int N)
{
    // The switch below reads S[0], so an empty slot has to leave here.
    if (S.empty())
        return;
    // Each keyword of the statement's letter is tested in turn on the same
    // text; one taken as "rest" removes itself, so the tests after it see
    // what follows it.
    auto Is = [&S](const char* Keyword) { return Text::StartsWith(S, Keyword); };
    auto Rest = [&S](const char* Keyword) {
        // S itself keeps its leading blanks; only the returned copy is trimmed. Call this once per
        // keyword, as a second call would cut into the argument.
        S.erase(0, std::char_traits<char>::length(Keyword));
        return Text::Trim(S);
    };
    auto Col = [&S](const char* Keyword, int Count, bool Trimmed) {
        // Reads the argument without changing S. Copy counts columns from 1, hence the + 1, and
        // Count caps the length taken.
        const std::string A = Text::Copy(S, static_cast<int>(std::char_traits<char>::length(Keyword)) + 1, Count);
        return Trimmed ? Text::Trim(A) : A;
    };
    // A styling directive is logged, then set; "Title:" is set first and
    // taken as "rest".
    auto Style = [&](TStyleTarget Target) {
        // No result means nothing to set, which lets one case offer the same statement to several
        // targets in turn.
        const auto D = ReadStyleDirective(Target, S);
        if (!D)
            return;
        if (Target == TStyleTarget::Title) {
            Host.SetTitle(D->Title);
            Host.ShowMsg(3, D->StepText);
            Rest(StyleKeyword(Target).Keyword);
            return;
        }
        Host.ShowMsg(3, D->StepText);
        ApplyStyle(Host, *D, S);
    };
    // For a condition the next slot holds its help text; for other statements it is simply the
    // slot that follows, and the value goes unused.
    const std::string Help = Slot(N + 1).Text;

    switch (S[0]) {
    case 'A':
        if (Is(Keywords::AllowExtraCfg)) {
            Core.AllowExtraCfg = true;
            Host.ShowMsg(3, "Allowing extra \".cfg\" files");
        }
        break;
    case 'B':
        Style(TStyleTarget::Background);
        break;
    case 'C':
        if (Is(Keywords::CleanMainDir))
            Host.CleanMainDir();
        if (Is(Keywords::ClearSourceDir))
            Host.ClearSourceDir();
        if (Is(Keywords::CopyFile))
            Host.ScriptCopyFile(Rest(Keywords::CopyFile));
        break;
    case 'D':
        if (Is(Keywords::DeleteFile))
            Host.ScriptDeleteFile(Rest(Keywords::DeleteFile));
        if (Is(Keywords::DirConditional)) {
            // The trailing "\" is what tells the host that a folder is meant, so it is added when
            // lacking: "C:\Data" is asked for as "C:\Data\".
            if (!Text::EndsWith(Col(Keywords::DirConditional, 300, true), "\\"))
                S += "\\";
            Condition(Host.TargetExists(Col(Keywords::DirConditional, 300, true), Help), N);
        }
        if (Is(Keywords::DisplayProgress))
            SetDisplayProgress(Rest(Keywords::DisplayProgress));
        break;
    case 'E':
        if (Is(Keywords::ErrorTxtFile))
            Core.ErrorTxtFile = Rest(Keywords::ErrorTxtFile);
        if (Is(Keywords::ExtraCfgHelp)) {
            Host.SetCfgFileHelp(Col(Keywords::ExtraCfgHelp, 255, true));
            Host.ShowMsg(3, "Displaying help for selection of extra \".cfg\" files");
        }
        // Ends the run without marking it as failed.
        if (Is(Keywords::Exit))
            Done = true;
        break;
    case 'F':
        if (Is(Keywords::FileConditional))
            Condition(Host.TargetExists(Col(Keywords::FileConditional, 300, true), Help), N);
        if (Is(Keywords::FailMsg))
            Core.FailMsg = Rest(Keywords::FailMsg);
        break;
    case 'G':
        // A "GoTo:" of the script itself (the reader reports it) is no jump.
        if (Is(Keywords::GoTo) && WrittenJump(Slot(N))) {
            bool Taken = false;
            JumpTo(Rest(Keywords::GoTo), Taken);
        }
        break;
    case 'H':
        Style(TStyleTarget::HelpFontSize);
        Style(TStyleTarget::HelpBgd);
        Style(TStyleTarget::HelpText);
        break;
    case 'I':
        if (Is(Keywords::InternetConnectionConditional))
            Condition(Host.InternetConnectionAnswers(Col(Keywords::InternetConnectionConditional, 100, true)), N);
        break;
    case 'L':
        if (Is(Keywords::LoadFw))
            Host.ScriptLoadFirmware(Rest(Keywords::LoadFw));
        // The keyword test comes first so that other statements start no download. A failed
        // download sets Done too, so no later statement runs without the files.
        if (Is(Keywords::LoadFiles) && !Host.DownloadWithRetry(Rest(Keywords::LoadFiles))) {
            Core.InstallFailed = true;
            Done = true;
        }
        break;
    case 'M':
        if (Is(Keywords::MkDir))
            Host.ScriptMkDir(Rest(Keywords::MkDir));
        if (Is(Keywords::MsgTime)) {
            // An argument that is no valid number keeps the previous MsgTime, while an empty one
            // sets it to 0.
            if (const auto Seconds = ScriptDecimal(Rest(Keywords::MsgTime)))
                Core.MsgTime = *Seconds;
        }
        Style(TStyleTarget::MessageText);
        Style(TStyleTarget::MessageBgd);
        Style(TStyleTarget::MessageFontSize);
        break;
    case 'P':
        Style(TStyleTarget::ProgressBgd);
        Style(TStyleTarget::ProgressFontSize);
        Style(TStyleTarget::ProgressText);
        break;
    case 'R':
        // A failed reboot is reported, but InstallFailed is not set here.
        if (Is(Keywords::ResetZivod)) {
            if (Host.ResetZivod())
                Host.ShowMsg(4, "Zivod has been instructed to reboot");
            else
                Host.ShowMsg(2, "Problem rebooting Zivod");
        }
        if (Is(Keywords::RmDir))
            Host.ScriptRmDir(Rest(Keywords::RmDir));
        break;
    case 'S':
        if (Is(Keywords::SaveLogTo)) {
            Core.LogDir = Rest(Keywords::SaveLogTo);
            Host.ShowMsg(3, "Setting directory for log file to \"" + Core.LogDir + "\"");
        }
        if (Is(Keywords::SelectFinalCleanUp)) {
            Core.FinalCleanUp = true;
            Host.ShowMsg(3, "Selecting final clean up to remove all downloaded etc files");
        }
        if (Is(Keywords::ShowErrorMessage)) {
            // The message is shown first, its wait included, and then the run ends as failed. The
            // text goes over untrimmed because ShowScriptMessage trims the parts it cuts.
            ShowScriptMessage(Col(Keywords::ShowErrorMessage, 255, false));
            Core.InstallFailed = true;
            Done = true;
        }
        if (Is(Keywords::ShowMessage))
            ShowScriptMessage(Col(Keywords::ShowMessage, 255, false));
        if (Is(Keywords::SuccessMsg))
            Core.SuccessMsg = Rest(Keywords::SuccessMsg);
        if (Is(Keywords::SuccessTxtFile))
            Core.SuccessTxtFile = Rest(Keywords::SuccessTxtFile);
        break;
    case 'T':
        Style(TStyleTarget::Title);
        Style(TStyleTarget::TitleText);
        Style(TStyleTarget::TitleFontSize);
        Style(TStyleTarget::TitleBgd);
        break;
    case 'U':
        // Demo mode chosen here also changes how the rest of the script is compiled, since the
        // compiler looks at Core.CommsMode when it meets a receiver test.
        if (Is(Keywords::UseDemoMode))
            UseSwitch(Keywords::UseDemoMode, "Selecting demo mode", [this] {
                Core.CommsMode = TConnectionMode::Demo;
                Host.ShowDemoLabel("");
            });
        if (Is(Keywords::UseTestMode))
            UseSwitch(Keywords::UseTestMode, "Selecting test mode", [this] {
                Core.TestMode = true;
                Host.ShowDemoLabel("TEST MODE");
            });
        if (Is(Keywords::UserConditional))
            Condition(Host.AskYesNo(Col(Keywords::UserConditional, 300, true), Help), N);
        break;
    case 'W':
        Style(TStyleTarget::Width);
        break;
    default: break;
    }
}

void TScriptEngine::UseSwitch(const char* Keyword, const char* Selected, const std::function<void()>& Select)
{
    // The switches shape the whole installation, and the connection takes
    // them as the early part leaves them; a later one would make the run
    // report work it never did, so it changes nothing and says so.
    if (Core.EarlyPartRunning)
        Select();
    // Logged in both cases; the note after it tells an ignored switch from one that took effect.
    Host.ShowMsg(3, Selected);
    if (!Core.EarlyPartRunning)
        Host.ShowMsg(4, std::string(Keyword) + " is ignored: it acts only before the script's first line with \"#:\"");
}

void TScriptEngine::SetDisplayProgress(const std::string& Argument)
{
    // The first two letters decide, letter case included, so "on" switches the display off.
    Core.DisplayProgress = Text::StartsWith(Argument, "On");
    Host.ShowMsg(3, Core.DisplayProgress ? "Switching progress display on" : "Switching progress display off");
}

void TScriptEngine::ShowScriptMessage(const std::string& Line)
{
    double Seconds = 0;
    std::string Message = Line;
    // The wait is cut off before the help text is split from the headline. "Insert card && Use
    // slot 1 [5]" gives the headline "Insert card", the help text "Use slot 1" and a wait of 5
    // seconds. Whatever follows "]" is dropped.
    const int Open = Text::Pos("[", Line);
    if (Open > 0) {
        Message = Text::Copy(Line, 1, Open - 1);
        const int Close = Text::PosFrom("]", Line, Open + 1);
        // Without a closing "]" the rest of the line is taken as the time. A time that is no valid
        // number leaves Seconds at 0, which means no wait.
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
    // The test is on "&&" and not on the text behind it, so a message ending in "&&" passes an
    // empty help text to the host.
    if (And > 0)
        Host.ShowHelpText(Text::Trim(HelpText));
    // The wait comes last, after both texts have been handed to the host.
    if (Seconds > 0)
        Host.Delay(Seconds);
}
