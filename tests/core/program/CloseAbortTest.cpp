// Closing and aborting the real program: exit code 0 after the normal close,
// 1 after Yes to the abort question, the run going on after No, and the log
// written at every close request.
#include "PackageCases.h"

using namespace PackageCases;
using TestSupport::TPackageRun;

namespace {

TestSupport::TPackage Question()
{
    return WithResultTexts({"",
                            {{"Installer.cfg", "MsgTime: 0\nTitle: Question\nUserConditional: Keep going?\n"
                                               "ShowMessage: Kept going\nEndCondition:\nShowMessage: After\n"}}});
}

}  // namespace

TEST(CloseAbort, YesToTheAbortQuestionEndsWithOne)
{
    TPackageRun Run(Question());
    const auto R = Run.Run(TestSupport::Answering("wait-log=Waiting for answer to; close; abort-yes"));
    ExpectExit(R, 1);
    // The close request wrote the log although the run never wrapped up.
    const auto Log = Run.LogLines("Question");
    ExpectLogHeader(Log, "Question");
    EXPECT_TRUE(Has(Log, "Waiting for answer to \"Keep going?\""));
    EXPECT_FALSE(Has(Log, "Kept going"));
    EXPECT_FALSE(Has(Log, "Displaying text file"));
}

TEST(CloseAbort, NoReturnsToTheRun)
{
    TPackageRun Run(Question());
    const auto R = Run.Run(TestSupport::Answering("wait-log=Waiting for answer to; close; abort-no; yes; close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Question");
    ExpectInOrder(Log, {"              Answer to \"Keep going?\": Yes", "Kept going", "After", "Completed satisfactorily",
                        "              Displaying text file: " + Run.Folder() + "Install Success.txt"});
}

TEST(CloseAbort, AbortDuringTheConnectionLoop)
{
    // Without demo mode the stand-in link refuses every attempt; the loop
    // goes on until the user aborts.
    TPackageRun Run(
        WithSettings(WithResultTexts({"", {{"Installer.cfg", "MsgTime: 0\nTitle: Loop\nMkDir: #:\\ProgramFiles\\x\n"}}})));
    const auto R = Run.Run(TestSupport::Answering("wait-log=Drivers failed to initialise; wait-log=Trying to establish; close; abort-yes"));
    ExpectExit(R, 1);
    const auto Log = Run.LogLines("Loop");
    EXPECT_TRUE(Has(Log, "Trying to establish communication with Zivod"));
    EXPECT_FALSE(Has(Log, "Successfully connected to Zivod"));
}

TEST(CloseAbort, AbortDuringAWaitAndAfterTheWrapUp)
{
    // A script message's wait of a minute does not hold the abort back.
    TPackageRun Waiting(WithResultTexts({"", {{"Installer.cfg", "MsgTime: 0\nShowMessage: Wait [60]\n"}}}));
    auto Options = TestSupport::Answering("wait-log=Wait; close; abort-yes");
    Options.TimeoutSeconds = 30;
    auto R = Waiting.Run(Options);
    ExpectExit(R, 1);

    // A question left up when the run wraps up still ends the program with 1.
    TPackageRun Late(Question());
    R = Late.Run(TestSupport::Answering("wait-log=Waiting for answer to; close; yes; wait-log=Displaying text file; abort-yes"));
    ExpectExit(R, 1);
    EXPECT_TRUE(Has(Late.LogLines("Question"), "Completed satisfactorily"));
}

TEST(CloseAbort, TheLogIsWrittenAgainAtEveryCloseRequest)
{
    // Lines that reach the log after the wrap-up land in the file written at
    // the close.
    TPackageRun Run(Question());
    const auto R = Run.Run(TestSupport::Answering("yes; wait-log=Displaying text file; key-F2; wait-log=F2 key pressed; close"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Question");
    ExpectInOrder(Log, {"              Displaying text file: " + Run.Folder() + "Install Success.txt",
                        "      F2 key pressed"});
}
