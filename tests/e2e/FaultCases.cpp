/*
 * Plays a table of cases through the real program, one complete installation per case. RunCases
 * fills a fresh peer, builds a package around the case's script, lays out the PC folder, and then
 * runs the program with a hook that arms the fault. The peer and PC files must be in place before
 * the run. Afterwards the log, the peer's files and the PC's files are compared with what the case
 * names, ExpectPartsInOrder handling the log's detail lines.
 */
#include "FaultCases.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace FaultCases {

namespace {

// Each search starts again from the beginning of the text, so Mark must not be empty and By must
// not contain Mark, or the loop would never end. "to {c}" becomes "to C:\Temp\".
std::string Replaced(std::string Text, const std::string& Mark, const std::string& By)
{
    for (size_t At; (At = Text.find(Mark)) != std::string::npos;)
        Text.replace(At, Mark.size(), By);
    return Text;
}

// The lines that hold each part, in this order.
void ExpectPartsInOrder(const std::vector<std::string>& Log, const std::vector<std::string>& Parts)
{
    int From = 0;
    for (const std::string& Part : Parts) {
        const int At = TestSupport::FindLine(Log, Part, From);
        EXPECT_GE(At, 0) << "no line (in this order) holds: " << Part;
        // A negative At would index outside Log below and restart the search at the top, so the
        // first missing part ends the check.
        if (At < 0)
            return;
        EXPECT_EQ(Log[static_cast<size_t>(At)].rfind("      ", 0), 0u) << "not a detail line: " << Log[At];
        // Starting one line further on means two equal parts need two separate log lines.
        From = At + 1;
    }
}

}  // namespace

void RunCases(const std::vector<TCase>& Cases, const std::function<std::unique_ptr<TRig>()>& Make)
{
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::unique_ptr<TRig> Rig = Make();
        Rig->MakeReceiverFolder("ProgramFiles");
        Rig->MakeReceiverFolder("DataFiles");
        for (const auto& [Path, Bytes] : C.Receiver)
            Rig->PutReceiverFile(Path, Bytes);

        // The first line with "#:" is the ready mark: what stands before it
        // is the early part.
        const std::string Script = "MsgTime: 0\nTitle: Faults\n" + C.Early +
                                   "DirConditional: #:\\ProgramFiles\\Ready\\\nEndCondition:\nShowMessage: ready [3]\n" +
                                   Replaced(C.Statements, "{c}", "C:\\Temp\\");
        // Big.tap holds 300000 bytes so that a fault counted in bytes, such as a drop after 65536,
        // strikes in the middle of its transfer.
        TestSupport::TPackage P = PackageCases::WithSettings(
            PackageCases::WithResultTexts({"", {{"Installer.cfg", Script},
                                                {"Source/Plugin.tap", "the new plug-in"},
                                                {"Source/Settings", "new settings"},
                                                {"Source/Big.tap", std::string(300000, 'b')}}}),
            Rig->Settings());
        TestSupport::TPackageRun Run(P);
        const std::string PcFolder = Run.WinePrefix() + "/dosdevices/c:/Temp/";
        fs::create_directories(PcFolder);
        for (const auto& [Path, Bytes] : C.Pc)
            TestSupport::WriteFile(PcFolder + Path, Bytes);

        TestSupport::TRunOptions O = Rig->Options("close-button");
        O.TimeoutSeconds = 60;
        if (!C.Fault.empty())
            O.When = [&Rig, &C] {
                // Arming the fault sooner could break the connection check instead of the case's
                // statements.
                if (!Rig->AtReadyMark())
                    return false;
                Rig->SwitchOn(C.Fault);
                return true;
            };
        // A failed installation also exits with 0, so success and failure are told apart by the
        // log.
        PackageCases::ExpectExit(Run.Run(O), 0);

        const auto Log = Run.LogLines("Faults");
        ExpectPartsInOrder(Log, C.Errors);
        // An early part that fails ends the run before its final line.
        if (C.Early.empty()) {
            EXPECT_EQ(PackageCases::Has(Log, "Sorry - not completed satisfactorily"), C.Fails);
        }
        EXPECT_EQ(PackageCases::Has(Log, "Completed satisfactorily"), !C.Fails);
        EXPECT_TRUE(PackageCases::Has(Log, C.Fails ? "Install Error.txt" : "Install Success.txt"));
        for (const auto& [Path, Bytes] : C.ReceiverAfter) {
            if (Bytes.empty()) {
                EXPECT_FALSE(Rig->ReceiverHas(Path)) << Path;
            } else {
                EXPECT_EQ(Rig->ReceiverFile(Path), Bytes) << Path;
            }
        }
        for (const std::string& Folder : C.FoldersAfter)
            EXPECT_TRUE(Rig->ReceiverHas(Folder)) << Folder;
        for (const auto& [Path, Bytes] : C.PcAfter) {
            if (Bytes.empty()) {
                EXPECT_FALSE(TestSupport::Exists(PcFolder + Path)) << Path;
            } else {
                // "(none)" makes a missing file show up as an ordinary mismatch.
                EXPECT_EQ(TestSupport::Exists(PcFolder + Path) ? TestSupport::ReadFile(PcFolder + Path) : "(none)",
                          Bytes)
                    << Path;
            }
        }
        // No partial file beside what the case names.
        for (const auto& E : fs::directory_iterator(PcFolder))
            for (const char* Partial : {".quillon-", ".zivod-", ".part"})
                EXPECT_EQ(E.path().filename().string().find(Partial), std::string::npos) << E.path();
    }
}

}  // namespace FaultCases
