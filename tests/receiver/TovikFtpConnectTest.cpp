// Connecting, proving and closing the link over the real FTP transport,
// against a real FTP server on 127.0.0.1, with the commands the server got.
#include "LinkFixture.h"
#include "LinkFixtureFtp.h"
#include "LinkState.h"
#include "OutputCapture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

using LinkFixture::Line;
using LinkFixture::TFtpLink;
using Lines = std::vector<std::string>;

namespace {

// Connects TTovik to a real FTP server through TFtpLink and compares both ends: the link's log and
// the commands the server recorded. Connect logs on, looks for ProgramFiles and, if that is
// missing, for DataFiles; one of them proves the link and lets the keep-alive start. The small
// functions here build the expected log in that order. Tests that look at later traffic clear the
// server's record first, so that the log-on commands do not count.
std::string LogOnLine(const TFtpLink& F, int Port)
{
    return Line(3, "Trying to open FTP connection to server: \"127.0.0.1\", User: \"" + F.Server.User() +
                       "\", and port " + std::to_string(Port));
}

// The lines up to the start of the folder check, which are the same whether the check then passes
// or fails; each test adds its own ending. The port is that of F's server, so this fits no attempt
// on another port.
Lines Opened(const TFtpLink& F)
{
    return {Line(4, "Drivers initialised correctly"), LogOnLine(F, F.Server.Port()),
            Line(3, "Successfully logged onto server"), Line(3, "Checking communication with the Zivod")};
}

// A is taken by value and extended, so neither operand changes and several lists can be joined in
// one expression.
Lines operator+(Lines A, const Lines& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The result counts from the start of the list, also when the search begins later: in {"USER u",
// "QUIT", "USER u"}, "USER u" from 1 gives 2. It is -1 when there is no match, and From must not
// exceed the size of the list.
long Position(const Lines& Commands, const std::string& Command, long From = 0)
{
    const auto It = std::find(Commands.begin() + From, Commands.end(), Command);
    return It == Commands.end() ? -1 : It - Commands.begin();
}

}  // namespace

class TTovikFtpConnectTest : public QObject {
    Q_OBJECT

private slots:
    void ConnectLogsOnAndProvesTheLink_data();
    void ConnectLogsOnAndProvesTheLink();
    void TheCheckThatFails();
    void LogOnFailuresNeverShowThePassword_data();
    void LogOnFailuresNeverShowThePassword();
    void KeepAliveSendsRestZeroAtItsInterval();
    void CloseConnectionLogsOff();
    void ASecondConnectLogsTheOldSessionOffFirst();
};

void TTovikFtpConnectTest::ConnectLogsOnAndProvesTheLink_data()
{
    QTest::addColumn<bool>("ProgramFiles");
    QTest::addColumn<int>("KeepAliveSecs");
    QTest::newRow("ProgramFiles, keep-alive 60 s") << true << 60;
    QTest::newRow("ProgramFiles, no keep-alive") << true << 0;
    // An interval other than 60 shows that the timer follows the argument: 7 seconds become 7000
    // ms.
    QTest::newRow("only DataFiles") << false << 7;
}

void TTovikFtpConnectTest::ConnectLogsOnAndProvesTheLink()
{
    QFETCH(bool, ProgramFiles);
    QFETCH(int, KeepAliveSecs);
    TFtpLink F(ProgramFiles ? std::initializer_list<const char*>{"/ProgramFiles", "/DataFiles"}
                            : std::initializer_list<const char*>{"/DataFiles"});
    LinkFixture::THelpRecorder Help(F.Tovik);
    LinkFixture::TLogMark Mark(F.Tovik);
    QVERIFY(F.Connect(false, KeepAliveSecs));

    // The second folder is asked for just when the first is missing, so its line belongs to the
    // DataFiles row alone.
    Lines Check{Line(4, "Checking existence of directory #:\\ProgramFiles")};
    if (!ProgramFiles)
        Check.push_back(Line(4, "Checking existence of directory #:\\DataFiles"));
    QCOMPARE(Mark.Added(), Opened(F) + Check + Lines{Line(4, "Communicating with Zivod OK")});
    QCOMPARE(Help.Texts, Lines{"Attempts will continue for 15-20 seconds if necessary"});
    QVERIFY(Link::State().Connected);
    const Lines Commands = F.Commands();
    QVERIFY(Commands.size() >= 2);
    QCOMPARE(Commands[0], "USER " + F.Server.User());
    QCOMPARE(Commands[1], std::string("PASS ****"));

    QCOMPARE(F.Tovik.KeepAliveTimer->interval(), KeepAliveSecs * 1000);
    // 0 seconds must leave the timer stopped; a running Qt timer with interval 0 would fire each
    // time the event loop comes round.
    QCOMPARE(F.Tovik.KeepAliveTimer->isActive(), KeepAliveSecs > 0);
}

void TTovikFtpConnectTest::TheCheckThatFails()
{
    // The log-on succeeds, but neither of the two folders is there, so the failure comes from the
    // check.
    TFtpLink F({"/Other"});
    LinkFixture::TLogMark Mark(F.Tovik);
    QVERIFY(!F.Connect());
    QCOMPARE(Mark.Added(), (Opened(F) + Lines{Line(4, "Checking existence of directory #:\\ProgramFiles"),
                                              Line(4, "Checking existence of directory #:\\DataFiles"),
                                              Line(2, "Error: Unable to connect to Zivod - please check that Zivod is "
                                                      "switched On and connected to your server")}));
    QVERIFY(!F.Tovik.KeepAliveTimer->isActive());
}

void TTovikFtpConnectTest::LogOnFailuresNeverShowThePassword_data()
{
    QTest::addColumn<bool>("ServerDown");
    QTest::newRow("wrong password") << false;
    QTest::newRow("server down") << true;
}

void TTovikFtpConnectTest::LogOnFailuresNeverShowThePassword()
{
    QFETCH(bool, ServerDown);
    TFtpLink F;
    int Port = F.Server.Port();
    // A second server is started to get a port number and is gone at the end of the block, so
    // nothing should listen on that port any more. F's own server keeps running.
    if (ServerDown) {
        TestSupport::TFtpServer Gone;
        Gone.Start();
        Port = Gone.Port();
    }
    // With the server down the correct password is tried, since that one must not show either.
    // With the server up it has to be a wrong one, to be refused.
    const std::string Tried = ServerDown ? F.Server.Password() : "Wr0ng#Passw-71";
    LinkFixture::TLogMark Mark(F.Tovik);

    TestSupport::TOutputCapture Output;
    QElapsedTimer Clock;
    Clock.start();
    const bool Ok = F.ConnectWith(Tried, Port, false, 60);
    const qint64 Took = Clock.elapsed();
    // Stopped before the first check, so that Printed holds the output of the attempt and nothing
    // from the checks.
    const std::string Printed = Output.Stop();

    QVERIFY(!Ok);
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Drivers initialised correctly"), LogOnLine(F, Port),
                                  Line(2, "Error: Failed to log onto server")}));
    QVERIFY(!Link::State().Connected);
    QVERIFY(!F.Tovik.KeepAliveTimer->isActive());
    // A refused connection is told at once, not after the connect time-out.
    if (ServerDown)
        QVERIFY2(Took < 10000, std::to_string(Took).c_str());
    else
        QCOMPARE(F.Commands("PASS"), Lines{"PASS ****"});

    // Joins what the process printed with what the link showed in its log, status messages and
    // help texts. Both the tried password and the server's own are then looked for.
    const std::string Everything = Printed + F.Transcript();
    QVERIFY(Everything.find(Tried) == std::string::npos);
    QVERIFY(Everything.find(F.Server.Password()) == std::string::npos);
}

void TTovikFtpConnectTest::KeepAliveSendsRestZeroAtItsInterval()
{
    TFtpLink F;
    QVERIFY(F.Connect(false, 1));
    // Removes the commands of Connect, so that whatever the server records from here on must be a
    // keep-alive.
    F.Server.ClearCommands();
    QElapsedTimer Clock;
    Clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(F.Commands().size() >= 3, 15000);
    const qint64 Took = Clock.elapsed();
    // Nothing but the keep-alive, and no faster than its period (a coarse
    // timer may fire a little early).
    const Lines Sent = F.Commands();
    // The expected list is as long as the one received and has "REST 0" in each place, so any
    // other command fails the comparison.
    QCOMPARE(Sent, Lines(Sent.size(), "REST 0"));
    // Three periods of 1 second take about 3000 ms; the limit of 2500 leaves room for early
    // firing.
    QVERIFY2(Took >= 2500, std::to_string(Took).c_str());

    QVERIFY(F.Tovik.CloseConnection());
    F.Server.ClearCommands();
    // Long enough for two more periods of 1 second, so a timer that survived the close would be
    // noticed.
    QTest::qWait(2500);
    QCOMPARE(F.Commands("REST"), Lines{});
}

void TTovikFtpConnectTest::CloseConnectionLogsOff()
{
    TFtpLink F;
    QVERIFY(F.Connect());
    LinkFixture::TLogMark Mark(F.Tovik);
    QVERIFY(F.Tovik.CloseConnection());
    QVERIFY(F.Tovik.CloseConnection());
    QCOMPARE(Mark.Added(), Lines{Line(1, "Closed Zivod Connection")});
    QCOMPARE(F.Commands().back(), std::string("QUIT"));
    // The server notices the end of a session in its own time, so this waits instead of looking
    // once.
    QVERIFY(F.Server.WaitForClosedSessions(1));

    // A closed link reaches no server.
    F.Server.ClearCommands();
    QVERIFY(!F.Tovik.DirectoryExists("#:\\ProgramFiles"));
    QCOMPARE(F.Commands(), Lines{});
}

void TTovikFtpConnectTest::ASecondConnectLogsTheOldSessionOffFirst()
{
    // The server starts without folders, so the first Connect logs on but fails its check.
    TFtpLink F({});
    QVERIFY(!F.Connect());
    QVERIFY(Link::State().Connected);   // the failed check leaves the session logged on
    F.Server.MakeFolder("/ProgramFiles");
    QVERIFY(F.Connect());

    const Lines Commands = F.Commands();
    const long Quit = Position(Commands, "QUIT");
    // The search starts at 1 to pass over the first log-on at index 0 and find the second one.
    const long SecondUser = Position(Commands, "USER " + F.Server.User(), 1);
    QVERIFY(Quit > 0);
    // The old session's QUIT has to come before the new USER, so the two sessions do not overlap
    // on the server.
    QVERIFY2(SecondUser > Quit, std::to_string(SecondUser).c_str());
    QVERIFY(F.Server.WaitForClosedSessions(1));
}

QTEST_MAIN(TTovikFtpConnectTest)
#include "TovikFtpConnectTest.moc"
