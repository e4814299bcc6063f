// The main window's layout arithmetic and the splash screen.
#include "CoreState.h"
#include "JpegFixture.h"
#include "MainForm.h"
#include "RichEditWithLinks.h"
#include "TestSupport.h"
#include "WindowGeometry.h"
#include "ui_MainForm.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWindow>

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetCoreState(); }
    void ControlsAtThreeSizes_data();
    void ControlsAtThreeSizes();
    void SplashPictureSizesAndCentresTheWindow();
    void LargeSplashStaysOnScreen();
    void NotAJpegGivesNoSplash_data();
    void NotAJpegGivesNoSplash();
    void ClickLeavesTheSplashAndRestoresTheWindow();
    void StayOnTopKeepsTheWindowWhereItIs();
};

namespace {

struct TExpected {
    QRect Close, ProgressBarPanel, Memo, Progress, Help, HelpLabel, Cfg, CfgButton, FileSelect, CfgFileHelp,
        ChosenGroup, ChosenMemo;
    QPoint Yes, No, Ftp;
    int TitleWidth;
};

// A shown main window whose current folder holds Splash.jpg with Bytes.
struct TSplashFixture {
    explicit TSplashFixture(const std::string& Bytes)
    {
        TestSupport::WriteFile(Dir.File("Splash.jpg"), Bytes);
        QDir::setCurrent(QString::fromStdString(Dir.Path()));
        Form.show();
    }
    TestSupport::TTempDir Dir;
    TMainForm Form;
};

}  // namespace
Q_DECLARE_METATYPE(TExpected)

void TMainWindowTest::ControlsAtThreeSizes_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<TExpected>("E");
    QTest::newRow("default 700x465") << 700 << 465
        << TExpected{{241, 395, 217, 33}, {250, 390, 200, 30}, {0, 0, 686, 385}, {0, 180, 686, 70},
                     {0, 300, 686, 80}, {1, 0, 680, 80}, {5, 80, 680, 355}, {223, 325, 233, 25},
                     {11, 30, 350, 185}, {371, 30, 279, 85}, {5, 215, 670, 108}, {5, 22, 661, 83},
                     {277, 250}, {375, 250}, {166, 78}, 690};
    QTest::newRow("wide 800x600") << 800 << 600
        << TExpected{{291, 530, 217, 33}, {300, 525, 200, 30}, {0, 0, 786, 520}, {0, 180, 786, 70},
                     {0, 300, 786, 80}, {1, 0, 780, 80}, {5, 80, 780, 490}, {273, 460, 233, 25},
                     {11, 30, 350, 320}, {371, 30, 379, 220}, {5, 350, 770, 108}, {5, 22, 761, 83},
                     {327, 250}, {425, 250}, {216, 78}, 790};
    QTest::newRow("small 500x400") << 500 << 400
        << TExpected{{141, 330, 217, 33}, {150, 325, 200, 30}, {0, 0, 486, 320}, {0, 180, 486, 70},
                     {0, 300, 486, 80}, {1, 0, 480, 80}, {5, 80, 480, 290}, {123, 260, 233, 25},
                     {11, 30, 350, 120}, {371, 30, 79, 20}, {5, 150, 470, 108}, {5, 22, 461, 83},
                     {177, 250}, {275, 250}, {66, 78}, 490};
}

void TMainWindowTest::ControlsAtThreeSizes()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(TExpected, E);
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // Resizing alone must lay the window out anew.
    Geometry::SetOuterWidth(&Form, W);
    Geometry::SetOuterHeight(&Form, H);
    QTRY_COMPARE(Geometry::OuterWidth(&Form), W);
    QTRY_COMPARE(Geometry::OuterHeight(&Form), H);
    QTRY_COMPARE(Form.Controls()->CloseButton->geometry(), E.Close);
    auto& C = *Form.Controls();
    QCOMPARE(C.Title->width(), E.TitleWidth);
    QCOMPARE(C.ContinueButton->pos(), E.Close.topLeft());
    QCOMPARE(C.InstProgressBarPanel->geometry(), E.ProgressBarPanel);
    QCOMPARE(C.InstProgressBar1->y(), 0);
    QCOMPARE(C.InstProgressBar1->height(), 30);
    QCOMPARE(C.memoPanel->geometry(), E.Memo);
    QCOMPARE(Form.Memo->geometry(), QRect(QPoint(0, 0), E.Memo.size()));
    QCOMPARE(C.ProgressPanel->geometry(), E.Progress);
    QCOMPARE(Form.ProgressLabel1->geometry(), QRect(QPoint(0, 0), E.Progress.size()));
    QCOMPARE(C.YesButton->pos(), E.Yes);
    QCOMPARE(C.NoButton->pos(), E.No);
    QCOMPARE(C.HelpPanel->geometry(), E.Help);
    QCOMPARE(Form.HelpLabel->geometry(), E.HelpLabel);
    QCOMPARE(C.FtpSettings->pos(), E.Ftp);
    QCOMPARE(C.CfgSeln->geometry(), E.Cfg);
    QCOMPARE(C.CfgButton->geometry(), E.CfgButton);
    QCOMPARE(C.FileSelect->geometry(), E.FileSelect);
    QCOMPARE(C.CfgFileHelp->geometry(), E.CfgFileHelp);
    QCOMPARE(C.ChosenOptionGroup->geometry(), E.ChosenGroup);
    QCOMPARE(C.ChosenOptionMemo->geometry(), E.ChosenMemo);
    // Controls outside the arithmetic keep their layout places.
    QCOMPARE(C.CommsSeln->geometry(), QRect(150, 145, 377, 89));
    QCOMPARE(C.AYS->geometry(), QRect(51, 342, 489, 106));
}

void TMainWindowTest::SplashPictureSizesAndCentresTheWindow()
{
    TSplashFixture F(TestSupport::MakeJpeg(640, 480));
    TMainForm& Form = F.Form;
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Core.MainWindowCentre = {500, 400};
    QVERIFY(Form.ShowSplash());
    QTRY_COMPARE(Geometry::OuterWidth(&Form), 644);
    QTRY_COMPARE(Geometry::OuterHeight(&Form), 505);
    auto& C = *Form.Controls();
    QCOMPARE(C.Image1->size(), QSize(640, 480));
    QCOMPARE(C.StartLabel->x(), (644 - C.StartLabel->width()) / 2);
    QCOMPARE(C.StartLabel->y(), 505 - C.StartLabel->height() - 50);
    QTRY_COMPARE(Geometry::OuterTop(&Form), 400 - 505 / 2);
    QCOMPARE(Geometry::OuterLeft(&Form), 500 - 644 / 2);
}

void TMainWindowTest::LargeSplashStaysOnScreen()
{
    TSplashFixture F(TestSupport::MakeJpeg(1900, 1400));
    TMainForm& Form = F.Form;
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Core.MainWindowCentre = {350, 232};
    QVERIFY(Form.ShowSplash());
    QTRY_COMPARE(Geometry::OuterTop(&Form), 0);
    QCOMPARE(Geometry::OuterLeft(&Form), 0);
}

void TMainWindowTest::NotAJpegGivesNoSplash_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    const std::string Jpeg = TestSupport::MakeJpeg(320, 240);
    QTest::newRow("text file") << QByteArray("this is not a picture\r\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated JPEG") << QByteArray(Jpeg.data(), static_cast<int>(Jpeg.size() / 2));
    QTest::newRow("header only") << QByteArray(Jpeg.data(), 200);
    QImage Png(64, 64, QImage::Format_RGB32);
    Png.fill(Qt::green);
    QByteArray PngBytes;
    QBuffer Buffer(&PngBytes);
    Buffer.open(QIODevice::WriteOnly);
    Png.save(&Buffer, "PNG");
    QTest::newRow("PNG named .jpg") << PngBytes;
}

void TMainWindowTest::NotAJpegGivesNoSplash()
{
    QFETCH(QByteArray, Bytes);
    TSplashFixture F(Bytes.toStdString());
    TMainForm& Form = F.Form;
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Geometry::SetOuterWidth(&Form, 700);
    Geometry::SetOuterHeight(&Form, 465);
    QTRY_COMPARE(Geometry::OuterWidth(&Form), 700);
    QVERIFY(!Form.ShowSplash());
    QCOMPARE(Geometry::OuterWidth(&Form), 700);
    QVERIFY(Form.Controls()->Image1->pixmap().isNull());
}

void TMainWindowTest::ClickLeavesTheSplashAndRestoresTheWindow()
{
    TSplashFixture F(TestSupport::MakeJpeg(300, 200));
    TMainForm& Form = F.Form;
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Core.MainWindowBounds = {20, 30, 700, 465};
    Core.MainWindowCentre = {370, 262};
    QVERIFY(Form.ShowSplash());
    auto& C = *Form.Controls();
    C.StartLabel->show();
    QTest::mouseClick(C.Image1, Qt::LeftButton);
    QVERIFY(C.StartLabel->isHidden());
    QVERIFY(C.Image1->isHidden());
    QVERIFY(!C.ProgressPanel->isHidden());
    QTRY_COMPARE(Geometry::OuterWidth(&Form), 700);
    QTRY_COMPARE(Geometry::OuterHeight(&Form), 465);
    QTRY_COMPARE(Form.Controls()->CloseButton->y(), 395);
    QCOMPARE(C.DemoLabel->x(), (700 - C.DemoLabel->width()) / 2);
    // A second click outside the splash screen does nothing.
    C.DemoLabel->move(1, 1);
    QTest::mouseClick(&Form, Qt::LeftButton);
    QCOMPARE(C.DemoLabel->x(), 1);
}

void TMainWindowTest::StayOnTopKeepsTheWindowWhereItIs()
{
    // A screen raises the window and lets it go again: the same native
    // window (which the log window is owned by), at the same place.
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Geometry::SetOuterBounds(&Form, 40, 50, 700, 465);
    QWindow* Native = Form.windowHandle();
    const WId Id = Form.winId();
    for (const bool OnTop : {true, false}) {
        Form.SetStayOnTop(OnTop);
        QCOMPARE(bool(Form.windowFlags() & Qt::WindowStaysOnTopHint), OnTop);
        QCOMPARE(bool(Native->flags() & Qt::WindowStaysOnTopHint), OnTop);
        QCOMPARE(Form.windowHandle(), Native);
        QCOMPARE(Form.winId(), Id);
        QVERIFY(Form.isVisible());
        QCOMPARE(Geometry::OuterLeft(&Form), 40);
        QCOMPARE(Geometry::OuterTop(&Form), 50);
        QCOMPARE(Geometry::OuterWidth(&Form), 700);
        QCOMPARE(Geometry::OuterHeight(&Form), 465);
    }
}

QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
