// GoogleTest entry point of the plain tests: a Qt core application, so waits,
// timers and queued calls run as they do in the program, and no window
// library is loaded.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
