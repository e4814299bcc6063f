/*
 * Reads a script file into Core's line table and checks its keywords. The lines are walked twice:
 * the first walk trims them, cuts comments and judges the script as a whole, and the second stores
 * them and reports errors. On a first load the second walk pauses at the first line with "#:",
 * compiles the lines before it and runs them through RunStatements, then fills the table again
 * from entry 1. The lines left in the table at the end are not compiled here.
 */
#include "ScriptReader.h"

#include "CoreState.h"
#include "HostPaths.h"
#include "KofUtil.h"
#include "ScriptCompiler.h"
#include "ScriptKeywords.h"
#include "TextRoutines.h"


namespace {

constexpr size_t LongestLine = 200;

template <size_t N>
int PositionSum(const char* const (&Group)[N], const std::string& Part)
{
    // Positions count from 1, so a sum of 1 means that one keyword starts the text and no other of
    // the group occurs in it. 0 means none was found.
    int Sum = 0;
    for (const char* Keyword : Group)
        Sum += Text::Pos(Keyword, Part);
    return Sum;
}

// The file's lines: a line ends at LF or CR LF, and a lone CR is ignored.
std::vector<std::string> SplitLines(const std::string& Bytes)
{
    std::vector<std::string> Lines;
    std::string Line;
    for (char C : Bytes) {
        if (C == '\n') {
            Lines.push_back(Line);
            Line.clear();
        } else if (C != '\r') {
            Line.push_back(C);
        }
    }
    // A last line without a line end still counts.
    if (!Line.empty())
        Lines.push_back(Line);
    return Lines;
}

std::string CutComment(const std::string& Line, const std::string& Marker)
{
    const int P = Text::Pos(Marker, Line);
    return P == 0 ? Line : Text::Copy(Line, 1, P - 1);
}

}  // namespace

int KeywordSum(const std::string& Line)
{
    // Only the text up to and including the first ":" is judged, so keywords inside an argument do
    // not count. The second group is tried only when the first finds nothing.
    const int Colon = Text::Pos(":", Line);
    const std::string Part = Colon == 0 ? Line : Text::Copy(Line, 1, Colon);
    const int N = PositionSum(FirstKeywordGroup, Part);
    return N != 0 ? N : PositionSum(SecondKeywordGroup, Part);
}

bool KeywordCheckPasses(const std::string& Line, int& N)
{
    N = KeywordSum(Line);
    if (N != 1)
        return false;
    const int Colon = Text::Pos(":", Line);
    const std::string Part = Colon == 0 ? Line : Text::Copy(Line, 1, Colon);
    if (!Text::Contains(Part, Keywords::Stem(Keywords::CopyFile)))
        return true;
    // The first " to " must not come before the last "*", which keeps wildcards on the source
    // side. "CopyFile: *.bin to /x" has them at columns 16 and 11 and passes; "CopyFile: a to
    // *.bin" has them at 12 and 16 and fails.
    const int To = Text::Pos(" to ", Line);
    return To > 0 && To >= KofUtil::LastPos("*", Line);
}

void ReportScriptLine(TScriptMessages& Out, int Line)
{
    if (Line > 0)
        Out.ShowMsg(4, "(at line " + Text::IntToStr(Line) + " of " + Core.ScriptFile + ")");
}

bool ReadConfigFile(const std::string& FileName, TScriptMessages& Out, const std::function<void()>& RunStatements)
{
    // State of an earlier read is cleared before the file is opened, so a file that cannot be read
    // leaves an empty table.
    Core.ReceiverNeeded = false;
    Core.EarlyPartDone = false;
    for (TScriptLine& L : Core.ScriptLines)
        L = TScriptLine();
    Core.StatementCount = 0;
    Core.ScriptFile = FileName;

    std::string Bytes;
    switch (HostPaths::ReadWholeFile(FileName, Bytes, MaxScriptFileBytes)) {
    case HostPaths::TReadResult::NotFound: Out.ShowMsg(2, "Configuration file not found"); return false;
    case HostPaths::TReadResult::Failed:
        // A file that is there but cannot be read (a folder, a pipe, a
        // device) is no empty script.
        Out.ShowMsg(4, "IO failure reading configuration file");
        return false;
    case HostPaths::TReadResult::TooLarge:
        Out.ShowMsg(2, "Error: Configuration file is larger than " + Text::IntToStr(static_cast<long long>(MaxScriptFileBytes)) + " bytes");
        return false;
    case HostPaths::TReadResult::Ok: break;
    }

    const std::vector<std::string> Lines = SplitLines(Bytes);
    // Checked after the split so that the first line holding a zero byte can be named.
    if (Bytes.find('\0') != std::string::npos) {
        Out.ShowMsg(2, "Error: Configuration file is not a text file");
        for (size_t I = 0; I < Lines.size(); ++I)
            if (Lines[I].find('\0') != std::string::npos) {
                ReportScriptLine(Out, static_cast<int>(I) + 1);
                break;
            }
        return false;
    }

    // The lines as the table keeps them; an over-long line is left out.
    struct TKept {
        std::string Text;
        int Line = 0;
        bool TooLong = false;
    };
    std::vector<TKept> Kept;
    int Stored = 0;
    bool WholeScriptPasses = true, SeenReceiver = false;
    for (size_t I = 0; I < Lines.size(); ++I) {
        Out.HandleMessages();
        std::string Line = Text::Trim(Lines[I]);
        const int LineNo = static_cast<int>(I) + 1;
        // The length is taken before comments are cut, so a comment counts towards it: 200
        // characters pass, 201 do not.
        if (Line.size() > LongestLine) {
            Kept.push_back({"", LineNo, true});
            continue;
        }
        Line = CutComment(CutComment(Line, "##"), "??");
        // Blank and comment-only lines take no entry, which is why each text carries its own file
        // line number.
        if (Text::Trim(Line).empty())
            continue;
        // The table starts again at the early part's end.
        if (!SeenReceiver && Text::Contains(Line, "#:")) {
            SeenReceiver = true;
            // Follows the reset of StatementCount in the second walk, which also happens only on a
            // first load; the line limit then holds for each part separately.
            if (Core.FirstLoad)
                Stored = 0;
        }
        int N = 0;
        if (++Stored > MaxScriptLines || !KeywordCheckPasses(Line, N))
            WholeScriptPasses = false;
        Kept.push_back({Line, LineNo, false});
    }

    bool BadLine = false, EarlyFailed = false, Overflow = false;
    for (const TKept& K : Kept) {
        if (K.TooLong) {
            // Dropped as the script language says; the log still tells.
            Out.ShowMsg(4, "(line " + Text::IntToStr(K.Line) + " of " + FileName +
                               " is longer than 200 characters and was left out)");
            continue;
        }
        const std::string& Line = K.Text;
        const int LineNo = K.Line;

        // Tested before the line is stored, so the early part ends just before the first line with
        // "#:".
        if (!Core.ReceiverNeeded && Text::Contains(Line, "#:")) {
            Core.ReceiverNeeded = true;
            if (Core.FirstLoad) {
                // A script that fails its read runs nothing of it: its
                // early part neither.
                if (WholeScriptPasses) {
                    if (CompileConditionals(Out))
                        RunStatements();
                    else
                        Core.InstallFailed = true;
                }
                // Takes in a failed compile as well as a failure set while the early statements
                // ran.
                EarlyFailed = Core.InstallFailed;
                // The line with "#:" itself now goes into entry 1.
                Core.StatementCount = 0;
                Core.EarlyPartDone = true;
            }
        }

        if (Core.StatementCount < MaxScriptLines) {
            ++Core.StatementCount;
        } else if (!Overflow) {
            // The table keeps its last line in entry 1000; running such a
            // script would leave most of it out, so the read fails.
            Overflow = true;
            Out.ShowMsg(2, "Script error: Too many lines in configuration file");
            ReportScriptLine(Out, LineNo);
        }
        Core.ScriptLines[static_cast<size_t>(Core.StatementCount)] = {Line, LineNo};

        int N = 0;
        // The walk goes on after a bad line, so one read reports them all.
        if (!KeywordCheckPasses(Line, N)) {
            BadLine = true;
            Out.ShowMsg(2, "Error in following configuration file line: " + Line + "(N := " + Text::IntToStr(N) + ")");
            ReportScriptLine(Out, LineNo);
        }
    }
    return !BadLine && !EarlyFailed && !Overflow;
}
