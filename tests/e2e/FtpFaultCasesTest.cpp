// Whole installations over FTP whose server fails mid-run: the scriptable
// server's fault rows switched on once the program stands at the ready mark.
#include "FaultCases.h"
#include "FtpServerFixture.h"

#include <sstream>

using FaultCases::TCase;

namespace {

// Adapts the scriptable FTP server to the rig that RunCases drives. Case paths have no leading
// slash, so each method adds one: "ProgramFiles/Plugin.tap" is "/ProgramFiles/Plugin.tap" to the
// server. Files are checked through the server's host folder rather than over FTP, so a fault
// still switched on, such as a refused LIST, cannot distort the result.
class TFtpRig : public FaultCases::TRig {
public:
    // Started here so that the server is already running when RunCases asks for Settings.
    TFtpRig() { Server.Start(); }

    void PutReceiverFile(const std::string& Path, const std::string& Bytes) override { Server.PutFile("/" + Path, Bytes); }
    void MakeReceiverFolder(const std::string& Path) override { Server.MakeFolder("/" + Path); }
    std::string ReceiverFile(const std::string& Path) const override
    {
        return ReceiverHas(Path) ? TestSupport::ReadFile(Server.HostPath("/" + Path)) : "(none)";
    }
    bool ReceiverHas(const std::string& Path) const override { return TestSupport::Exists(Server.HostPath("/" + Path)); }
    TestSupport::TLocalSettings Settings() const override { return TestSupport::FtpSettings(Server); }
    TestSupport::TRunOptions Options(const std::string& Autopilot) const override
    {
        return TestSupport::Answering(Autopilot);
    }
    // The connection's check enters only "/"; the ready mark's folder test
    // is the first to enter /ProgramFiles.
    bool AtReadyMark() const override { return !Server.CommandsStartingWith("CWD /ProgramFiles").empty(); }
    // Rows separated by ";": "refuse CMD CODE", "drop BYTES", "cut BYTES".
    void SwitchOn(const std::string& Fault) override
    {
        // "refuse SIZE 502;cut 100000" splits into two rows. The first gives Kind "refuse", What
        // "SIZE" and Code 502; the second gives Kind "cut" and What "100000". Both faults then
        // apply together.
        std::istringstream Rows(Fault);
        for (std::string Row; std::getline(Rows, Row, ';');) {
            std::istringstream R(Row);
            std::string Kind, What;
            R >> Kind >> What;
            if (Kind == "refuse") {
                int Code = 0;
                R >> Code;
                Server.Refuse(What, Code);
            } else if (Kind == "drop") {
                Server.DropDataAfter(std::stoll(What));
            } else if (Kind == "cut") {
                Server.CutDataAfter(std::stoll(What));
            }
        }
    }

private:
    // RunCases declares the rig before the package run, so the server outlives the run that uses
    // it.
    TestSupport::TFtpServer Server;
};

}  // namespace

// Every row leaves Fails at true and Early empty, so each one demands the failure line as well as
// its own error lines. The braces follow TCase's field order: receiver and PC files before,
// receiver and PC files after, folders, then errors.
TEST(FtpFaultCases, NoFailureEndsAsSuccess)
{
    // Differs from the package's "the new plug-in", so a copy that wrongly overwrote the file
    // would show in the byte comparison.
    const std::string Own = "the receiver's own";
    // The refused listings check that an unanswered question is not taken for "not there", which
    // would let a :NoOverwrite copy replace the file. The dropped upload has 300000 bytes to send
    // and loses its connection after 65536, and no part of it may remain on the server. The cut
    // download delivers 100000 of 300000 bytes while SIZE is refused, so the program cannot learn
    // the full length that way; the earlier recording on the PC must survive.
    const std::vector<TCase> Cases{
        {"a :NoOverwrite copy over a file that exists while the listing fails",
         "CopyFile: Plugin.tap to /ProgramFiles/ :NoOverwrite\n", "refuse LIST 550",
         {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"a :NoOverwrite wildcard copy over files that exist while the listing fails",
         "CopyFile: *.tap to /ProgramFiles/ :NoOverwrite\n", "refuse LIST 550",
         {{"ProgramFiles/Big.tap", Own}, {"ProgramFiles/Plugin.tap", Own}}, {},
         {{"ProgramFiles/Big.tap", Own}, {"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Big.tap exists",
          "Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"a wildcard copy under :NoWildcardWarning while the listing fails",
         "CopyFile: #:\\DataFiles\\*.rec to {c} :NoWildcardWarning\n", "refuse LIST 550",
         {{"DataFiles/a.rec", "rec"}}, {}, {{"DataFiles/a.rec", "rec"}}, {{"a.rec", ""}}, {},
         {"Error: The Zivod did not answer whether #:\\DataFiles exists"}},
        {"a file test while the listing fails",
         "FileConditional: /ProgramFiles/Plugin.tap\nShowMessage: there\nElse:\nShowMessage: gone\nEndCondition:\n",
         "refuse LIST 425", {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"an upload the server refuses with 552", "CopyFile: Plugin.tap to /ProgramFiles/\n", "refuse STOR 552",
         {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Tovik: Server reply: 552 ", "Error: Failed to copy \"Plugin.tap\""}},
        {"an upload whose data connection drops", "CopyFile: Big.tap to /ProgramFiles/\n", "drop 65536", {}, {},
         {{"ProgramFiles/Big.tap", ""}}, {}, {}, {"Error: Failed to copy \"Big.tap\""}},
        {"a download cut short by a server that states no size", "CopyFile: #:\\DataFiles\\x.rec to {c}\n",
         "refuse SIZE 502;cut 100000", {{"DataFiles/x.rec", std::string(300000, 'x')}},
         {{"x.rec", "the earlier recording"}}, {}, {{"x.rec", "the earlier recording"}}, {},
         {"Error: File copy exception failure", "Error: Failed to copy \"x.rec\""}},
        {"a folder to make while the folder change goes unanswered", "MkDir: #:\\ProgramFiles\\New\n",
         "refuse CWD 421", {}, {}, {{"ProgramFiles/New", ""}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\New exists",
          "Error: Failed to make directory \"#:\\ProgramFiles\\New\""}},
    };
    // Called once per case, so the faults one case switches on end with its server and do not
    // reach the next.
    FaultCases::RunCases(Cases, [] { return std::make_unique<TFtpRig>(); });
}
