// A log file that cannot be written under its title (a title with a
// separator, a name too long for the file system, a "SaveLog to:" folder
// that is missing) is still written, beside the program under a safe name
// from the title, and the user sees one text that says so: the saves at the
// close only log it again, so closing waits for no second text.
#include "PackageCases.h"

#include <algorithm>

using namespace PackageCases;
using TestSupport::TPackageRun;

namespace {

const char* const Level2 = "      Error: Unable to write log file ";
const char* const Level4 = "              Error: Unable to write log file ";

long CountStarting(const std::vector<std::string>& Log, const std::string& Prefix)
{
    return std::count_if(Log.begin(), Log.end(), [&](const std::string& L) { return L.rfind(Prefix, 0) == 0; });
}

}  // namespace

TEST(LogFileName, ALogThatCannotBeWrittenAsNamedIsWrittenUnderASafeName)
{
    // Within a script line's 200 characters, but 360 bytes in UTF-8.
    const std::string Long(180, '\xE9');
    std::string LongCut;
    for (int I = 0; I < 96; ++I)
        LongCut += "\xC3\xA9";
    const struct {
        const char* Name;
        std::string Title;
        std::string SaveLog;        // the "SaveLog to:" folder, if any
        std::string Intended;       // what the text names
        std::string Reason;         // part of the reason it gives ({intended}: the name)
        std::string WrittenAs;      // the file in the package folder (UTF-8)
        std::string WrittenAsText;  // and as the log's 8-bit text names it
    } Cases[] = {
        {"a title with a separator", "Plug-ins 1/2", "", "Plug-ins 1/2",
         "(the title \"Plug-ins 1/2\" is no file name)", "Plug-ins 1_2_log.txt", "Plug-ins 1_2_log.txt"},
        {"a title with a backslash", "A\\B", "", "A\\B", "(the title \"A\\B\" is no file name)", "A_B_log.txt",
         "A_B_log.txt"},
        // Cut to whole characters: 96 of two bytes each and "_log.txt" are
        // within 200 bytes.
        {"a name too long for the file system", Long, "", "{pkg}" + Long + "_log.txt",
         "(cannot replace {intended}: File name too long)",
         LongCut + "_log.txt", std::string(96, '\xE9') + "_log.txt"},
        {"a missing folder", "Logs", "/nonexistent/quillon/", "/nonexistent/quillon/Logs_log.txt", "(",
         "Logs_log.txt", "Logs_log.txt"},
        {"a drive without a folder", "Logs", "Q:\\Logs\\", "Q:\\Logs\\Logs_log.txt",
         "(no folder on this computer stands for its drive)", "Logs_log.txt", "Logs_log.txt"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::string Script = "MsgTime: 0\nTitle: " + Case.Title + "\n";
        if (!Case.SaveLog.empty())
            Script += "SaveLog to: " + Case.SaveLog + "\n";
        TPackageRun Run(WithResultTexts({"", {{"Installer.cfg", Script + "ShowMessage: done\n"}}}));
        const auto R = Run.Run(TestSupport::Answering("close-button"));
        ExpectExit(R, 0);

        ASSERT_TRUE(Run.HasPackageFile(Case.WrittenAs));
        const auto Log = TestSupport::TextLines(Run.ReadPackageFile(Case.WrittenAs));
        ExpectLogHeader(Log, Case.Title);
        std::string Intended = Case.Intended;
        if (Intended.rfind("{pkg}", 0) == 0)
            Intended.replace(0, 5, Run.Folder());
        std::string Reason = Case.Reason;
        if (const size_t At = Reason.find("{intended}"); At != std::string::npos)
            Reason.replace(At, 10, Intended);
        const std::string Text = Level2 + Intended + " " + Reason;
        const int At = TestSupport::FindLine(Log, Text);
        ASSERT_GE(At, 0) << Text;
        EXPECT_NE(Log[static_cast<size_t>(At)].find("); it is written as " + Run.Folder() + Case.WrittenAsText),
                  std::string::npos)
            << Log[static_cast<size_t>(At)];
        // Shown once, at the wrap-up; the saves at the close only log it.
        EXPECT_EQ(CountStarting(Log, Level2), 1);
        EXPECT_GE(CountStarting(Log, Level4), 1);
        EXPECT_TRUE(Has(Log, "Completed satisfactorily"));
    }
}

TEST(LogFileName, ATitleThatIsAFileNameStaysAsItIs)
{
    // Characters Windows would not take in a name are this host's to take.
    TPackageRun Run(WithResultTexts({"", {{"Installer.cfg", "MsgTime: 0\nTitle: Set-up: v2 \"beta\"\n"}}}));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("Set-up: v2 \"beta\"");
    ExpectLogHeader(Log, "Set-up: v2 \"beta\"");
    EXPECT_FALSE(Has(Log, "Unable to write log file"));
}
