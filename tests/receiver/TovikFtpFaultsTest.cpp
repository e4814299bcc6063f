// The link over the real FTP transport when the server fails it: each fault
// is a level-2 line and a False answer, nothing counts as copied, the
// client's exceptions stop at the link, and the link goes on afterwards.
#include "LinkFixture.h"
#include "LinkFixtureFtp.h"
#include "LinkState.h"

#include <QTest>

#include <algorithm>
#include <functional>

using LinkFixture::Line;
using LinkFixture::Payload;
using LinkFixture::TFtpLink;
using TestSupport::TFtpServer;
using Lines = std::vector<std::string>;

namespace {

using TArm = std::function<void(TFtpServer&)>;

bool SaysCopied(const Lines& Added)
{
    return std::any_of(Added.begin(), Added.end(),
                       [](const std::string& L) { return L.find("Successfully copied") != std::string::npos; });
}

// Each fault row arms the server for the transfer's own command.
void AddFaultRows(const char* Transfer, int Refusal)
{
    const std::string Command = Transfer;
    QTest::addColumn<TArm>("Arm");
    QTest::newRow("data connection dropped") << TArm([](TFtpServer& S) { S.DropDataAfter(64 * 1024); });
    QTest::newRow(Refusal == 552 ? "552" : "550")
        << TArm([Command, Refusal](TFtpServer& S) { S.Refuse(Command, Refusal); });
    QTest::newRow("reply past the time-out") << TArm([Command](TFtpServer& S) { S.DelayReply(Command, 5); });
}

}  // namespace

Q_DECLARE_METATYPE(TArm)

class TTovikFtpFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { F.Begin(); }
    // Whatever a case did, the password showed nowhere.
    void cleanup() { QVERIFY(F.EndWithoutPassword()); }
    void UploadFaults_data() { AddFaultRows("STOR", 552); }
    void UploadFaults();
    void DownloadFaults_data() { AddFaultRows("RETR", 550); }
    void DownloadFaults();
    void ClientExceptionsStopAtTheLink();

private:
    LinkFixture::TFtpCase F;
};

void TTovikFtpFaultsTest::UploadFaults()
{
    QFETCH(TArm, Arm);
    const std::string Bytes = Payload("big", 4 << 20);
    const std::string Src = F->PcFile("C:\\Pkg\\big.tap", Bytes);
    F->PcFile("C:\\Pkg\\all\\one.tap", Bytes);
    F->PcFile("C:\\Pkg\\all\\two.tap", Bytes);
    QVERIFY(F->Connect());
    F->ShortenReplyTimeOut();
    Arm(F->Server);

    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Failed to copy \"big.tap\" to \"#:\\ProgramFiles\\big.tap\""));
    QVERIFY(!SaysCopied(Mark.Added()));
    // The server's own reply stands just above, and a transfer the server
    // had begun left no partial file.
    const std::string Tag = QTest::currentDataTag();
    if (Tag != "reply past the time-out") {
        const Lines Added = Mark.Added();
        const std::string Reply = Tag == "552" ? "Server reply: 552 " : "Transfer error: ";
        QVERIFY2(Added.size() >= 2 && Added[Added.size() - 2].rfind(Line(4, Reply), 0) == 0, Added[Added.size() - 2].c_str());
        QVERIFY(!TestSupport::Exists(F->Server.HostPath("/ProgramFiles/big.tap")));
    }

    // Every file of a wildcard copy meets the fault; the copy fails.
    LinkFixture::TLogMark Wild(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles("C:\\Pkg\\all\\*.tap", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Wild.Added().back(), Line(2, "Error: \"CopyOneFile\" failure"));
    QVERIFY(!SaysCopied(Wild.Added()));

    // The link goes on once the server does.
    F->Server.ClearFaults();
    QVERIFY(F->Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", false, false));
    QCOMPARE(F->ServerFile("/ProgramFiles/big.tap"), Bytes);
}

void TTovikFtpFaultsTest::DownloadFaults()
{
    QFETCH(TArm, Arm);
    F->Server.PutFile("/DataFiles/x.rec", Payload("rec", 2 << 20));
    F->PcFile("C:\\Out\\x.rec", "the earlier recording");
    QVERIFY(F->Connect());
    F->ShortenReplyTimeOut();
    Arm(F->Server);

    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles("#:\\DataFiles\\x.rec", "C:\\Out\\", false, false));
    const Lines Added = Mark.Added();
    QCOMPARE(Lines(Added.end() - 2, Added.end()),
             (Lines{Line(2, "Error: File copy exception failure"),
                    Line(2, "Error: Failed to copy \"x.rec\" to \"C:\\Out\\x.rec\"")}));
    QVERIFY(!SaysCopied(Added));
    QCOMPARE(TestSupport::ReadFile(F->HostOf("C:\\Out\\x.rec")), std::string("the earlier recording"));

    F->Server.ClearFaults();
    QVERIFY(F->Tovik.CopyFiles("#:\\DataFiles\\x.rec", "C:\\Out\\", false, false));
    QCOMPARE(TestSupport::ReadFile(F->HostOf("C:\\Out\\x.rec")), Payload("rec", 2 << 20));
}

// A server that will not report its folder makes the client raise in every
// operation with a path; each becomes the operation's own level-2 text.
void TTovikFtpFaultsTest::ClientExceptionsStopAtTheLink()
{
    F->Server.PutFile("/ProgramFiles/a.tap", "a");
    F->Server.MakeFolder("/firmware");
    const std::string Src = F->PcFile("C:\\Pkg\\b.tap", "b");
    QVERIFY(F->Connect());
    F->Server.Refuse("PWD", 550);
    const struct {
        const char* What;
        std::function<bool(TTovik&)> Op;
        Lines Errors;
    } Cases[] = {
        {"DirectoryExists", [](TTovik& T) { return T.DirectoryExists("#:\\ProgramFiles"); },
         {"Error: DirectoryExists exception failure"}},
        {"CreateDir", [](TTovik& T) { return T.CreateDir("#:\\ProgramFiles\\New"); },
         {"Error: CreateDir exception failure"}},
        {"RemoveDir", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\Old"); },
         {"Error: RemoveDir exception failure"}},
        {"FileExists", [](TTovik& T) { return T.FileExists("#:\\ProgramFiles\\a.tap"); },
         {"Error: FileExists exception failure"}},
        {"DeleteFiles", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\a.tap", false); },
         {"Error: Delete file exception failure"}},
        {"wildcard DeleteFiles", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\*.tap", false); },
         {"Error: DirectoryExists exception failure",
          "Error: Unable to locate any files satisfying \"#:\\ProgramFiles\\*.tap\""}},
        {"LoadFirmware", [&Src](TTovik& T) { return T.LoadFirmware(TConnectionMode::Ftp, Src, "C:\\Pkg\\"); },
         {"Error: Firmware download failure"}},
        {"upload", [&Src](TTovik& T) { return T.CopyFiles(Src, "#:\\ProgramFiles\\", false, false); },
         {"Error: FileExists exception failure", "Error: File copy exception failure",
          "Error: Failed to copy \"b.tap\" to \"#:\\ProgramFiles\\b.tap\""}},
    };
    // The level-2 texts, as the status messages carry their level.
    Lines Errors;
    connect(&F->Tovik, &TTovik::ShowMainMsg, this, [&] {
        if (F->Tovik.MainMsg.rfind("2: Tovik: ", 0) == 0)
            Errors.push_back(F->Tovik.MainMsg.substr(10));
    });
    for (const auto& Case : Cases) {
        Errors.clear();
        QVERIFY2(!Case.Op(F->Tovik), Case.What);
        QVERIFY2(Errors == Case.Errors, Case.What);
    }
    QVERIFY(F->OnServer("/ProgramFiles/a.tap"));
    QVERIFY(!F->OnServer("/ProgramFiles/b.tap"));
    QVERIFY(!F->OnServer("/firmware/b.tap"));

    F->Server.ClearFaults();
    QVERIFY(F->Tovik.FileExists("#:\\ProgramFiles\\a.tap"));
}

QTEST_MAIN(TTovikFtpFaultsTest)
#include "TovikFtpFaultsTest.moc"
