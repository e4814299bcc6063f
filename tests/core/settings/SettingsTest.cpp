// The settings file: its keys, defaults and order, reading back, the sealed
// password, and files that are partial, damaged or unreadable. Nothing here
// connects anywhere: the default server address is only checked as a value.
#include "IniFile.h"
#include "PasswordStore.h"
#include "Settings.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>
#include <utility>
#include <vector>

using TestSupport::ReadFile;
using TestSupport::TScopedEnv;
using TestSupport::TTempDir;
using TestSupport::WriteFile;

namespace {

using TMessages = std::vector<TMessage>;

// A 1920 x 1080 screen and a main window that its layout makes 600 x 400, so
// the defaults that use the layout size and those that use the stored size
// tell apart.
const TScreenInfo Screen{1920, 1080, 600, 400};

// Googletest builds a new fixture object for each test, so the folder, the key location and the
// message list start fresh and no test depends on one that ran before it.
class TSettingsTest : public ::testing::Test {
protected:
    std::string Ini() const { return Dir.File("Quillon.ini"); }
    TShowMsgFn Recorder() { return Log.Recorder(); }
    // The first path decides whether a file counts as found, which is the return value; the second
    // is the one the values are read from. Most tests need no difference, so both are the same
    // here.
    bool Read(TSettings& S) { return ReadSettings(Ini(), Ini(), Screen, S, Recorder()); }
    bool Write(const TSettings& S) { return WriteSettings(S, Ini(), Recorder()); }
    // Reads the raw text through TIniFile instead of ReadSettings, so the sealed form stays
    // visible. A missing key gives "(none)", which keeps it apart from a key that is there but
    // empty.
    std::string StoredPassword() const
    {
        TIniFile File;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(File.Load(Ini()), TIniFile::TLoadResult::Loaded);
        return File.ReadString("FTP Settings", "Password", "(none)");
    }

    // The order of these members matters: Xdg is initialised from Dir, and Messages refers into
    // Log. Members are destroyed in reverse, so Xdg goes before the folder it names.
    TTempDir Dir;
    // Sends the password key to config/quillon/key in the test's own folder instead of the user's
    // configuration.
    TScopedEnv Xdg{"XDG_CONFIG_HOME", Dir.File("config")};
    TMessageLog Log;
    // A reference, not a copy: clearing it empties the recorder's own list.
    TMessages& Messages = Log.Messages;
};

// Compares field by field with non-fatal checks, so one run shows every difference.
// UnopenedPassword is not compared; the test that deals with it checks it directly. A field added
// to TSettings has to be added here to be covered.
void ExpectSame(const TSettings& A, const TSettings& B)
{
    EXPECT_EQ(A.Mode, B.Mode);
    EXPECT_EQ(A.IPField, B.IPField);
    EXPECT_EQ(A.ServerName, B.ServerName);
    EXPECT_EQ(A.IDType, B.IDType);
    EXPECT_EQ(A.Port, B.Port);
    EXPECT_EQ(A.Username, B.Username);
    EXPECT_EQ(A.Password, B.Password);
    EXPECT_EQ(A.LogScreen, B.LogScreen);
    EXPECT_EQ(A.MainScreen, B.MainScreen);
    EXPECT_EQ(A.NoConfigScreens, B.NoConfigScreens);
}

}  // namespace

// The main window's place comes from the layout size: (1920 - 600) / 2 = 660 and (1080 - 400) / 2
// = 340. On the small screen -199 / 2 gives -99 and -165 / 2 gives -82, where rounding down would
// give -100 and -83.
TEST_F(TSettingsTest, DefaultValues)
{
    const TSettings S = DefaultSettings(Screen);
    EXPECT_EQ(S.Mode, 0);
    EXPECT_EQ(S.IPField, (std::array<std::string, 4>{"192", "168", "1", "77"}));
    EXPECT_EQ(S.ServerName, "nas");
    EXPECT_EQ(S.IDType, 0);
    EXPECT_EQ(S.Port, "21");
    EXPECT_EQ(S.Username, "anonymous");
    EXPECT_EQ(S.Password, "mulberry");
    EXPECT_FALSE(S.NoConfigScreens);
    // Centred for the layout size, then sized 700 x 465.
    EXPECT_EQ(S.MainScreen, (TWindowBounds{660, 340, 700, 465}));
    // The log window is centred for the main window's stored size and then moved by 100 both ways:
    // (1920 - 700) / 2 + 100 = 710 and (1080 - 465) / 2 + 100 = 407.
    EXPECT_EQ(S.LogScreen, (TWindowBounds{710, 407, 700, 465}));
    // Halves rounded towards zero, also below zero on a small screen.
    EXPECT_EQ(DefaultSettings({501, 300, 700, 465}).MainScreen, (TWindowBounds{-99, -82, 700, 465}));

    TSettings Read;
    // A value other than the default, to show that reading overwrites the caller's settings even
    // when there is no file.
    Read.Mode = 2;
    // False means that no file was found. That is no error, so nothing is logged.
    EXPECT_FALSE(ReadSettings(Ini(), Ini(), Screen, Read, Recorder()));
    ExpectSame(Read, S);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, FreshWriteHasEveryKeyInOrder)
{
    ASSERT_TRUE(Write(DefaultSettings(Screen)));
    EXPECT_TRUE(Messages.empty());
    // The password is checked before the replacement below hides it from the comparison.
    const std::string Sealed = StoredPassword();
    EXPECT_TRUE(PasswordStore::IsProtected(Sealed));
    EXPECT_EQ(PasswordStore::Unprotect(Sealed), "mulberry");

    std::string Bytes = ReadFile(Ini());
    // The date and the sealed password are not fixed texts, so marks take their place. The + needs
    // at least one character: an empty value would stay unreplaced and fail the comparison.
    Bytes = std::regex_replace(Bytes, std::regex("Stored: =[^\r\n]+\r\n"), "Stored: =(date)\r\n");
    Bytes = std::regex_replace(Bytes, std::regex("Password=[^\r\n]+\r\n"), "Password=(sealed)\r\n");
    // Comparing the whole file also pins the line ends, the blank line between sections and the
    // absence of one after the last.
    EXPECT_EQ(Bytes,
              "[Intro]\r\n"
              "Aim=This is ini file for Quillon\r\n"
              "Stored: =(date)\r\n"
              "\r\n"
              "[Comms Settings]\r\n"
              "Mode=0\r\n"
              "\r\n"
              "[FTP Settings]\r\n"
              "IP Field 1=192\r\n"
              "IP Field 2=168\r\n"
              "IP Field 3=1\r\n"
              "IP Field 4=77\r\n"
              "Server Name=nas\r\n"
              "IDType=0\r\n"
              "Port=21\r\n"
              "Username=anonymous\r\n"
              "Password=(sealed)\r\n"
              "\r\n"
              "[Log Screen]\r\n"
              "Left=710\r\n"
              "Top=407\r\n"
              "Width=700\r\n"
              "Height=465\r\n"
              "\r\n"
              "[Main Screen]\r\n"
              "Left=660\r\n"
              "Top=340\r\n"
              "Width=700\r\n"
              "Height=465\r\n"
              "\r\n"
              "[Application Settings]\r\n"
              "NoConfigScreens=0\r\n");
}

TEST_F(TSettingsTest, ReadBackAndKeepWhatTheRunLeftAlone)
{
    // A section the program does not know, to show that writing merges into the file instead of
    // replacing it.
    WriteFile(Ini(), "[Extra]\r\nKept=yes\r\n");
    TSettings S = DefaultSettings(Screen);
    S.Mode = 2;
    // The address parts are text, so "+7" has to come back with its sign.
    S.IPField = {"10", "0", "0", "+7"};
    S.ServerName = "storage box";
    S.IDType = 1;
    S.Port = "2121";
    S.Username = "zivod";
    // A byte above 127, an equals sign and a trailing space all have to survive. The hex escape
    // ends at the "s"; a letter from a to f in that place would become part of it.
    S.Password = "p\xE4ss=word ";
    S.LogScreen = {5, 6, 300, 200};
    // Places off the screen come back unchanged; reading does not move a window onto the screen.
    S.MainScreen = {-50, 3000, 800, 500};
    ASSERT_TRUE(Write(S));

    TSettings Back;
    ASSERT_TRUE(Read(Back));
    ExpectSame(Back, S);

    // A run that never showed the log window changes only what it knows.
    Back.Mode = 0;
    Back.MainScreen = {1, 2, 700, 465};
    ASSERT_TRUE(Write(Back));
    TSettings Again;
    ASSERT_TRUE(Read(Again));
    EXPECT_EQ(Again.LogScreen, (TWindowBounds{5, 6, 300, 200}));
    EXPECT_EQ(Again.Mode, 0);
    // With start position 0, rfind only tests whether the file begins with this text, so the
    // unknown section has kept its place as well as its content.
    EXPECT_EQ(ReadFile(Ini()).rfind("[Extra]\r\nKept=yes\r\n", 0), 0u);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, OnlyCommsSettings)
{
    WriteFile(Ini(), "[Comms Settings]\r\nMode=2\r\n");
    TSettings S;
    EXPECT_TRUE(Read(S));
    TSettings Expected = DefaultSettings(Screen);
    Expected.Mode = 2;
    ExpectSame(S, Expected);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, ValuesThatAreNoNumbers)
{
    // Log places worked out: width 1000 gives (1920 - 1000) / 2 + 100 = 560. Size 1200 x 865 gives
    // 360 + 100 = 460 and 215 / 2 + 100 = 207. A lone "-" is no number and leaves the default,
    // while a stored width of 0 is a number and stays.
    struct {
        const char* File;
        int Mode, IDType;
        bool NoConfigScreens;
        TWindowBounds Main, Log;
    } const Cases[] = {
        {"[Comms Settings]\nMode=abc\n[FTP Settings]\nIDType=1x\n", 0, 0, false, {660, 340, 700, 465},
         {710, 407, 700, 465}},
        {"[Comms Settings]\nMode= 2 \n[Application Settings]\nNoConfigScreens=5\n", 2, 0, true,
         {660, 340, 700, 465}, {710, 407, 700, 465}},
        {"[Application Settings]\nNoConfigScreens=yes\n[Main Screen]\nWidth=+1000\nHeight=-\n", 0, 0, false,
         {660, 340, 1000, 465}, {560, 407, 700, 465}},
        // The log window's default follows the main window's size as read.
        {"[Main Screen]\nLeft=1\nTop=2\nWidth=1200\nHeight=865\n[Log Screen]\nWidth=0\n", 0, 0, false,
         {1, 2, 1200, 865}, {460, 207, 0, 465}},
    };
    for (const auto& C : Cases) {
        WriteFile(Ini(), C.File);
        TSettings S;
        EXPECT_TRUE(Read(S));
        EXPECT_EQ(S.Mode, C.Mode) << C.File;
        EXPECT_EQ(S.IDType, C.IDType) << C.File;
        EXPECT_EQ(S.NoConfigScreens, C.NoConfigScreens) << C.File;
        EXPECT_EQ(S.MainScreen, C.Main) << C.File;
        EXPECT_EQ(S.LogScreen, C.Log) << C.File;
        ASSERT_TRUE(Write(S));
        // Written as 0 whatever was read, even in the case where 5 was read as true.
        EXPECT_NE(ReadFile(Ini()).find("NoConfigScreens=0\r\n"), std::string::npos);
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, ClearPasswordIsReadAndStoredSealed)
{
    WriteFile(Ini(), "[FTP Settings]\r\nPassword=open sesame\r\n");
    // Captures both output streams around the read and the write, so a password printed by either
    // would be found below.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TSettings S;
    ASSERT_TRUE(Read(S));
    EXPECT_EQ(S.Password, "open sesame");
    ASSERT_TRUE(Write(S));
    const std::string Output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    const std::string Sealed = StoredPassword();
    EXPECT_TRUE(PasswordStore::IsProtected(Sealed));
    EXPECT_EQ(ReadFile(Ini()).find("sesame"), std::string::npos);
    TSettings Back;
    ASSERT_TRUE(Read(Back));
    EXPECT_EQ(Back.Password, "open sesame");

    // The word struct is needed because stat is also the name of the function called next.
    struct stat St {};
    ASSERT_EQ(stat((Dir.File("config") + "/quillon/key").c_str(), &St), 0);
    // The mask drops the file type and keeps all permission bits: the key is readable and writable
    // for its owner and nobody else.
    EXPECT_EQ(St.st_mode & 07777, 0600u);
    EXPECT_EQ(Output.find("sesame"), std::string::npos);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, PasswordThatCannotBeSealedIsLeftOut)
{
    // A plain file stands where the configuration folder should be, so no key can be created
    // beneath it.
    WriteFile(Dir.File("plain"), "x");
    TScopedEnv NoKey("XDG_CONFIG_HOME", Dir.File("plain"));
    TSettings S = DefaultSettings(Screen);
    S.Password = "open sesame";
    // The write reports failure, yet the file is written: the Password key is there with an empty
    // value, not the clear text.
    EXPECT_FALSE(Write(S));
    EXPECT_EQ(Messages, (TMessages{{4, "IO error in \"WriteIni\""}}));
    EXPECT_EQ(StoredPassword(), "");
    EXPECT_EQ(ReadFile(Ini()).find("sesame"), std::string::npos);

    // A sealed value that cannot be opened reads as no password.
    WriteFile(Ini(), "[FTP Settings]\r\nPassword={qpw1}" + std::string(52, 'A') + "AA==\r\n");
    TSettings Back;
    // Still true, because the file itself was found and read; only the password is lost to the
    // caller.
    EXPECT_TRUE(Read(Back));
    EXPECT_EQ(Back.Password, "");
}

TEST_F(TSettingsTest, DamagedOrUnreadableFile)
{
    // Damaged: no sections, stray bytes, NULs; read as a file without keys.
    const char Damaged[] = "\x00\xFF\x01garbage\r\n=\r\n[unclosed\r\nMode=2\r\n\x80\x81";
    // The explicit length keeps the leading NUL, which would otherwise end the string at once; the
    // - 1 drops the literal's own terminator. "Mode=2" follows a header without a closing bracket,
    // so it belongs to no section and Mode stays 0.
    WriteFile(Ini(), std::string(Damaged, sizeof Damaged - 1));
    TSettings S;
    EXPECT_TRUE(Read(S));
    ExpectSame(S, DefaultSettings(Screen));
    EXPECT_TRUE(Messages.empty());
    S.Mode = 1;
    ASSERT_TRUE(Write(S));
    TSettings Back;
    ASSERT_TRUE(Read(Back));
    EXPECT_EQ(Back.Mode, 1);

    // Unreadable: a folder stands where the file should be.
    std::filesystem::remove(Ini());
    std::filesystem::create_directory(Ini());
    Messages.clear();
    TSettings U;
    U.Mode = 2;
    // The entry exists, so it counts as found, although its content cannot be read and the
    // defaults apply.
    EXPECT_TRUE(Read(U));
    ExpectSame(U, DefaultSettings(Screen));
    EXPECT_FALSE(Write(U));
    EXPECT_EQ(Messages, (TMessages{{4, "IO error in \"ReadIni\""}, {4, "IO error in \"WriteIni\""}}));
    EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

TEST_F(TSettingsTest, FoundInTheInstallFolderButNotBesideTheProgram)
{
    TTempDir ProgramDir;
    WriteFile(Ini(), "[Comms Settings]\r\nMode=2\r\n");
    TSettings S;
    // The first path exists and gives true; the second does not, so the values are the defaults,
    // without a message.
    EXPECT_TRUE(ReadSettings(Ini(), ProgramDir.File("Quillon.ini"), Screen, S, Recorder()));
    ExpectSame(S, DefaultSettings(Screen));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, ASealedPasswordThatCannotBeOpenedIsKeptAsItWas)
{
    // The other key folder applies only inside the lambda. Once it returns, the variable names the
    // fixture's folder again, whose key cannot open this text.
    const std::string Other = [this] {
        // Sealed with a key this user no longer has.
        TScopedEnv Elsewhere("XDG_CONFIG_HOME", Dir.File("other-config"));
        return *PasswordStore::Protect("secret");
    }();
    for (const std::string& Stored : {std::string("{qpw1}"), std::string("{qpw1}damaged!"), Other}) {
        SCOPED_TRACE(Stored);
        // The blanks around the value are not part of it: the text is expected back without them.
        WriteFile(Ini(), "[FTP Settings]\r\nPassword= " + Stored + " \r\n");
        TSettings S;
        ASSERT_TRUE(Read(S));
        EXPECT_EQ(S.Password, "");
        EXPECT_EQ(S.UnopenedPassword, Stored);
        // Written back unchanged while nothing is typed in its place...
        ASSERT_TRUE(Write(S));
        EXPECT_EQ(StoredPassword(), Stored);
        // ...and sealed anew once a password is.
        S.Password = "typed";
        // Whoever sets a new password also clears the kept text, as done here.
        S.UnopenedPassword.clear();
        ASSERT_TRUE(Write(S));
        TSettings Back;
        ASSERT_TRUE(Read(Back));
        EXPECT_EQ(Back.Password, "typed");
        EXPECT_EQ(Back.UnopenedPassword, "");
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TSettingsTest, AnySettingsTextReadsWithoutFault)
{
    // Extreme and odd values: each reads as its default or as a value the
    // window can take, without an arithmetic overflow.
    const char* const Values[] = {"2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999",
                                  "+", "-", "", " ", "0x10", "1e9", "\x81", "{qpw1}"};
    for (const char* Value : Values) {
        SCOPED_TRACE(Value);
        std::string Text;
        // Every key goes into every section, also where it means nothing, so the loop need not
        // know which key belongs where.
        for (const char* Section : {"Comms Settings", "FTP Settings", "Log Screen", "Main Screen", "Application Settings"}) {
            Text += std::string("[") + Section + "]\r\n";
            for (const char* Key : {"Mode", "IP Field 1", "Server Name", "IDType", "Port", "Username", "Password",
                                    "Left", "Top", "Width", "Height", "NoConfigScreens"})
                Text += std::string(Key) + "=" + Value + "\r\n";
        }
        WriteFile(Ini(), Text);
        TSettings S;
        ASSERT_TRUE(Read(S));
        for (const TWindowBounds& P : {S.MainScreen, S.LogScreen})
            for (const int V : {P.Left, P.Top, P.Width, P.Height}) {
                // The limit also covers the log window's default, which is derived from the main
                // window's size: 1920 - (-2147483648) would not fit an int if the width were used
                // as stored.
                EXPECT_LE(V, MaxWindowCoordinate);
                EXPECT_GE(V, -MaxWindowCoordinate);
            }
        ASSERT_TRUE(Write(S));
    }
}
