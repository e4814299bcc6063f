// Reads and compiles a script of 1000 lines again and again and prints the
// time one script takes (the target is under 5 ms).
#include "CoreState.h"
#include "ScriptCompiler.h"
#include "ScriptReader.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Drops all messages, so the timing holds no cost of showing them.
class TQuiet : public TScriptMessages {
public:
    void ShowMsg(int, const std::string&) override {}
    void HandleMessages() override {}
};

// 1000 stored lines of the usual kinds, blocks nested a few deep, with
// comments that the reader removes.
std::string MakeScript()
{
    std::string S = "## A long package script\r\nUseDemoMode\r\nTitle: Bench\r\nMsgTime: 0\r\n";
    // The three settings after the opening comment line; that comment is not counted.
    int Lines = 3;
    // Each turn adds eight lines, with two conditions opened and both closed. From 3 it runs 124
    // times and stops at 995; the filler loop below adds the last five.
    while (Lines + 8 <= 1000) {
        S += "UserConditional: Install part " + std::to_string(Lines) + "?  ## asked\r\n";
        S += "Help: Answer Yes to copy it\r\n";
        S += "FileConditional: #:\\ProgramFiles\\Part" + std::to_string(Lines) + ".tap\r\n";
        S += "CopyFile: Part" + std::to_string(Lines) + ".tap to /ProgramFiles/ :NoOverwrite\r\n";
        S += "Else:\r\n";
        S += "ShowMessage: Part " + std::to_string(Lines) + " is there && nothing to do [0]\r\n";
        S += "EndCondition:\r\n";
        S += "EndCondition:\r\n";
        Lines += 8;
    }
    while (Lines++ < 1000)
        S += "ShowMessage: filler\r\n";
    return S;
}

}  // namespace

int main()
{
    QTemporaryDir Dir;
    const std::string File = Dir.filePath(QStringLiteral("Installer.cfg")).toStdString();
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before it is first read.
    std::ofstream(File, std::ios::binary) << MakeScript();

    TQuiet Out;
    const int Rounds = 200;
    QElapsedTimer Clock;
    Clock.start();
    int Slots = 0, Stored = 0;
    for (int I = 0; I < Rounds; ++I) {
        // Reading and compiling work on the shared Core, so each round resets it first; the reset
        // is part of the measured time.
        ResetCoreState();
        const bool Read = ReadConfigFile(File, Out, [] {});
        // Taken between reading and compiling, this is the number of stored lines; the same
        // counter after compiling gives the slots.
        Stored = Core.StatementCount;
        if (!Read || !CompileConditionals(Out)) {
            std::fprintf(stderr, "the bench script did not read and compile\n");
            return 1;
        }
        Slots = Core.StatementCount;
    }
    // Average over all rounds: 600 ms for 200 rounds is 3 ms. The target is only printed, and the
    // exit code reports just a failed read or compile.
    const double Ms = static_cast<double>(Clock.nsecsElapsed()) / 1e6 / Rounds;
    std::printf("read and compile of a %d-line script: %.3f ms per script (%d statement slots; target under 5 ms)\n",
                Stored, Ms, Slots);
    return 0;
}
