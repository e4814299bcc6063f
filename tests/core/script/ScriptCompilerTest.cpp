// The conditional-block compiler: the worked examples slot by slot, nesting,
// the error messages with their lines, the table's bound and the demo-mode
// questions.
#include "CoreState.h"
#include "ScriptCompiler.h"
#include "ScriptRecorder.h"

#include <gtest/gtest.h>

namespace {

class ScriptCompiler : public ::testing::Test {
protected:
    void SetUp() override { ResetCoreState(); }
    bool Compile(const std::vector<std::string>& Lines)
    {
        LoadScriptLines(Lines);
        return CompileConditionals(Out);
    }
    TMessageRecorder Out;
};

std::vector<std::string> Nested(int Depth, const char* Condition)
{
    std::vector<std::string> L;
    for (int I = 0; I < Depth; ++I)
        L.push_back(std::string(Condition) + " level " + std::to_string(I + 1));
    for (int I = 0; I < Depth; ++I)
        L.push_back("EndCondition:");
    return L;
}

}  // namespace

TEST_F(ScriptCompiler, WorkedExampleSlotBySlot)
{
    ASSERT_TRUE(Compile({"Title: Demo", "UserConditional: Install the extras?", "Help: Answer Yes to copy them",
                         "CopyFile: extra.tap to /ProgramFiles/", "Else:", "ShowMessage: Extras skipped",
                         "EndCondition:", "ResetZivod:"}));
    EXPECT_EQ(Core.StatementCount, 9);
    EXPECT_EQ(StatementTexts(),
              (std::vector<std::string>{"Title: Demo", "UserConditional: Install the extras?", "Answer Yes to copy them",
                                        "GoTo: 7", "CopyFile: extra.tap to /ProgramFiles/", "GoTo: 8",
                                        "ShowMessage: Extras skipped", "ResetZivod:", ""}));
    // Each slot keeps the script line it came from.
    EXPECT_EQ(Core.Statements[3].Line, 3);
    EXPECT_EQ(Core.Statements[4].Line, 5);
    EXPECT_EQ(Core.Statements[6].Line, 7);
    EXPECT_EQ(Core.Statements[8].Line, 8);
    EXPECT_TRUE(Out.Messages.empty());
}

TEST_F(ScriptCompiler, BlockWithoutElseAndItsDemoQuestion)
{
    const std::vector<std::string> Block = {"FileConditional: #:\\ProgramFiles\\Old.tap",
                                            "DeleteFile: #:\\ProgramFiles\\Old.tap", "EndCondition:"};
    ASSERT_TRUE(Compile(Block));
    EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"FileConditional: #:\\ProgramFiles\\Old.tap", "", "GoTo: 5",
                                                          "DeleteFile: #:\\ProgramFiles\\Old.tap", ""}));
    Core.CommsMode = TConnectionMode::Demo;
    ASSERT_TRUE(Compile(Block));
    EXPECT_EQ(Core.Statements[1].Text,
              "UserConditional: Do you want to simulate \"#:\\ProgramFiles\\Old.tap\" being present (Y/N)?");
    EXPECT_EQ(Core.StatementCount, 5);
}

TEST_F(ScriptCompiler, DemoModeQuestions)
{
    Core.CommsMode = TConnectionMode::Demo;
    const std::string Long(150, 'p');
    ASSERT_TRUE(Compile({"DirConditional: #:\\ProgramFiles\\Auto Start", "EndCondition:",
                         "InternetConnectionConditional: http://x/#:y", "EndCondition:",
                         "FileConditional: /ProgramFiles/x.tap", "EndCondition:", "FileConditional: #:\\" + Long,
                         "EndCondition:", "UserConditional: #:\\asked anyway?", "EndCondition:"}));
    EXPECT_EQ(Core.Statements[1].Text,
              "UserConditional: Do you want to simulate \"#:\\ProgramFiles\\Auto Start\" being present (Y/N)?");
    EXPECT_EQ(Core.Statements[4].Text, "UserConditional: Do you want to simulate \"http://x/#:y\" being present (Y/N)?");
    // Without "#:" no question; at most the 100 characters after the keyword
    // (its blank included) are quoted.
    EXPECT_EQ(Core.Statements[7].Text, "FileConditional: /ProgramFiles/x.tap");
    EXPECT_EQ(Core.Statements[10].Text,
              "UserConditional: Do you want to simulate \"#:\\" + Long.substr(0, 96) + "\" being present (Y/N)?");
    EXPECT_EQ(Core.Statements[13].Text, "UserConditional: #:\\asked anyway?");
}

TEST_F(ScriptCompiler, TenLevelsNestElevenDoNot)
{
    ASSERT_TRUE(Compile(Nested(10, "UserConditional:")));
    EXPECT_EQ(Core.StatementCount, 31);
    EXPECT_EQ(Core.Statements[30].Text, "GoTo: 31");
    EXPECT_EQ(Core.Statements[3].Text, "GoTo: 31");

    EXPECT_FALSE(Compile(Nested(11, "UserConditional:")));
    EXPECT_EQ(Out.Texts(2), std::vector<std::string>{
                                "Script error:> 10 levels of nesting of conditional statements in configuration file"});
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 11 of )"});
    // A compile that stops leaves the count as it was: the number of lines.
    EXPECT_EQ(Core.StatementCount, 22);

    Out = TMessageRecorder();
    EXPECT_FALSE(Compile(Nested(11, "DirConditional:")));
    EXPECT_EQ(Out.Texts(2), std::vector<std::string>{
                                "Script error: > 10 levels of nesting of conditional statements in configuration file"});
}

TEST_F(ScriptCompiler, EndConditionsTooManyAndTooFew)
{
    EXPECT_FALSE(Compile({"Title: x", "UserConditional: a?", "EndCondition:", "EndCondition:", "Title: y"}));
    EXPECT_EQ(Out.Texts(2),
              std::vector<std::string>{"Script error: Too many \"EndCondition:\" statements in configuration file"});
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 4 of )"});

    Out = TMessageRecorder();
    Core.ScriptFile = "Installer.cfg";
    EXPECT_FALSE(Compile({"UserConditional: a?", "Title: x", "FileConditional: b", "Title: y"}));
    EXPECT_EQ(Out.Texts(2),
              std::vector<std::string>{"Script Error: Not enough \"EndCondition:\" statements in configuration file"});
    // Names the innermost block left open; the count is still set.
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 3 of Installer.cfg)"});
    EXPECT_EQ(Core.StatementCount, 9);
}

TEST_F(ScriptCompiler, EdgeCases)
{
    // An empty table: one empty slot.
    ASSERT_TRUE(Compile({}));
    EXPECT_EQ(Core.StatementCount, 1);

    // "Help:" and "Else:" outside a block are dropped; a marker word inside a
    // statement leaves it plain; "EndCondition:" last jumps to the empty end.
    ASSERT_TRUE(Compile({"Help: nobody", "Else:", "ShowMessage: Click Help: below", "UserConditional: Else what?",
                         "UserConditional: q", "Help: first", "Help: Else it breaks", "Help: second", "EndCondition:"}));
    EXPECT_EQ(StatementTexts(),
              (std::vector<std::string>{"ShowMessage: Click Help: below", "UserConditional: Else what?",
                                        "UserConditional: q", "second", "GoTo: 7", "Help: Else it breaks", ""}));

    // A second "Else:" moves the jump; the first one's slot stays empty.
    ASSERT_TRUE(Compile({"UserConditional: q", "Title: a", "Else:", "Title: b", "Else:", "Title: c", "EndCondition:"}));
    EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"UserConditional: q", "", "GoTo: 8", "Title: a", "",
                                                          "Title: b", "GoTo: 9", "Title: c", ""}));
}

TEST_F(ScriptCompiler, TheTableIsABound)
{
    std::vector<std::string> Lines(1000, "Title: t");
    ASSERT_TRUE(Compile(Lines));
    EXPECT_EQ(Core.StatementCount, 1001);

    // 398 blocks take slots 1 to 1194; two more statements fit, and the slot
    // after them stays free as the table's end. The third does not fit.
    Lines.clear();
    for (int I = 0; I < 398; ++I) {
        Lines.push_back("UserConditional: q");
        Lines.push_back("EndCondition:");
    }
    Lines.push_back("Title: 1195");
    Lines.push_back("Title: 1196");
    ASSERT_TRUE(Compile(Lines));
    EXPECT_EQ(Core.StatementCount, 1197);

    Lines.push_back("Title: one too many");
    EXPECT_FALSE(Compile(Lines));
    EXPECT_EQ(Out.Texts(2), std::vector<std::string>{"Script error: Too many statements in configuration file"});
    EXPECT_EQ(Out.Texts(4), std::vector<std::string>{"(at line 799 of )"});

    // A condition needs its three slots as well.
    Out = TMessageRecorder();
    Lines.back() = "UserConditional: no room";
    EXPECT_FALSE(Compile(Lines));
    EXPECT_EQ(Out.Texts(2), std::vector<std::string>{"Script error: Too many statements in configuration file"});
}
