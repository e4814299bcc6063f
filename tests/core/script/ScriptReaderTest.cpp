// The script reader: the keyword check as a table, comments and line rules,
// the line limit, bad input, and the early part run at the first "#:" line.
#include "CoreState.h"
#include "ScriptReader.h"
#include "ScriptRecorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct TCheckCase {
    const char* Line;
    bool Passes;
    int N;
};

class ScriptReader : public ::testing::Test {
protected:
    void SetUp() override { ResetCoreState(); }

    // Writes the script and reads it; the early part, when one runs, is
    // recorded with the statement table it was given.
    bool Read(const std::string& Bytes, bool FirstLoad = false)
    {
        TestSupport::WriteFile(Script, Bytes);
        Core.FirstLoad = FirstLoad;
        return ReadConfigFile(Script, Out, [this] {
            ++EarlyRuns;
            EarlyTable = StatementTexts();
            if (FailEarlyPart)
                Core.InstallFailed = true;
        });
    }
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> R;
        for (int I = 1; I <= Core.StatementCount; ++I)
            R.push_back(Core.ScriptLines[static_cast<size_t>(I)].Text);
        return R;
    }

    TestSupport::TTempDir Dir;
    const std::string Script = Dir.File("Installer.cfg");
    TMessageRecorder Out;
    int EarlyRuns = 0;
    bool FailEarlyPart = false;
    std::vector<std::string> EarlyTable;
};

}  // namespace

TEST(KeywordCheck, Table)
{
    const TCheckCase Cases[] = {
        {"CopyFile: a.tap to /ProgramFiles/ ", true, 1},
        {"UserConditional: Install the extras", true, 1},
        {"Else", false, 0},
        {"GoTo: 3", false, 0},
        {"Title: Install ShowMessage: x", true, 1},
        {"Help Me: x", false, 0},
        {"xCopyFile: a to b", false, 2},
        {"CopyFile: *.tap to /ProgramFiles/", true, 1},
        {"CopyFile: a.tap to /Program*/", false, 1},
        {"CopyFile: a.tap /ProgramFiles/", false, 1},
        {"CopyFile: a*b to c*d", false, 1},
        {"Background=RGB(0,0,128)", true, 1},
        {"UseDemoMode", true, 1},
        {"UseDemoModeUseTestMode", false, 13},
        {"ShowMessage: Title: inside the text", true, 1},
        {"ErrorTxtFile:Exit:", true, 1},
        {"EndCondition:", true, 1},
        {"Else:", true, 1},
        {"SaveLog to: C:\\Logs", true, 1},
        {"InternetConnectionConditional: www.example.invalid", true, 1},
        {"copyfile: a to b", false, 0},
    };
    for (const auto& C : Cases) {
        int N = -1;
        EXPECT_EQ(KeywordCheckPasses(C.Line, N), C.Passes) << C.Line;
        EXPECT_EQ(N, C.N) << C.Line;
    }
}

TEST_F(ScriptReader, CommentsAndLineEndsAsTheLanguageSays)
{
    ASSERT_TRUE(Read("CopyFile: a.tap to /ProgramFiles/ ## the main plug-in\r\n"
                     "UserConditional: Install the extras?? asked first\n"
                     "??Summary: Full install\r\n"
                     "   \t \r\n"
                     "## only a comment ?? and more\n"
                     "  Title: Tabbed\t \n"
                     "ShowMessage: a\rb\n"
                     "Help: x ?? y ## z\n"
                     "EndCondition:"));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"CopyFile: a.tap to /ProgramFiles/ ",
                                                  "UserConditional: Install the extras", "Title: Tabbed",
                                                  "ShowMessage: ab", "Help: x ", "EndCondition:"}));
    // The last line has no line end and is still a line.
    EXPECT_EQ(Core.StatementCount, 6);
    EXPECT_EQ(Core.ScriptLines[3].Line, 6);
    EXPECT_TRUE(Out.Texts(2).empty());
    EXPECT_FALSE(Core.ReceiverNeeded);
}

TEST_F(ScriptReader, TwoHundredCharactersAreKeptLongerLinesDropped)
{
    const std::string Keep = "Title: " + std::string(193, 'k');
    const std::string Drop = "Title: " + std::string(194, 'd');
    ASSERT_TRUE(Read(Keep + "\n" + Drop + "\n" + "  " + Keep + "  \n" + Drop + "\n" + Drop + "\nExit:\n"));
    EXPECT_EQ(Stored(), (std::vector<std::string>{Keep, Keep, "Exit:"}));
    // No shown message; the log names each dropped line.
    EXPECT_TRUE(Out.Texts(2).empty());
    EXPECT_EQ(Out.Texts(4), (std::vector<std::string>{
                                "(line 2 of " + Script + " is longer than 200 characters and was left out)",
                                "(line 4 of " + Script + " is longer than 200 characters and was left out)",
                                "(line 5 of " + Script + " is longer than 200 characters and was left out)"}));
}

TEST_F(ScriptReader, TenThousandCharacterLineIsDroppedWithoutHarm)
{
    ASSERT_TRUE(Read("Title: A\n" + std::string(10000, 'x') + "\nTitle: B\n"));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Title: A", "Title: B"}));
    EXPECT_EQ(Out.Texts(4).size(), 1u);
}

TEST_F(ScriptReader, AThousandLinesFitTheNextOnesFailTheRead)
{
    std::string Bytes;
    for (int I = 1; I <= 1000; ++I)
        Bytes += "Title: " + std::to_string(I) + "\n";
    ASSERT_TRUE(Read(Bytes));
    EXPECT_EQ(Core.StatementCount, 1000);

    // Beyond the table each line takes the last entry, and the read says so
    // once instead of running a script with most of it missing.
    for (int I = 1001; I <= 5000; ++I)
        Bytes += "Title: " + std::to_string(I) + "\n";
    Out = TMessageRecorder();
    EXPECT_FALSE(Read(Bytes));
    EXPECT_EQ(Core.StatementCount, 1000);
    EXPECT_EQ(Core.ScriptLines[999].Text, "Title: 999");
    EXPECT_EQ(Core.ScriptLines[1000].Text, "Title: 5000");
    EXPECT_EQ(Out.Texts(2), std::vector<std::string>{"Script error: Too many lines in configuration file"});
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 1001 of " + Script + ")"});
}

TEST_F(ScriptReader, EveryBadLineIsReportedWithItsLineAndStaysStored)
{
    EXPECT_FALSE(Read("Title: fine\nElse\n\nGoTo: 3\nxCopyFile: a to b\nCopyFile: a.tap /ProgramFiles/\n"));
    EXPECT_EQ(Out.Texts(2), (std::vector<std::string>{
                                "Error in following configuration file line: Else(N := 0)",
                                "Error in following configuration file line: GoTo: 3(N := 0)",
                                "Error in following configuration file line: xCopyFile: a to b(N := 2)",
                                "Error in following configuration file line: CopyFile: a.tap /ProgramFiles/(N := 1)"}));
    EXPECT_EQ(Out.Texts(4), (std::vector<std::string>{"(at line 2 of " + Script + ")", "(at line 4 of " + Script + ")",
                                                      "(at line 5 of " + Script + ")", "(at line 6 of " + Script + ")"}));
    EXPECT_EQ(Core.StatementCount, 5);
    // One pump per line read keeps the window alive.
    EXPECT_EQ(Out.Pumps, 6);
}

TEST_F(ScriptReader, MissingUnreadableAndBinaryFilesFail)
{
    EXPECT_FALSE(ReadConfigFile(Dir.File("Other.cfg"), Out, [] {}));
    EXPECT_EQ(Out.Messages, (std::vector<TMessage>{{2, "Configuration file not found"}}));

    // There but not readable: never an empty script that succeeds.
    Out = TMessageRecorder();
    std::filesystem::create_directory(Dir.File("Folder.cfg"));
    EXPECT_FALSE(ReadConfigFile(Dir.File("Folder.cfg"), Out, [] {}));
    EXPECT_EQ(Out.Messages, (std::vector<TMessage>{{4, "IO failure reading configuration file"}}));

    Out = TMessageRecorder();
    std::string Binary = "Title: x\n";
    for (int I = 0; I < 4096; ++I)
        Binary.push_back(static_cast<char>((I * 37) % 256));
    EXPECT_FALSE(Read(Binary));
    EXPECT_EQ(Out.Messages, (std::vector<TMessage>{{2, "Error: Configuration file is not a text file"},
                                                   {4, "(at line 2 of " + Script + ")"}}));
    EXPECT_EQ(Core.StatementCount, 0);
}

TEST_F(ScriptReader, OnlyCommentsIsAnEmptyScript)
{
    EXPECT_TRUE(Read("## nothing to do\n??Summary: empty\n\n   ## still nothing\n"));
    EXPECT_EQ(Core.StatementCount, 0);
    EXPECT_TRUE(Out.Messages.empty());
}

TEST_F(ScriptReader, EarlyPartRunsWhenTheFirstReceiverLineIsMet)
{
    ASSERT_TRUE(Read("UseDemoMode\nTitle: Early\nMkDir: #:\\ProgramFiles\\New\nCopyFile: a to #:\\x\\\n"
                     "ShowMessage: #:\\again\n",
                     true));
    EXPECT_EQ(EarlyRuns, 1);
    EXPECT_EQ(EarlyTable, (std::vector<std::string>{"UseDemoMode", "Title: Early", ""}));
    EXPECT_TRUE(Core.EarlyPartDone);
    EXPECT_TRUE(Core.ReceiverNeeded);
    // The table restarts with the "#:" line as line 1.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"MkDir: #:\\ProgramFiles\\New", "CopyFile: a to #:\\x\\",
                                                  "ShowMessage: #:\\again"}));
    EXPECT_EQ(Core.ScriptLines[1].Line, 3);
}

TEST_F(ScriptReader, ReceiverMarkerRules)
{
    // After "##" it does not count; inside a message text it does.
    ASSERT_TRUE(Read("Title: x ## #:\\not this\nShowMessage: Copying to #:\\ProgramFiles\nTitle: y\n", true));
    EXPECT_TRUE(Core.ReceiverNeeded);
    EXPECT_EQ(EarlyTable, (std::vector<std::string>{"Title: x", ""}));

    // Without FirstLoad (an extra script) there is no early part.
    EarlyRuns = 0;
    ASSERT_TRUE(Read("Title: x\nMkDir: #:\\ProgramFiles\\y\n", false));
    EXPECT_EQ(EarlyRuns, 0);
    EXPECT_TRUE(Core.ReceiverNeeded);
    EXPECT_FALSE(Core.EarlyPartDone);
    EXPECT_EQ(Core.StatementCount, 2);

    // No "#:" at all: no early part inside the read.
    ASSERT_TRUE(Read("Title: x\nShowMessage: y\n", true));
    EXPECT_EQ(EarlyRuns, 0);
    EXPECT_FALSE(Core.ReceiverNeeded);
}

TEST_F(ScriptReader, AFailedEarlyPartFailsTheRead)
{
    // One "EndCondition:" too many: the early lines are not run.
    EXPECT_FALSE(Read("Title: x\nEndCondition:\nMkDir: #:\\ProgramFiles\\y\n", true));
    EXPECT_EQ(EarlyRuns, 0);
    EXPECT_TRUE(Core.InstallFailed);
    EXPECT_EQ(Out.Texts(2),
              std::vector<std::string>{"Script error: Too many \"EndCondition:\" statements in configuration file"});
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 2 of " + Script + ")"});

    // A statement of the early part that fails.
    ResetCoreState();
    FailEarlyPart = true;
    EXPECT_FALSE(Read("ShowErrorMessage: stop\nMkDir: #:\\ProgramFiles\\y\n", true));
    EXPECT_EQ(EarlyRuns, 1);
    EXPECT_TRUE(Core.EarlyPartDone);
}
