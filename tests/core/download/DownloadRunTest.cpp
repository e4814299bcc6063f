// Downloads and the internet condition through the real program: package
// folders whose scripts name the test server's port, the online test set
// through QUILLON_ONLINE, questions answered by the autopilot.
#include "HttpTestServer.h"
#include "OnlineTest.h"
#include "PackageCases.h"
#include "ZipFixture.h"

using namespace PackageCases;
using TestSupport::THttpTestServer;
using TestSupport::TPackageRun;

namespace {

// The expected lines carry the log's indent: 14 spaces before a progress text, 6 before an error
// and none before the retry text.
const char* const Downloading = "              Downloading latest version from the internet";
const char* const Retry = "About to retry internet download";
const char* const Offline = "      Error: Internet Explorer appears to be in Offline mode  - please correct and try again";

// "{url}" in a script stands for the server's address.
std::string WithServer(std::string Script, const THttpTestServer& Server)
{
    // Each pass replaces the first placeholder left, 5 characters long, and searches again from
    // the start. The loop ends because the address put in does not itself hold "{url}".
    for (size_t At; (At = Script.find("{url}")) != std::string::npos;)
        Script.replace(At, 5, Server.Url(""));
    return Script;
}

// A package with its script and a settings file, so no connection screen
// comes before the first attempt.
TestSupport::TPackage Package(const std::string& Script, bool Splash = false)
{
    // Installer.cfg is the script that the run carries out. The caller has to pass it through
    // WithServer first if it names the server, since nothing is replaced here.
    TestSupport::TPackage P = WithResultTexts(
        {"", {{"Installer.cfg", Script}, {"Quillon.ini", "[Comms Settings]\r\nMode=0\r\n"}}});
    if (Splash)
        P.Files.push_back({"Splash.jpg", TestSupport::MakeJpeg(320, 200)});
    return P;
}

TestSupport::TRunOptions WithOnline(const std::string& Autopilot, const std::string& Answer = "yes")
{
    // The variable reaches the started program through its environment; a probe set in this test
    // process would not. "yes" and "no" force the answer, while another value leaves the real test
    // in place.
    auto O = TestSupport::Answering(Autopilot);
    O.Environment.push_back({"QUILLON_ONLINE", Answer});
    return O;
}

}  // namespace

TEST(DownloadRun, TheEarlyPartDownloadsAndUnzipsAndTheMainRunCopiesThePlugIn)
{
    THttpTestServer Server;
    // One folder entry and two files at different depths. The folder entry counts too, which is
    // why the log speaks of 3 files although only two are written out of the archive.
    Server.AddFile("plugin.zip", TestSupport::MakeZip({{"Plugin/", ""},
                                                       {"Plugin/Quill.tap", "the plug-in"},
                                                       {"Plugin/Settings/quill.ini", "[Quill]\r\n"}}));
    TPackageRun Run(Package(WithServer("## The plug-in comes from the server before the run connects.\n"
                                       "UseDemoMode\nMsgTime: 0\nTitle: Plugin Download\n"
                                       "LoadFiles: S {url}/files/plugin.zip\n"
                                       "CopyFile: Quill.tap to #:/ProgramFiles/\n",
                                       Server)));
    const auto R = Run.Run(WithOnline("close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Plugin Download");
    ExpectLogHeader(Log, "Plugin Download");
    // Downloaded, stored in the new "Source" folder and unzipped flat, all
    // before the run connects.
    ExpectInOrder(Log, {Downloading, "              Unzipping downloaded files",
                        "              Successfully unzipped and stored 3 files: Plugin/, Plugin/Quill.tap, "
                        "Plugin/Settings/quill.ini, ",
                        "Successfully connected to Zivod", "      Line 1:  CopyFile: Quill.tap to #:/ProgramFiles/ "});
    // Unzipping flat drops the folders of the archive: "Plugin/Settings/quill.ini" has to land as
    // "Source/quill.ini". The checks below make sure that it was not also stored under its
    // subfolder, and that the plug-in did not land beside the script.
    EXPECT_EQ(Run.ReadPackageFile("Source/Quill.tap"), "the plug-in");
    EXPECT_EQ(Run.ReadPackageFile("Source/quill.ini"), "[Quill]\r\n");
    EXPECT_TRUE(Run.HasPackageFile("Source/plugin.zip"));
    EXPECT_FALSE(Run.HasPackageFile("Source/Settings/quill.ini"));
    EXPECT_FALSE(Run.HasPackageFile("Quill.tap"));
    // A single request shows that the first attempt was enough and that the main run, which reads
    // the same script again, does not repeat the download.
    const auto Requests = Server.Requests();
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Method, "GET");
    EXPECT_EQ(Requests[0].Target, "/files/plugin.zip");

    // The copy itself is the file commands' work.
    if (Has(Log, "\"CopyFile:\" is not available in this build"))
        GTEST_SKIP() << "the copy of the unzipped plug-in needs the real \"CopyFile:\" command";
    EXPECT_TRUE(Has(Log, "Tovik: Successfully copied \"Quill.tap\" to \"#:\\ProgramFiles\\Quill.tap\""));
    ExpectInOrder(Log, {"Completed satisfactorily",
                        "              Displaying text file: " + Run.Folder() + "Install Success.txt"});
}

TEST(DownloadRun, ThreeFailedAttemptsEndTheRunBeforeTheStartClick)
{
    THttpTestServer Server;
    // The 404 makes each attempt fail although the server can be reached. The messages after
    // "LoadFiles:" show whether the script went on in spite of the failure.
    const std::string Script = WithServer("MsgTime: 0\nTitle: Failed Download\n"
                                          "LoadFiles: M {url}/status/404/plugin.zip\n"
                                          "ShowMessage: never shown\n"
                                          "ShowMessage: Installing to #:\\ProgramFiles\n",
                                          Server);
    TestSupport::TPackage P = Package(Script, true);
    // Has the same name as the download and lies in the main folder, where "M" stores. A server's
    // error page stored by mistake would overwrite it.
    P.Files.push_back({"plugin.zip", "the good package"});
    TPackageRun Run(P);
    // No "start": the Close button comes while the splash would still wait.
    const auto R = Run.Run(WithOnline("close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Failed Download");
    const std::string Failed = "      Error:Failed to access internet with error report \"HTTP error 404 Not Found\" - "
                               "check your internet connection and firewall settings";
    // Three attempts have only two retry texts between them; after the third failure the error
    // page follows at once.
    ExpectInOrder(Log, {Downloading, Failed, Retry, Downloading, Failed, Retry, Downloading, Failed,
                        "              Displaying text file: " + Run.Folder() + "Install Error.txt"});
    EXPECT_FALSE(Has(Log, "never shown"));
    // The run has to end in its early part, so no connection may be tried and no closing verdict
    // of the main run may appear.
    EXPECT_FALSE(Has(Log, "Trying to establish communication with Zivod"));
    EXPECT_FALSE(Has(Log, "Sorry - not completed satisfactorily"));
    // The error page replaced nothing.
    EXPECT_EQ(Run.ReadPackageFile("plugin.zip"), "the good package");
    EXPECT_EQ(Server.Requests().size(), 3u);
}

TEST(DownloadRun, OfflineMakesNoRequest)
{
    THttpTestServer Server;
    // The file really is on offer, so its absence later comes from the offline answer and not from
    // a wrong address.
    Server.AddFile("readme.txt", "read me");
    TPackageRun Run(Package(WithServer("MsgTime: 0\nTitle: Offline\n"
                                       "InternetConnectionConditional: {url}/ok\n"
                                       "ShowMessage: the internet answers\nElse:\n"
                                       "ShowMessage: no internet\nEndCondition:\n"
                                       "LoadFiles: M {url}/files/readme.txt\n",
                                       Server)));
    const auto R = Run.Run(WithOnline("close-button", "no"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Offline");
    // The condition takes its "Else:" branch first. Then "LoadFiles:" reports the offline state
    // once for each of its three attempts, without the text that announces a download.
    ExpectInOrder(Log, {"no internet", Offline, Retry, Offline, Retry, Offline,
                        "              Displaying text file: " + Run.Folder() + "Install Error.txt"});
    EXPECT_FALSE(Has(Log, "the internet answers"));
    EXPECT_FALSE(Has(Log, "Downloading latest version"));
    EXPECT_FALSE(Run.HasPackageFile("readme.txt"));
    EXPECT_TRUE(Server.Requests().empty());
}

TEST(DownloadRun, TheInternetConditionAsksTheServer)
{
    THttpTestServer Server;
    // Nothing answers on this port, so the connection itself fails. That is the one case here in
    // which the condition has to be false while the machine counts as online.
    const std::string Refused = "http://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort());
    std::string Script = "MsgTime: 0\nTitle: Internet\n";
    const std::pair<std::string, std::string> Cases[] = {{"ok", "{url}/ok"},
                                                        {"404", "{url}/status/404/ok"},
                                                        {"post", "{POST}{url}/form?name=a+b&x=1"},
                                                        {"refused", Refused + "/ok"}};
    // Writes one condition with both branches for each case, each message led by the case's name.
    // For "404" the script logs either "404 answers" or "404 does not answer", so a wrong branch
    // can be told apart from the others.
    for (const auto& [Name, Url] : Cases)
        Script += "InternetConnectionConditional: " + Url + "\nShowMessage: " + Name + " answers\nElse:\n" +
                  "ShowMessage: " + Name + " does not answer\nEndCondition:\n";
    TPackageRun Run(Package(WithServer(Script, Server)));
    ExpectExit(Run.Run(WithOnline("close-button")), 0);
    const auto Log = Run.LogLines("Internet");
    // An error page is an answer of a reachable server.
    ExpectInOrder(Log, {"ok answers", "404 answers", "post answers", "refused does not answer",
                        "Completed satisfactorily"});
    for (const char* Wrong : {"ok does not answer", "404 does not answer", "post does not answer", "refused answers"})
        EXPECT_FALSE(Has(Log, Wrong)) << Wrong;
    // The condition logs nothing of its own.
    EXPECT_FALSE(Has(Log, "Downloading latest version"));

    const auto Requests = Server.Requests();
    // Three requests for four conditions: the refused one never reaches this server.
    ASSERT_EQ(Requests.size(), 3u);
    EXPECT_EQ(Requests[0].Target, "/ok");
    EXPECT_EQ(Requests[1].Target, "/status/404/ok");
    EXPECT_EQ(Requests[2].Method, "POST");
    // With "{POST}" the query leaves the address and becomes the body. "/form?name=a+b&x=1" is
    // sent to "/form" with "name=a%2Bb&x=1": the plus sign is encoded, since in form data a bare
    // "+" would be read as a space.
    EXPECT_EQ(Requests[2].Target, "/form");
    EXPECT_EQ(Requests[2].Version, "HTTP/1.0");
    EXPECT_EQ(Requests[2].Body, "name=a%2Bb&x=1");
    EXPECT_EQ(Requests[2].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(DownloadRun, WithoutTheSeamTheMachineDecidesWhetherItIsOnline)
{
    THttpTestServer Server;
    TPackageRun Run(Package(WithServer("MsgTime: 0\nTitle: Machine\nInternetConnectionConditional: {url}/ok\n"
                                       "ShowMessage: online\nElse:\nShowMessage: offline\nEndCondition:\n",
                                       Server)));
    // A value other than "yes" or "no" leaves the real test in place.
    ExpectExit(Run.Run(WithOnline("close-button", "maybe")), 0);
    // The expected result comes from the same test of the machine, made in this process. The case
    // therefore holds on a computer with a network and on one without.
    const bool MachineOnline = Online::OnlineHost();
    ExpectInOrder(Run.LogLines("Machine"), {MachineOnline ? "online" : "offline", "Completed satisfactorily"});
    EXPECT_EQ(Server.Requests().size(), MachineOnline ? 1u : 0u);
}

TEST(DownloadRun, AnAbortDuringADownloadEndsWithOne)
{
    struct TCase {
        const char* Display;
        // The body's chunks, half a second apart.
        int Chunks;
    };
    // With the progress display on, the abort comes from a packet event while
    // the body still arrives (it would take 40 seconds, past the run's time-
    // out); with it off no window message is handled during the request, so
    // the abort comes in the wait after it, before the body is stored.
    const TCase Cases[] = {{"On", 80}, {"Off", 4}};
    // With the display on, 80 chunks of 0.5 seconds need 40 seconds, so the run can end inside the
    // 30 second limit only if the abort cuts the request short. With it off, 4 chunks need about 2
    // seconds, and the abort has to wait for them.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Display);
        THttpTestServer Server;
        Server.AddFile("plugin.zip", std::string(40000, 'z'));
        TPackageRun Run(Package(WithServer("MsgTime: 0\nTitle: Aborted\nDisplayProgress: " + std::string(C.Display) +
                                               "\nLoadFiles: M {url}/slow/plugin.zip?chunks=" +
                                               std::to_string(C.Chunks) + "&delay=0.5\n" +
                                               "ShowMessage: after the download\n",
                                           Server)));
        // The close waits for the line that announces the download, so the abort cannot come
        // before the request is under way. The last step answers the question whether to abort.
        auto Options = WithOnline("wait-log=Downloading latest version; close; abort-yes");
        Options.TimeoutSeconds = 30;
        const auto R = Run.Run(Options);
        ExpectExit(R, 1);
        // The C++ runtime writes this word when an exception escapes or a running thread is
        // destroyed. An exit code alone would not show what went wrong on the way out.
        EXPECT_EQ(R.Stderr.find("terminate"), std::string::npos) << R.Stderr;
        // The close request wrote the log before the end.
        const auto Log = Run.LogLines("Aborted");
        ExpectLogHeader(Log, "Aborted");
        EXPECT_TRUE(Has(Log, Downloading));
        EXPECT_FALSE(Has(Log, "Not a zip file - stored as received"));
        EXPECT_FALSE(Has(Log, "after the download"));
        EXPECT_FALSE(Run.HasPackageFile("plugin.zip"));
        // The aborted attempt must not be followed by a retry, as an ordinary failure would be.
        EXPECT_EQ(Server.Requests().size(), 1u);
    }
}
