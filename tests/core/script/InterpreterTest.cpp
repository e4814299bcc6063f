// The statement interpreter against a recording host: the keyword table as a
// table of statements and their effects, step texts, conditions, jumps,
// "Exit:", the statements that end a run, and same-letter chains.
#include "CoreState.h"
#include "ScriptCompiler.h"
#include "ScriptEngine.h"
#include "ScriptRecorder.h"

#include <QTest>

namespace QTest {
// Shows both sides of a failed comparison of two lists of texts.
template <>
inline char* toString(const std::vector<std::string>& List)
{
    QByteArray Text = "{";
    for (const std::string& S : List)
        Text += " \"" + QByteArray::fromStdString(S) + "\"";
    return qstrdup(Text + " }");
}
}  // namespace QTest

namespace {

std::vector<std::string> Split(const QString& S)
{
    std::vector<std::string> R;
    if (S.isEmpty())
        return R;
    for (const QString& Part : S.split(QLatin1Char('|')))
        R.push_back(Part.toStdString());
    return R;
}

// Compiles the lines and runs them; Early runs them as the script's early
// part, where the switches act.
void Run(TRecordingHost& Host, const std::vector<std::string>& Lines, bool Early = false)
{
    LoadScriptLines(Lines);
    Core.ScriptFile = "Installer.cfg";
    QVERIFY(CompileConditionals(Host));
    Core.EarlyPartRunning = Early;
    TScriptEngine(Host).DoActions();
    Core.EarlyPartRunning = false;
}

// A field of the run state by name, as text.
std::string StateOf(const std::string& Name)
{
    if (Name == "DisplayProgress") return Core.DisplayProgress ? "1" : "0";
    if (Name == "MsgTime") return QString::number(Core.MsgTime, 'g', 12).toStdString();
    if (Name == "ErrorTxtFile") return Core.ErrorTxtFile;
    if (Name == "SuccessTxtFile") return Core.SuccessTxtFile;
    if (Name == "SuccessMsg") return Core.SuccessMsg;
    if (Name == "FailMsg") return Core.FailMsg;
    if (Name == "LogDir") return Core.LogDir;
    if (Name == "InstallFailed") return Core.InstallFailed ? "1" : "0";
    if (Name == "FinalCleanUp") return Core.FinalCleanUp ? "1" : "0";
    if (Name == "AllowExtraCfg") return Core.AllowExtraCfg ? "1" : "0";
    if (Name == "CommsMode") return std::to_string(static_cast<int>(Core.CommsMode));
    if (Name == "TestMode") return Core.TestMode ? "1" : "0";
    return "?" + Name;
}

// The step texts of a run: the slot numbers it ran.
std::vector<std::string> Steps(const TRecordingHost& Host)
{
    std::vector<std::string> R;
    for (const std::string& T : Host.Texts(3))
        if (T.rfind("Line ", 0) == 0)
            R.push_back(T);
    return R;
}

}  // namespace

class TInterpreterTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetCoreState(); }
    void StatementsAndTheirEffects_data();
    void StatementsAndTheirEffects();
    void StepTexts();
    void WorkedExampleYesAndNo();
    void ConditionsAndTheirHelp();
    void Jumps();
    void ExitEndsOnlyThisRun();
    void StatementsThatEndTheRun();
    void SwitchesActOnlyInTheEarlyPart();
    void TheFirstFailingStatementNamesItsLine();
};

void TInterpreterTest::StatementsAndTheirEffects_data()
{
    QTest::addColumn<QString>("Script");   // lines separated by "|"
    QTest::addColumn<QString>("Actions");  // host calls other than messages
    QTest::addColumn<QString>("Logged");   // texts logged besides step texts
    QTest::addColumn<QString>("State");    // "Name=value" pairs separated by "|"

    auto Row = [](const char* Name, const char* Script, const char* Actions, const char* Logged, const char* State) {
        QTest::newRow(Name) << QString::fromLatin1(Script) << QString::fromLatin1(Actions)
                            << QString::fromLatin1(Logged) << QString::fromLatin1(State);
    };
    Row("DisplayProgress: On", "DisplayProgress: On", "", "3 Switching progress display on", "DisplayProgress=1");
    Row("DisplayProgress:Only", "DisplayProgress:Only", "", "3 Switching progress display on", "DisplayProgress=1");
    Row("DisplayProgress: Off", "DisplayProgress: On|DisplayProgress: Off", "",
        "3 Switching progress display on|3 Switching progress display off", "DisplayProgress=0");
    Row("DisplayProgress: on", "DisplayProgress: on", "", "3 Switching progress display off", "DisplayProgress=0");
    Row("DisplayProgress: empty", "DisplayProgress:", "", "3 Switching progress display off", "DisplayProgress=0");
    Row("MsgTime: 0.5", "MsgTime: 0.5", "", "", "MsgTime=0.5");
    Row("MsgTime: 2,5", "MsgTime: 2,5", "", "", "MsgTime=2");
    Row("MsgTime: empty", "MsgTime:", "", "", "MsgTime=0");
    Row("MsgTime: largest", "MsgTime: 2147483647", "", "", "MsgTime=2147483647");
    Row("MsgTime: beyond 32 bits", "MsgTime: 2147483648", "", "", "MsgTime=2");
    Row("MsgTime: far beyond", "MsgTime: 00099999999999999999.5", "", "", "MsgTime=2");
    Row("ShowMessage with help and wait", "ShowMessage: Copying && please wait [2.5]",
        "ShowHelpText please wait|Delay 2.500000", "1 Copying", "");
    Row("ShowMessage: Note [3", "ShowMessage: Note [3", "Delay 3.000000", "1 Note", "");
    Row("ShowMessage: Done [soon]", "ShowMessage: Done [soon]", "", "1 Done", "");
    Row("ShowMessage: wait beyond 32 bits", "ShowMessage: Long [9999999999]", "", "1 Long", "");
    Row("ShowMessage: empty wait", "ShowMessage: Hi [ ]", "", "1 Hi", "");
    Row("ShowMessage: first [ ends the message", "ShowMessage: Copy now && see [the manual] [5]",
        "ShowHelpText see", "1 Copy now", "");
    Row("DirConditional: separator added", "DirConditional: /ProgramFiles/Auto Start|EndCondition:",
        "TargetExists /ProgramFiles/Auto Start\\ ~ ", "", "");
    Row("DirConditional: kept", "DirConditional: #:\\ProgramFiles\\|EndCondition:", "TargetExists #:\\ProgramFiles\\ ~ ", "", "");
    Row("FileConditional:", "FileConditional:   a.tap  |EndCondition:", "TargetExists a.tap ~ ", "", "");
    Row("InternetConnectionConditional:", "InternetConnectionConditional: http://127.0.0.1:9/{POST}x|EndCondition:",
        "InternetConnectionAnswers http://127.0.0.1:9/{POST}x", "", "");
    Row("ErrorTxtFile:Exit:", "ErrorTxtFile:Exit:|Title: never", "", "", "ErrorTxtFile=Exit:");
    Row("SuccessMsg: and the others", "SuccessMsg:  All done |FailMsg: Bad|SuccessTxtFile: ok.txt", "", "",
        "SuccessMsg=All done|FailMsg=Bad|SuccessTxtFile=ok.txt");
    Row("Title:", "Title:   My Plug-ins ", "SetTitle My Plug-ins", "3 Title set to \"My Plug-ins\"", "");
    Row("Background=RGB(", "Background=RGB(0,0,128)", "SetBackgroundColour Background=RGB(0,0,128)",
        "3 Setting main background colour to RGB(0,0,128)", "");
    Row("TitleBgd=RGB(red)", "TitleBgd=RGB(red)", "SetStyleColour 1 0", "3 Setting title background colour to RGB(red)", "");
    Row("colour: 12 characters untrimmed", "HelpText=RGB( 1,2,3)  trailing", "SetStyleColour 4 0",
        "3 Setting help text colour to RGB( 1,2,3)  tra", "");
    Row("colours of every letter",
        "TitleText=RGB(1,0,0)|ProgressText=RGB(2,0,0)|ProgressBgd=RGB(3,0,0)|HelpBgd=RGB(4,0,0)|"
        "MessageText=RGB(5,0,0)|MessageBgd=RGB(6,0,0)",
        "SetStyleColour 0 1|SetStyleColour 2 2|SetStyleColour 3 3|SetStyleColour 5 4|SetStyleColour 6 5|"
        "SetStyleColour 7 6",
        "3 Setting title text colour to RGB(1,0,0)|3 Setting progress text colour to RGB(2,0,0)|"
        "3 Setting progress background colour to RGB(3,0,0)|3 Setting help background colour to RGB(4,0,0)|"
        "3 Setting message text colour to RGB(5,0,0)|3 Setting message background colour to RGB(6,0,0)",
        "");
    Row("font sizes", "TitleFontSize: 24|ProgressFontSize: 9|HelpFontSize:+9|MessageFontSize: 10",
        "SetStyleFontSize 0 24|SetStyleFontSize 1 9|SetStyleFontSize 2 9|SetStyleFontSize 3 10",
        "3 Setting title font size to 24|3 Setting progress font size to 9|3 Setting help font size to +9|"
        "3 Setting final text font size to 10",
        "");
    Row("font sizes that are no number", "TitleFontSize: 124|HelpFontSize: +|ProgressFontSize: 1-|MessageFontSize: x",
        "", "", "");
    Row("Width: 800", "Width: 800", "SetWindowWidth 800", "3 Setting window width to 800 pixels", "");
    Row("Width: 12000", "Width: 12000|Width: 8O0", "", "", "");
    Row("file commands", "CopyFile:  a.tap to /ProgramFiles/ |DeleteFile: #:\\x|MkDir: /New/|RmDir: /Old/|LoadFw: fw.tfd",
        "ScriptCopyFile a.tap to /ProgramFiles/|ScriptDeleteFile #:\\x|ScriptMkDir /New/|ScriptRmDir /Old/|"
        "ScriptLoadFirmware fw.tfd",
        "", "");
    Row("LoadFiles:", "LoadFiles: S http://127.0.0.1:9/a.zip", "DownloadWithRetry S http://127.0.0.1:9/a.zip", "", "");
    Row("clean-up", "CleanMainDir:|ClearSourceDir:|SelectFinalCleanUp:", "CleanMainDir|ClearSourceDir",
        "3 Selecting final clean up to remove all downloaded etc files", "FinalCleanUp=1");
    Row("ResetZivod:", "ResetZivod:", "ResetZivod", "4 Zivod has been instructed to reboot", "InstallFailed=0");
    Row("SaveLog to:", "SaveLog to:  /var/tmp/logs ", "", "3 Setting directory for log file to \"/var/tmp/logs\"",
        "LogDir=/var/tmp/logs");
    Row("AllowExtraCfg and its help", "AllowExtraCfg|ExtraCfgHelp:   Pick one  ", "SetCfgFileHelp Pick one",
        "3 Allowing extra \".cfg\" files|3 Displaying help for selection of extra \".cfg\" files", "AllowExtraCfg=1");
    Row("letters without keywords", "Jump: x|zzz|1abc|Quit:|xTitle: y", "", "", "");
    Row("keywords are case-sensitive", "title: x|msgTime: 5|Msgtime: 5", "", "", "MsgTime=2");
    Row("chain: SaveLog to: then SelectFinalCleanUp:", "SaveLog to:SelectFinalCleanUp:", "",
        "3 Setting directory for log file to \"SelectFinalCleanUp:\"|"
        "3 Selecting final clean up to remove all downloaded etc files",
        "LogDir=SelectFinalCleanUp:|FinalCleanUp=1");
    Row("chain: SuccessMsg: then SuccessTxtFile:", "SuccessMsg:SuccessTxtFile: x.txt", "", "",
        "SuccessMsg=SuccessTxtFile: x.txt|SuccessTxtFile=x.txt");
    Row("chain: Title: then TitleText=RGB(", "Title:TitleText=RGB(1,0,0)",
        "SetTitle TitleText=RGB(1,0,0)|SetStyleColour 0 1",
        "3 Title set to \"TitleText=RGB(1,0,0)\"|3 Setting title text colour to RGB(1,0,0)", "");
    Row("chain: MkDir: then MsgTime:", "MkDir:MsgTime: 3", "ScriptMkDir MsgTime: 3", "", "MsgTime=3");
    Row("chain: a keyword not taken as rest", "CleanMainDir:ClearSourceDir:", "CleanMainDir", "", "");
    Row("chain: DeleteFile: then DisplayProgress:", "DeleteFile:DisplayProgress: On",
        "ScriptDeleteFile DisplayProgress: On", "3 Switching progress display on", "DisplayProgress=1");
}

void TInterpreterTest::StatementsAndTheirEffects()
{
    QFETCH(QString, Script);
    QFETCH(QString, Actions);
    QFETCH(QString, Logged);
    QFETCH(QString, State);
    TRecordingHost Host;
    Run(Host, Split(Script));

    std::vector<std::string> Expected = {"ShowProgressBarPanel"};
    for (const std::string& A : Split(Actions))
        Expected.push_back(A);
    QCOMPARE(Host.Actions(), Expected);

    std::vector<std::string> Texts;
    for (const TMessage& M : Host.Messages)
        if (M.Text.rfind("Line ", 0) != 0 && M.Text != "\r\nStarting main installation script activities")
            Texts.push_back(std::to_string(M.Level) + " " + M.Text);
    QCOMPARE(Texts, Split(Logged));

    for (const std::string& Pair : Split(State)) {
        const size_t Eq = Pair.find('=');
        QCOMPARE(StateOf(Pair.substr(0, Eq)), Pair.substr(Eq + 1));
    }
}

void TInterpreterTest::StepTexts()
{
    TRecordingHost Host;
    std::vector<std::string> Lines;
    for (int I = 1; I <= 12; ++I)
        Lines.push_back("Title: t" + std::to_string(I));
    Lines[4] = "ShowMessage: never GoTo: here";
    Run(Host, Lines);
    const auto S = Steps(Host);
    QCOMPARE(S.size(), size_t(11));
    QCOMPARE(S.front(), std::string("Line 1:  Title: t1 "));
    QCOMPARE(S.back(), std::string("Line 12:  Title: t12 "));
    // The run starts with its own text, and handles messages and a pending
    // F2 press before every statement.
    QCOMPARE(Host.Messages.front(), (TMessage{3, "\r\nStarting main installation script activities"}));
    QCOMPARE(std::count(Host.Calls.begin(), Host.Calls.end(), std::string("ApplyF2Toggle")), 13L);
    QVERIFY(Host.Pumps >= 26);
}

void TInterpreterTest::WorkedExampleYesAndNo()
{
    const std::vector<std::string> Example = {"Title: Demo", "UserConditional: Install the extras?",
                                              "Help: Answer Yes to copy them", "CopyFile: extra.tap to /ProgramFiles/",
                                              "Else:", "ShowMessage: Extras skipped", "EndCondition:", "ResetZivod:"};
    TRecordingHost Yes;
    Yes.Answers = {true};
    Run(Yes, Example);
    QCOMPARE(Steps(Yes), (std::vector<std::string>{"Line 1:  Title: Demo ", "Line 2:  UserConditional: Install the extras? ",
                                                   "Line 5:  CopyFile: extra.tap to /ProgramFiles/ ",
                                                   "Line 8:  ResetZivod: "}));
    QCOMPARE(Yes.Actions()[2], std::string("AskYesNo Install the extras? ~ Answer Yes to copy them"));

    TRecordingHost No;
    No.Answers = {false};
    Run(No, Example);
    // The help slot is neither run nor logged as a step.
    QCOMPARE(Steps(No), (std::vector<std::string>{"Line 1:  Title: Demo ", "Line 2:  UserConditional: Install the extras? ",
                                                  "Line 7:  ShowMessage: Extras skipped ", "Line 8:  ResetZivod: "}));
}

void TInterpreterTest::ConditionsAndTheirHelp()
{
    // Nested blocks: the inner test runs only on the outer's true branch.
    TRecordingHost Host;
    Host.Answers = {true, false};
    Run(Host, {"FileConditional: a.tap", "Help: looking", "DirConditional: /x", "Title: inner", "EndCondition:",
               "Title: outer", "EndCondition:", "Title: after"});
    QCOMPARE(Host.Actions(), (std::vector<std::string>{"ShowProgressBarPanel", "TargetExists a.tap ~ looking",
                                                       "TargetExists /x\\ ~ ", "SetTitle outer", "SetTitle after"}));

    // A condition compiled as a plain statement has no jump slot: when false
    // the run goes on with the next slot.
    TRecordingHost Plain;
    Run(Plain, {"UserConditional: Else what?", "Title: next"});
    QCOMPARE(Plain.Actions(),
             (std::vector<std::string>{"ShowProgressBarPanel", "AskYesNo Else what? ~ Title: next", "SetTitle next"}));
}

void TInterpreterTest::Jumps()
{
    // The compiler writes jumps; a table with them written in is run as is.
    auto RunTable = [](TRecordingHost& Host, const std::vector<std::string>& Slots) {
        for (size_t I = 0; I < Slots.size(); ++I)
            Core.Statements[I + 1] = {Slots[I], 0};
        Core.StatementCount = static_cast<int>(Slots.size());
        TScriptEngine(Host).DoActions();
    };
    struct TCase {
        const char* Jump;
        std::vector<std::string> Titles;
    };
    const TCase Cases[] = {
        {"GoTo: 4", {"a", "d"}},
        {"GoTo: 0", {"a"}},
        {"GoTo: -1", {"a"}},
        {"GoTo: 9", {"a"}},
        {"GoTo: 123456", {"a", "c", "d"}},
        {"GoTo: +", {"a", "c", "d"}},
        {"GoTo: 4x", {"a", "c", "d"}},
        {"GoTo:  00004 ", {"a", "d"}},
    };
    for (const TCase& C : Cases) {
        ResetCoreState();
        TRecordingHost Host;
        RunTable(Host, {"Title: a", C.Jump, "Title: c", "Title: d"});
        std::vector<std::string> Want = {"ShowProgressBarPanel"};
        for (const std::string& T : C.Titles)
            Want.push_back("SetTitle " + T);
        QVERIFY2(Host.Actions() == Want, C.Jump);
        // A jump logs no step text.
        QCOMPARE(Steps(Host).size(), C.Titles.size());
    }
}

void TInterpreterTest::ExitEndsOnlyThisRun()
{
    TRecordingHost Early;
    Run(Early, {"Title: early", "Exit:", "Title: never"}, true);
    QCOMPARE(Early.Actions(), (std::vector<std::string>{"ShowProgressBarPanel", "SetTitle early"}));
    // The next run starts at its own slot 1.
    TRecordingHost Main;
    Run(Main, {"Title: main"});
    QCOMPARE(Main.Actions(), (std::vector<std::string>{"ShowProgressBarPanel", "SetTitle main"}));
}

void TInterpreterTest::StatementsThatEndTheRun()
{
    TRecordingHost Shown;
    Run(Shown, {"ShowErrorMessage: Stop && see why [1]", "Title: never"});
    QCOMPARE(Shown.Actions(), (std::vector<std::string>{"ShowProgressBarPanel", "ShowHelpText see why", "Delay 1.000000"}));
    QCOMPARE(Shown.Texts(1), std::vector<std::string>{"Stop"});
    QVERIFY(Core.InstallFailed);

    ResetCoreState();
    TRecordingHost Download;
    Download.DownloadResult = false;
    Run(Download, {"LoadFiles: http://127.0.0.1:9/x.zip", "Title: never"});
    QCOMPARE(Download.Actions(), (std::vector<std::string>{"ShowProgressBarPanel", "DownloadWithRetry http://127.0.0.1:9/x.zip"}));
    QVERIFY(Core.InstallFailed);

    // A reboot the receiver refuses fails nothing.
    ResetCoreState();
    TRecordingHost Reset;
    Reset.ResetResult = false;
    Run(Reset, {"ResetZivod:", "Title: next"});
    QCOMPARE(Reset.Texts(2), std::vector<std::string>{"Problem rebooting Zivod"});
    QCOMPARE(Reset.Actions().back(), std::string("SetTitle next"));
    QVERIFY(!Core.InstallFailed);
}

void TInterpreterTest::SwitchesActOnlyInTheEarlyPart()
{
    TRecordingHost Early;
    Run(Early, {"UseTestMode", "UseDemoMode"}, true);
    QCOMPARE(Early.Actions(),
             (std::vector<std::string>{"ShowProgressBarPanel", "ShowDemoLabel TEST MODE", "ShowDemoLabel "}));
    QCOMPARE(Early.Texts(3).back(), std::string("Selecting demo mode"));
    QCOMPARE(Core.CommsMode, TConnectionMode::Demo);
    QVERIFY(Core.TestMode);

    QVERIFY(Early.Texts(4).empty());

    // Later they log their texts and that they are ignored, and change
    // nothing, so a run never reports receiver work it did not do.
    ResetCoreState();
    TRecordingHost Main;
    Run(Main, {"UseDemoMode", "UseTestMode"});
    QCOMPARE(Main.Actions(), std::vector<std::string>{"ShowProgressBarPanel"});
    QCOMPARE(Steps(Main), (std::vector<std::string>{"Line 1:  UseDemoMode ", "Line 2:  UseTestMode "}));
    QCOMPARE(Main.Texts(3), (std::vector<std::string>{"\r\nStarting main installation script activities",
                                                      "Line 1:  UseDemoMode ", "Selecting demo mode",
                                                      "Line 2:  UseTestMode ", "Selecting test mode"}));
    const std::string Ignored = " is ignored: it acts only before the script's first line with \"#:\"";
    QCOMPARE(Main.Texts(4), (std::vector<std::string>{"UseDemoMode" + Ignored, "UseTestMode" + Ignored}));
    QCOMPARE(Core.CommsMode, TConnectionMode::Usb);
    QVERIFY(!Core.TestMode);
}

void TInterpreterTest::TheFirstFailingStatementNamesItsLine()
{
    TRecordingHost Host;
    Host.OnCommand = [](const std::string& C) {
        if (C.rfind("ScriptCopyFile", 0) == 0)
            Core.InstallFailed = true;
    };
    Run(Host, {"Title: a", "CopyFile: x to /y/", "CopyFile: z to /y/"});
    QCOMPARE(Host.Texts(4), (std::vector<std::string>{"(at line 2 of Installer.cfg)"}));
}

QTEST_APPLESS_MAIN(TInterpreterTest)
#include "InterpreterTest.moc"
