/*
 * Turns the numbered script lines into a flat statement table that can be run with jumps alone.
 * One pass copies ordinary lines as they are and keeps a stack of open blocks, whose entries
 * remember the slots still waiting for a help text or a jump. Targets further down are unknown
 * when a block opens, so they are filled in once its else or end line arrives. P is the next free
 * slot throughout, and the first error ends the pass.
 */
#include "ScriptCompiler.h"

#include "CoreState.h"
#include "ScriptKeywords.h"
#include "ScriptReader.h"
#include "TextRoutines.h"

#include <string>

namespace {

using namespace Keywords;

// What makes a line a block line: one of these, anywhere in it, exactly once.
const std::string BlockMarkers[7] = {UserConditional, FileConditional, DirConditional,
                                     Stem(InternetConnectionConditional), Stem(Else), EndCondition, Help};
// The receiver tests among them, as the compiler matches their start.
const std::string ExistenceTests[3] = {FileConditional, DirConditional, Stem(InternetConnectionConditional)};

// Slot numbers of one open block. ElseSlot 0 means that no else line has come yet, which works
// because slots count from 1.
struct TOpenBlock {
    int HelpSlot = 0;
    int JumpSlot = 0;
    int ElseSlot = 0;
    int Line = 0;
};

std::string Jump(int Slot) { return std::string(GoTo) + " " + Text::IntToStr(Slot); }

// The demo-mode question that stands in for a receiver test.
std::string SimulateQuestion(const std::string& Line, size_t KeywordLength)
{
    return std::string(UserConditional) + " Do you want to simulate \"" +
           Text::Trim(Text::Copy(Line, static_cast<int>(KeywordLength) + 1, 100)) + "\" being present (Y/N)?";
}

}  // namespace

bool CompileConditionals(TScriptMessages& Out)
{
    auto& Slots = Core.Statements;
    for (TScriptLine& S : Slots)
        S = TScriptLine();
    // Entry 0 stays unused, so Depth 0 can mean that no block is open.
    TOpenBlock Blocks[MaxNesting + 1];
    int P = 1, Depth = 0;
    const int Lines = Core.StatementCount < MaxScriptLines ? Core.StatementCount : MaxScriptLines;

    auto Fail = [&Out](const std::string& Message, int Line) {
        Out.ShowMsg(2, Message);
        ReportScriptLine(Out, Line);
        return false;
    };
    // Room for a statement or a condition; the empty slot at the end stays
    // inside the table too.
    auto NoRoom = [&P] { return P + 3 >= MaxStatements; };
    const char* const TooMany = "Script error: Too many statements in configuration file";

    for (int K = 1; K <= Lines; ++K) {
        const int LineNo = Core.ScriptLines[static_cast<size_t>(K)].Line;
        std::string Line = Text::Trim(Core.ScriptLines[static_cast<size_t>(K)].Text);
        if (Line.empty())
            continue;
        int S = 0;
        // Pos counts from 1 and gives 0 for no match, so the sum is 1 only when one marker starts
        // the line and no other occurs in it. A marker at column 1 and another at column 11 give
        // 12, and the line is copied as an ordinary statement.
        for (const std::string& Marker : BlockMarkers)
            S += Text::Pos(Marker, Line);

        if (S != 1) {
            if (NoRoom())
                return Fail(TooMany, LineNo);
            Slots[static_cast<size_t>(P++)] = {Line, LineNo};
            continue;
        }

        const bool User = Text::StartsWith(Line, UserConditional);
        const std::string* Test = nullptr;
        for (const std::string& T : ExistenceTests)
            if (Text::StartsWith(Line, T))
                Test = &T;

        if (User || Test) {
            // A test of a PC path is still carried out in demo mode; only "#:" paths become
            // questions.
            if (Test && Core.CommsMode == TConnectionMode::Demo && Text::Contains(Line, "#:")) {
                const std::string Keyword = Test == &ExistenceTests[2] ? InternetConnectionConditional : *Test;
                Line = SimulateQuestion(Line, Keyword.size());
            }
            if (++Depth > MaxNesting)
                return Fail(User ? "Script error:> 10 levels of nesting of conditional statements in configuration file"
                                 : "Script error: > 10 levels of nesting of conditional statements in configuration file",
                            LineNo);
            if (NoRoom())
                return Fail(TooMany, LineNo);
            // With P = 1 the condition takes slot 1, its help text slot 2 and its jump slot 3, and
            // the body starts in slot 4.
            Blocks[Depth] = {P + 1, P + 2, 0, LineNo};
            Slots[static_cast<size_t>(P)] = {Line, LineNo};
            Slots[static_cast<size_t>(P + 1)] = {"", LineNo};
            Slots[static_cast<size_t>(P + 2)] = {"", LineNo};
            P += 3;
        } else if (Text::StartsWith(Line, Help)) {
            if (Depth > 0)
                Slots[static_cast<size_t>(Blocks[Depth].HelpSlot)] = {Text::Trim(Text::Copy(Line, 6, 500)), LineNo};
        } else if (Text::StartsWith(Line, Stem(Else))) {
            if (Depth > 0) {
                if (NoRoom())
                    return Fail(TooMany, LineNo);
                // This slot is kept for the jump that ends the true branch, so the false jump must
                // land behind it. After one statement in slot 4, P is 5: slot 3 becomes "GoTo: 6"
                // and slot 5 waits for the end line.
                Blocks[Depth].ElseSlot = P;
                Slots[static_cast<size_t>(Blocks[Depth].JumpSlot)] = {Jump(P + 1), LineNo, true};
                ++P;
            }
        } else if (Text::StartsWith(Line, EndCondition)) {
            if (Depth == 0)
                return Fail(std::string("Script error: Too many \"") + EndCondition + "\" statements in configuration file",
                            LineNo);
            const TOpenBlock& B = Blocks[Depth];
            // With one statement in the else branch P is now 7, so slot 5 becomes "GoTo: 7".
            // Without an else line the false jump gets this target instead.
            Slots[static_cast<size_t>(B.ElseSlot ? B.ElseSlot : B.JumpSlot)] = {Jump(P), LineNo, true};
            --Depth;
        }
    }

    bool Result = true;
    // The line reported is the one that opened the innermost unclosed block.
    if (Depth > 0)
        Result = Fail(std::string("Script Error: Not enough \"") + EndCondition + "\" statements in configuration file",
                      Blocks[Depth].Line);
    Core.StatementCount = P;
    return Result;
}
