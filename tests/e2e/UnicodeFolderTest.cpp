// A package unpacked into a folder whose name holds Cyrillic, CJK and Greek
// letters and blanks (the default downloads folder of a Russian desktop, say)
// runs exactly as in an ASCII folder: the real program finds its script and
// settings there, copies the plug-ins over USB and over FTP, copies within
// the PC, and writes its log there, naming the folder readably.
#include "FtpServerFixture.h"
#include "LinkInstall.h"

#include <filesystem>

using namespace PackageCases;
using TestSupport::TPackageRun;
using LinkInstall::Join;
using Lines = LinkInstall::TLines;

namespace {

// UTF-8 of "Загрузки 下载 Ελλ".
const std::string FolderName = "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8 "
                               "\xE4\xB8\x8B\xE8\xBD\xBD \xCE\x95\xCE\xBB\xCE\xBB";

TestSupport::TPackage InFolder(TestSupport::TPackage P)
{
    P.FolderName = FolderName;
    return P;
}

}  // namespace

TEST(UnicodeFolder, TheLinkInstallationRunsOverUsbAndFtp)
{
    for (const bool Usb : {true, false}) {
        SCOPED_TRACE(Usb ? "USB" : "FTP");
        TestSupport::TUsbStandIn StandIn;
        std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
        TestSupport::TFtpServer Server;
        Server.MakeFolder("/ProgramFiles");
        Server.Start();
        const TestSupport::TLocalSettings Settings = Usb ? TestSupport::TLocalSettings{} : TestSupport::FtpSettings(Server);

        TPackageRun Run(InFolder(LinkInstall::InstallPackage(Settings, false)));
        ASSERT_NE(Run.Folder().find(FolderName + "/"), std::string::npos);
        const auto Options = Usb ? LinkInstall::OverUsb(StandIn, "close-button") : TestSupport::Answering("close-button");
        ExpectExit(Run.Run(Options), 0);

        // The log stands in the package folder, in UTF-8 behind its mark, and
        // names the folder with its own letters.
        const std::string Bytes = Run.ReadPackageFile("Link Install_log.txt");
        ASSERT_FALSE(Bytes.empty());
        EXPECT_EQ(Bytes.substr(0, 3), "\xEF\xBB\xBF");
        const auto Log = Run.LogLines("Link Install");
        ExpectLogHeader(Log, "Link Install");
        ExpectInOrder(Log, Join({{"Successfully connected to Zivod"}, LinkInstall::ScriptLog(Run.Folder(), false)}));
        EXPECT_FALSE(Has(Log, "Error")) << Bytes;

        LinkInstall::ExpectPlugIns(Run, Usb ? StandIn.DiskPath("ProgramFiles/Auto Start")
                                            : Server.HostPath("/ProgramFiles/Auto Start"));
        EXPECT_TRUE(Run.HasPackageFile("Quillon.ini"));
    }
}

TEST(UnicodeFolder, ScriptSettingsCopiesWithinThePcAndTheResultText)
{
    // A receiver never needed: demo-like, every copy is within the PC.
    TestSupport::TPackage P = InFolder(WithResultTexts({}));
    P.Files.push_back({"Installer.cfg", "Title: Unicode\nMsgTime: 0\n"
                                        "CopyFile: *.tap to D:\\Out\\\n"
                                        "CopyFile: Notes.txt to Notes.txt\n"
                                        "FileConditional: D:\\Out\\\xC9t\xE9.tap\n"
                                        "ShowMessage: copied\n"
                                        "EndCondition:\n"});
    P.Files.push_back({"Source/\xC3\x89t\xC3\xA9.tap", "tap one"});  // "Été.tap": the code page has it
    P.Files.push_back({"Source/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.tap", "tap two"});  // "Фильм.tap": it lacks it
    P.Files.push_back({"Source/Notes.txt", "notes"});
    P.Files.push_back({"Destination/.keep", ""});
    TPackageRun Run(P);
    std::filesystem::create_directories(Run.WinePrefix() + "/dosdevices/d:/Out");
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);

    const std::string Out = Run.WinePrefix() + "/dosdevices/d:/Out/";
    EXPECT_EQ(TestSupport::ReadFile(Out + "\xC3\x89t\xC3\xA9.tap"), "tap one");
    EXPECT_EQ(TestSupport::ReadFile(Out + "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.tap"), "tap two");
    EXPECT_EQ(Run.ReadPackageFile("Destination/Notes.txt"), "notes");

    const auto Log = Run.LogLines("Unicode");
    ExpectLogHeader(Log, "Unicode");
    ExpectInOrder(Log, {"              Tovik: Copying File(s) " + Run.Folder() + "Source/*.tap to D:\\Out\\",
                        "              Tovik: Copying file from " + Run.Folder() +
                            "Source/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.tap to D:\\Out\\",
                        "              Tovik: Copying file from " + Run.Folder() +
                            "Source/\xC3\x89t\xC3\xA9.tap to D:\\Out\\",
                        "copied", "Completed satisfactorily",
                        "              Displaying text file: " + Run.Folder() + "Install Success.txt"});
    EXPECT_FALSE(Has(Log, "Error"));
}

TEST(UnicodeFolder, TestDirAndTheMainScriptNamedOnTheCommandLine)
{
    // The install folder given by "/TestDir=" holds the script named as the
    // first argument; the log stays beside the program.
    TestSupport::TPackage P = WithResultTexts({});
    P.Files.push_back({FolderName + "/\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0\xD1\x80\xD0\xB8\xD0\xB9.cfg",
                       "Title: Named\nMsgTime: 0\nShowMessage: from the named script\n"});  // "Сценарий.cfg"
    P.Files.push_back({FolderName + "/Install Success.txt", "done"});
    TPackageRun Run(P);
    const std::string Dir = Run.Folder() + FolderName + "/";
    ExpectExit(Run.Run(TestSupport::Answering(
                   "close-button", {"\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0\xD1\x80\xD0\xB8\xD0\xB9.cfg",
                                    "/TestDir=" + Dir})),
               0);
    const auto Log = Run.LogLines("Named");
    ExpectLogHeader(Log, "Named");
    ExpectInOrder(Log, {"from the named script", "Completed satisfactorily",
                        "              Displaying text file: " + Dir + "Install Success.txt"});
}
