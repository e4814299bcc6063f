// The real program on a desktop with a window manager (Xvfb and openbox,
// started by the test): what the X server shows of its windows. Each step
// waits for the state it checks; the test hook holds the run at files the
// test creates once it has looked.
#include "Desktop.h"

#include "IniFile.h"
#include "JpegFixture.h"
#include "PackageRun.h"
#include "SettingsFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <array>
#include <filesystem>

// Readable values in the failure texts.
static void PrintTo(const QSize& S, std::ostream* Out) { *Out << S.width() << "x" << S.height(); }
static void PrintTo(const QPoint& P, std::ostream* Out) { *Out << P.x() << "," << P.y(); }

using Desktop::TDesktop;
using Desktop::TXWindow;
using TestSupport::TPackageRun;

namespace {

const std::string MainTitle = "QUILLON X6.1f";
const std::string LogTitle = "Zivod Interface Log";
const QSize Picture(320, 200);
// _MOTIF_WM_HINTS: the functions field counts, and offers moving and sizing
// only (no close, minimise or maximise).
constexpr unsigned long MwmHintsFunctions = 1, MwmFuncResize = 2, MwmFuncMove = 4;

// Left, top, width and height, as the settings file keeps a window's place.
using TBounds = std::array<int, 4>;

TBounds BoundsOf(const QRect& R) { return {R.x(), R.y(), R.width(), R.height()}; }

TBounds Stored(const std::string& Ini, const std::string& Section)
{
    TIniFile File;
    File.Load(Ini);
    TBounds B{};
    const char* Keys[] = {"Left", "Top", "Width", "Height"};
    for (size_t I = 0; I < B.size(); ++I)
        B[I] = std::stoi(File.ReadString(Section, Keys[I], "-99999"));
    return B;
}

std::string PlaceText(const TBounds& B)
{
    return "Left=" + std::to_string(B[0]) + "\r\nTop=" + std::to_string(B[1]) + "\r\nWidth=" + std::to_string(B[2]) +
           "\r\nHeight=" + std::to_string(B[3]) + "\r\n";
}

// A run of the program on the desktop, held by the test hook at gates: each
// "wait-file=" of its actions waits for the gate of that name, which Open
// creates.
class TDesktopRun {
public:
    TDesktopRun(TDesktop& D, TPackageRun& Package, const std::string& Name) : D(D), Package(Package), Name(Name)
    {
        std::filesystem::create_directories(Gates.File(Name));
        std::filesystem::remove(Package.Folder() + "Desktop_log.txt");
    }

    std::string Gate(const std::string& G) const { return "wait-file=" + Gates.File(Name) + "/" + G; }
    void Open(const std::string& G) const { TestSupport::WriteFile(Gates.File(Name) + "/" + G, ""); }

    void Start(const std::string& Actions)
    {
        TestSupport::TRunOptions O = TestSupport::Answering(Actions);
        O.Environment = D.Environment();
        Program = Package.Start(O);
    }

    // The managed windows as soon as Done holds for them.
    std::vector<TXWindow> WaitFor(const std::function<bool(const std::vector<TXWindow>&)>& Done)
    {
        std::vector<TXWindow> Stack;
        const bool Held = TDesktop::WaitFor([&] {
            Stack = D.Windows();
            return Done(Stack);
        });
        EXPECT_TRUE(Held) << Name << ": the state waited for never came";
        return Stack;
    }

    static const TXWindow* Window(const std::vector<TXWindow>& Stack, const std::string& Title)
    {
        for (const TXWindow& W : Stack)
            if (W.Name == Title)
                return &W;
        return nullptr;
    }

    // The wrap-up has saved the settings and then the log.
    void WaitForWrapUp()
    {
        EXPECT_TRUE(TDesktop::WaitFor([&] { return Package.HasPackageFile("Desktop_log.txt"); }))
            << Name << ": no wrap-up";
    }

    void Finish()
    {
        const TestSupport::TRunResult R = Program->Finish(60);
        EXPECT_EQ(R.ExitCode, 0) << Name << ": " << R.Stderr;
    }

private:
    TDesktop& D;
    TPackageRun& Package;
    std::string Name;
    TestSupport::TTempDir Gates;
    std::unique_ptr<TestSupport::TRunningProgram> Program;
};

class DesktopWindows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(D.Error(), "") << "the desktop of the test"; }
    TDesktop D{1280, 1024};
};

bool Viewable(const TXWindow* W) { return W && W->Viewable; }

TestSupport::TPackage WithResultTexts(TestSupport::TPackage P)
{
    P.Files.push_back({"Install Success.txt", "Installed.\r\n"});
    P.Files.push_back({"Install Error.txt", "Not installed.\r\n"});
    return P;
}

// The splash window: the picture plus a standard frame's margins, centred on the
// normal window's centre, and no band of the window under the picture.
void ExpectSplash(TDesktop& D, const TXWindow& Main, const TBounds& Normal)
{
    EXPECT_EQ(Main.Outer().size(), Picture + QSize(4, 25));
    const QPoint Centre(Normal[0] + Normal[2] / 2, Normal[1] + Normal[3] / 2);
    EXPECT_EQ(Main.Outer().topLeft(), Centre - QPoint((Picture.width() + 4) / 2, (Picture.height() + 25) / 2));
    EXPECT_GE(Main.Client.width(), Picture.width()) << "the picture is cut";
    EXPECT_GE(Main.Client.height(), Picture.height()) << "the picture is cut";
    // The picture's last row (blue 128 throughout) is the window's last row.
    const QImage Shot = D.Screenshot();
    const int Y = Main.Client.bottom();
    int OfPicture = 0;
    for (int X = Main.Client.left(); X < Main.Client.left() + Picture.width(); ++X)
        OfPicture += std::abs(QColor(Shot.pixel(X, Y)).blue() - 128) < 24;
    EXPECT_GT(OfPicture, Picture.width() * 9 / 10) << "a band of the window under the picture";
}

// The log window over the main window, which waits on a screen in
// stay-on-top style: owned by it, at the stored bounds, sizeable and without
// border icons.
void ExpectLogOverMain(const std::vector<TXWindow>& Stack, const TBounds& MainBounds, const TBounds& LogBounds,
                       const std::string& Screen)
{
    const TXWindow* Main = TDesktopRun::Window(Stack, MainTitle);
    const TXWindow* Log = TDesktopRun::Window(Stack, LogTitle);
    ASSERT_TRUE(Main && Log) << Screen;
    EXPECT_GT(TDesktop::StackIndex(Stack, LogTitle), TDesktop::StackIndex(Stack, MainTitle)) << Screen;
    EXPECT_TRUE(Main->HasState("_NET_WM_STATE_ABOVE")) << Screen;
    EXPECT_EQ(BoundsOf(Main->Outer()), MainBounds) << Screen << ": the main window moved or changed its size";
    EXPECT_EQ(Log->TransientFor, Main->Id) << Screen;
    EXPECT_EQ(BoundsOf(Log->Outer()), LogBounds) << Screen;
    ASSERT_GE(Log->MotifHints.size(), 2u) << Screen;
    EXPECT_TRUE(Log->MotifHints[0] & MwmHintsFunctions) << Screen;
    EXPECT_EQ(Log->MotifHints[1], MwmFuncResize | MwmFuncMove) << Screen;
    const auto& Actions = Log->AllowedActions;
    EXPECT_NE(std::find(Actions.begin(), Actions.end(), "_NET_WM_ACTION_RESIZE"), Actions.end()) << Screen;
}

// F1 on the screen the run has reached: the log window comes up above the
// main window; then the hook hides it again.
void CheckF1(TDesktopRun& Run, const std::string& Gate, const TBounds& MainBounds, const TBounds& LogBounds,
             const std::string& Screen)
{
    const auto Stack = Run.WaitFor([&](const std::vector<TXWindow>& S) {
        const TXWindow* Log = TDesktopRun::Window(S, LogTitle);
        return Viewable(Log) && BoundsOf(Log->Outer()) == LogBounds &&
               TDesktop::StackIndex(S, LogTitle) > TDesktop::StackIndex(S, MainTitle);
    });
    ExpectLogOverMain(Stack, MainBounds, LogBounds, Screen);
    Run.Open(Gate);
}

void WaitUntilLogHidden(TDesktopRun& Run, const std::string& Gate)
{
    Run.WaitFor([](const std::vector<TXWindow>& S) { return !Viewable(TDesktopRun::Window(S, LogTitle)); });
    Run.Open(Gate);
}

// The chooser's details: the details box of the layout, in the screen's
// colours (navy background, yellow text), never in black.
void ExpectChooserDetails(TDesktop& D, const TXWindow& Main)
{
    const int W = Main.Outer().width(), H = Main.Outer().height();
    // ChosenOptionMemo within ChosenOptionGroup within CfgSeln, as laid out.
    const QRect Details(Main.Client.left() + 15, Main.Client.top() + H - 148, W - 39, 83);
    // Inside its edges and left of its scroll bar.
    const QRect Inside = Details.adjusted(4, 4, -24, -4);
    int Yellow = 0, Navy = 0, Dark = 0;
    EXPECT_TRUE(TDesktop::WaitFor([&] {
        const QImage Shot = D.Screenshot();
        Yellow = Navy = Dark = 0;
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
            for (int X = Inside.left(); X <= Inside.right(); ++X) {
                const QColor C(Shot.pixel(X, Y));
                Yellow += C.red() > 180 && C.green() > 180 && C.blue() < 100;
                Navy += C.red() < 30 && C.green() < 30 && std::abs(C.blue() - 128) < 24;
                Dark += C.red() < 60 && C.green() < 60 && C.blue() < 60;
            }
        return Yellow > 40;
    })) << "no details text in the screen's text colour";
    EXPECT_GT(Navy, Inside.width() * Inside.height() / 2);
    EXPECT_EQ(Dark, 0) << "details text drawn in black on the screen's colour";
}

}  // namespace

TEST_F(DesktopWindows, PlacesRoundTripAndTheLogStaysAboveTheScreens)
{
    TPackageRun Package(WithResultTexts({TestSupport::SourceDir() + "/tests/packages/desktop",
                                         {{"Splash.jpg", TestSupport::MakeJpeg(Picture.width(), Picture.height())}}}));
    const std::string Ini = Package.Folder() + "Quillon.ini";

    // A first run: no settings file, so the connection screens come; F1 on
    // the chooser, the method screen and the FTP screen.
    {
        TDesktopRun Run(D, Package, "first");
        Run.Start(Run.Gate("splash") + "; start; choose=0; " + Run.Gate("chooser") + "; key-F1; " +
                  Run.Gate("chooser-log") + "; hide-log; " + Run.Gate("chooser-hidden") +
                  "; proceed; method=2; key-F1; " + Run.Gate("method-log") + "; hide-log; " +
                  Run.Gate("method-hidden") + "; continue; set:IPA1=127; set:IPA2=0; set:IPA3=0; set:IPA4=1; key-F1; " +
                  Run.Gate("ftp-log") + "; hide-log; " + Run.Gate("ftp-hidden") + "; continue; yes; " +
                  Run.Gate("end") + "; close-button");
        // Without a settings file: centred for the layout's window (688 x 455
        // inside its frame), then 700 x 465; the log 100 right of and below.
        auto Stack = Run.WaitFor([](const std::vector<TXWindow>& S) { return Viewable(TDesktopRun::Window(S, MainTitle)); });
        const QMargins Frame = TDesktopRun::Window(Stack, MainTitle)->Frame;
        const QSize Layout = QSize(688, 455).grownBy(Frame);
        const TBounds Normal{(1280 - Layout.width()) / 2, (1024 - Layout.height()) / 2, 700, 465};
        const TBounds LogDefault{(1280 - 700) / 2 + 100, (1024 - 465) / 2 + 100, 700, 465};

        Stack = Run.WaitFor([](const std::vector<TXWindow>& S) {
            const TXWindow* M = TDesktopRun::Window(S, MainTitle);
            return Viewable(M) && M->Outer().size() == Picture + QSize(4, 25);
        });
        ExpectSplash(D, *TDesktopRun::Window(Stack, MainTitle), Normal);
        Run.Open("splash");

        Stack = Run.WaitFor([](const std::vector<TXWindow>& S) {
            const TXWindow* M = TDesktopRun::Window(S, MainTitle);
            return Viewable(M) && M->HasState("_NET_WM_STATE_ABOVE");
        });
        const TXWindow Main = *TDesktopRun::Window(Stack, MainTitle);
        EXPECT_EQ(BoundsOf(Main.Outer()), Normal) << "the chooser moved or sized the window";
        ExpectChooserDetails(D, Main);
        Run.Open("chooser");
        CheckF1(Run, "chooser-log", Normal, LogDefault, "script chooser");
        WaitUntilLogHidden(Run, "chooser-hidden");
        CheckF1(Run, "method-log", Normal, LogDefault, "connection method screen");
        WaitUntilLogHidden(Run, "method-hidden");
        CheckF1(Run, "ftp-log", Normal, LogDefault, "FTP settings screen");
        WaitUntilLogHidden(Run, "ftp-hidden");
        Run.WaitForWrapUp();
        Stack = D.Windows();
        ASSERT_TRUE(TDesktopRun::Window(Stack, MainTitle));
        EXPECT_EQ(BoundsOf(TDesktopRun::Window(Stack, MainTitle)->Outer()), Normal);
        EXPECT_EQ(Stored(Ini, "Main Screen"), Normal);
        Run.Open("end");
        Run.Finish();
        EXPECT_EQ(Stored(Ini, "Main Screen"), Normal);
        EXPECT_EQ(Stored(Ini, "Log Screen"), LogDefault);
    }

    // Places a user left the windows at; ten runs keep them to the pixel, on
    // the screen as in the file.
    const TBounds Main{123, 77, 760, 520};
    const TBounds Log{600, 300, 520, 380};
    TestSupport::TLocalSettings Ftp;
    Ftp.Mode = 2;
    TestSupport::WriteFile(Ini, TestSupport::LocalSettings(Ftp) + "[Log Screen]\r\n" + PlaceText(Log) +
                                    "[Main Screen]\r\n" + PlaceText(Main));
    for (int N = 1; N <= 10; ++N) {
        TDesktopRun Run(D, Package, "run" + std::to_string(N));
        Run.Start(Run.Gate("splash") + "; start; choose=0; key-F1; " + Run.Gate("log") + "; proceed; yes; " + Run.Gate("end") +
                  "; close-button");
        auto Stack = Run.WaitFor([](const std::vector<TXWindow>& S) {
            const TXWindow* M = TDesktopRun::Window(S, MainTitle);
            return Viewable(M) && M->Outer().size() == Picture + QSize(4, 25);
        });
        ExpectSplash(D, *TDesktopRun::Window(Stack, MainTitle), Main);
        Run.Open("splash");
        CheckF1(Run, "log", Main, Log, "script chooser, run " + std::to_string(N));
        Run.WaitForWrapUp();
        Stack = D.Windows();
        const TXWindow* Shown = TDesktopRun::Window(Stack, MainTitle);
        ASSERT_TRUE(Shown);
        EXPECT_EQ(BoundsOf(Shown->Outer()), Main) << "run " << N;
        EXPECT_EQ(BoundsOf(Shown->Client), BoundsOf(QRect(Main[0], Main[1], Main[2], Main[3]).marginsRemoved(Shown->Frame)))
            << "run " << N;
        Run.Open("end");
        Run.Finish();
        EXPECT_EQ(Stored(Ini, "Main Screen"), Main) << "run " << N;
        EXPECT_EQ(Stored(Ini, "Log Screen"), Log) << "run " << N;
    }
}

// "Width:" that the script may give but that does not fit: the window keeps
// the smallest size that shows the question, the Continue button and the
// abort panel, or the screen's width, and stays on the screen.
TEST_F(DesktopWindows, WidthIsBoundedToTheScreen)
{
    const std::vector<std::pair<std::string, int>> Cases = {{"0", 500}, {"-50", 500}, {"300", 500}, {"9999", 1280}};
    for (const auto& [Width, Expected] : Cases) {
        TPackageRun Package(WithResultTexts({"", {{"Installer.cfg", "UseDemoMode\nMsgTime: 0\nTitle: Desktop\nWidth: " + Width +
                                                          "\nUserConditional: Go on?\nEndCondition:\n"}}}));
        TDesktopRun Run(D, Package, "width" + Width);
        Run.Start("yes; " + Run.Gate("end") + "; close-button");
        const auto Stack = Run.WaitFor([&](const std::vector<TXWindow>& S) {
            const TXWindow* M = TDesktopRun::Window(S, MainTitle);
            return Viewable(M) && M->Outer().width() == Expected;
        });
        const TXWindow* Main = TDesktopRun::Window(Stack, MainTitle);
        ASSERT_TRUE(Main) << Width;
        EXPECT_TRUE(QRect(QPoint(0, 0), D.ScreenSize()).contains(Main->Outer())) << "Width: " << Width;
        Run.WaitForWrapUp();
        Run.Open("end");
        Run.Finish();
        const auto Log = Package.LogLines("Desktop");
        EXPECT_GE(TestSupport::FindLine(Log, "Width of " + Width + " pixels does not fit the screen: the window is " +
                                                 std::to_string(Expected) + " pixels wide"),
                  0)
            << Width;
    }
}
