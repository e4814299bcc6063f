// The two waits: they handle window messages (or not) and never end early.
#include "KofUtil.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace KofUtil;

TEST(Delay, KeepsItsTimeAndHandlesMessagesOnlyWithPump)
{
    for (const bool Pump : {false, true}) {
        int Ticks = 0;
        QTimer Timer;
        QObject::connect(&Timer, &QTimer::timeout, [&] { ++Ticks; });
        Timer.start(10);
        QElapsedTimer Clock;
        Clock.start();
        Delay(Pump, 0.3);
        EXPECT_GE(Clock.elapsed(), 300) << "pump " << Pump;
        if (Pump)
            EXPECT_GT(Ticks, 0);
        else
            EXPECT_EQ(Ticks, 0);
    }
}

TEST(Delay, ZeroSecondsHandlesPendingMessagesOnce)
{
    bool Ran = false;
    QTimer::singleShot(0, [&] { Ran = true; });
    Delay(true, 0);
    EXPECT_TRUE(Ran);
}

TEST(WaitForFile, FileCreatedDuringTheWait)
{
    TestSupport::TTempDir Dir;
    const std::string Name = Dir.File("later.zip");
    QTimer::singleShot(2000, Qt::PreciseTimer, [&] { TestSupport::WriteFile(Name, "x"); });
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_TRUE(WaitForFile(Name, 10));
    EXPECT_GE(Clock.elapsed(), 1900);
    EXPECT_LT(Clock.elapsed(), 9000);
}

TEST(WaitForFile, ExistingFileAndMissingFileAndFolder)
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("here"), "x");
    EXPECT_TRUE(WaitForFile(Dir.File("here"), 10));

    QElapsedTimer Clock;
    Clock.start();
    EXPECT_FALSE(WaitForFile(Dir.File("never"), 0.5));
    EXPECT_GE(Clock.elapsed(), 500);
    // A folder of that name is not the file.
    EXPECT_FALSE(WaitForFile(Dir.Path(), 0.1));
}
