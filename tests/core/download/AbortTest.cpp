// An abort during a request ends the program cleanly with exit code 1.
#include "HttpTestServer.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

TEST(AbortDuringARequest, EndsWithExitCodeOne)
{
    TestSupport::THttpTestServer Server;
    Server.AddFile("pkg.zip", std::string(10000, 'z'));
    TestSupport::TTempDir Install;
    QProcess Helper;
    Helper.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer Clock;
    Clock.start();
    Helper.start(QString::fromStdString(TestSupport::BinDir() + "/download_abort_helper"),
                 {QString::fromStdString(Install.Folder()),
                  QString::fromStdString("M" + Server.Url("/slow/pkg.zip?chunks=40&delay=0.5"))});
    ASSERT_TRUE(Helper.waitForFinished(60000));
    EXPECT_EQ(Helper.exitStatus(), QProcess::NormalExit) << Helper.readAll().toStdString();
    EXPECT_EQ(Helper.exitCode(), 1) << Helper.readAll().toStdString();
    // Well before the 20 seconds the body would take.
    EXPECT_LT(Clock.elapsed(), 15000);
    EXPECT_FALSE(TestSupport::Exists(Install.File("pkg.zip")));
}
