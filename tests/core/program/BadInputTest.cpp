// Bad scripts with the real program: each gives a clear message, no crash,
// and the run ends normally.
#include "PackageCases.h"

#include <algorithm>

using namespace PackageCases;
using TestSupport::TPackageRun;

namespace {

std::vector<std::string> RunScript(const std::string& Script, TestSupport::TRunResult* Result = nullptr)
{
    TPackageRun Run(WithResultTexts({"", {{"Installer.cfg", Script}}}));
    const auto R = Run.Run(TestSupport::Answering("close-button"));
    ExpectExit(R, 0);
    if (Result)
        *Result = R;
    return Run.LogLines();
}

}  // namespace

TEST(BadInput, ABinaryFile)
{
    std::string Binary = "MsgTime: 0\n";
    for (int I = 0; I < 20000; ++I)
        Binary.push_back(static_cast<char>((I * 131 + 7) % 256));
    const size_t Nul = Binary.find('\0');
    const std::string Line = std::to_string(std::count(Binary.begin(), Binary.begin() + static_cast<long>(Nul), '\n') + 1);
    const auto Log = RunScript(Binary);
    ExpectInOrder(Log, {"      Error: Configuration file is not a text file",
                        "              (at line " + Line + " of Installer.cfg)"});
    EXPECT_FALSE(Has(Log, "Line 1:"));
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
}

TEST(BadInput, FiveThousandLines)
{
    std::string Script = "MsgTime: 0\n";
    for (int I = 2; I <= 5000; ++I)
        Script += "SuccessMsg: line " + std::to_string(I) + "\n";
    const auto Log = RunScript(Script);
    ExpectInOrder(Log, {"      Script error: Too many lines in configuration file",
                        "              (at line 1001 of Installer.cfg)"});
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
}

TEST(BadInput, ATenThousandCharacterLine)
{
    const auto Log = RunScript("MsgTime: 0\nTitle: " + std::string(10000, 'x') + "\nShowMessage: after it\n");
    ExpectInOrder(Log, {"              (line 2 of Installer.cfg is longer than 200 characters and was left out)",
                        "      Line 2:  ShowMessage: after it ", "after it"});
    EXPECT_TRUE(Has(Log, "Install Success.txt"));
}

TEST(BadInput, OnlyComments)
{
    const auto Log = RunScript("## nothing\n??Summary: nothing either\n\n  ## at all\n");
    EXPECT_FALSE(Has(Log, "Line "));
    ExpectInOrder(Log, {"Completed satisfactorily"});
    EXPECT_TRUE(Has(Log, "Install Success.txt"));
}

TEST(BadInput, UnbalancedBlocks)
{
    auto Log = RunScript("MsgTime: 0\nUserConditional: a?\nUserConditional: b?\nEndCondition:\nShowMessage: x\n");
    ExpectInOrder(Log, {"      Script Error: Not enough \"EndCondition:\" statements in configuration file",
                        "              (at line 2 of Installer.cfg)"});
    EXPECT_FALSE(Has(Log, "Line "));
    Log = RunScript("MsgTime: 0\nEndCondition:\nShowMessage: x\n");
    ExpectInOrder(Log, {"      Script error: Too many \"EndCondition:\" statements in configuration file"});
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
}

TEST(BadInput, AMissingScript)
{
    TPackageRun Run(WithResultTexts({}));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines();
    ExpectInOrder(Log, {"      Configuration file not found"});
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
}
