#pragma once
// Helpers of the tests that run the real program on a package.

#include "JpegFixture.h"
#include "PackageRun.h"
#include "SettingsFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace PackageCases {

inline std::string Fixture(const std::string& Case) { return TestSupport::SourceDir() + "/tests/packages/" + Case; }

// The two result texts, each with a link, so a run shows which one it chose.
inline TestSupport::TPackage WithResultTexts(TestSupport::TPackage P)
{
    P.Files.push_back({"Install Success.txt", "Installed. Notes: http://127.0.0.1/notes\r\n"});
    P.Files.push_back({"Install Error.txt", "Not installed. Ask mailto:help@example.invalid\r\n"});
    return P;
}

// A settings file, for a run that connects: the screens do not come before
// its first attempt, and FTP goes to 127.0.0.1 only.
inline TestSupport::TPackage WithSettings(TestSupport::TPackage P, const TestSupport::TLocalSettings& S = {})
{
    P.Files.push_back({"Quillon.ini", TestSupport::LocalSettings(S)});
    return P;
}

inline TestSupport::TPackage FromFixture(const std::string& Case, bool Splash = false)
{
    TestSupport::TPackage P = WithResultTexts({Fixture(Case), {}});
    if (Splash)
        P.Files.push_back({"Splash.jpg", TestSupport::MakeJpeg(320, 200)});
    return P;
}

inline std::vector<std::string> ExpectedLog(const std::string& Case)
{
    return TestSupport::TextLines(TestSupport::ReadFile(Fixture(Case) + "/expected-log.txt"));
}

// The same with "{pkg}" standing for the package folder, as the core and
// the receiver link write it (with this host's separator).
inline std::vector<std::string> ExpectedLog(const std::string& Case, const std::string& Folder)
{
    std::vector<std::string> Lines = ExpectedLog(Case);
    for (std::string& L : Lines)
        for (size_t At; (At = L.find("{pkg}")) != std::string::npos;)
            L.replace(At, 5, Folder);
    return Lines;
}

// The run ended by itself with the exit code, without a crash.
inline void ExpectExit(const TestSupport::TRunResult& R, int Code)
{
    EXPECT_FALSE(R.TimedOut) << R.Stderr;
    EXPECT_FALSE(R.Crashed) << R.Stderr;
    EXPECT_EQ(R.ExitCode, Code) << R.Stderr;
}

inline void ExpectInOrder(const std::vector<std::string>& Log, const std::vector<std::string>& Wanted)
{
    std::string Why;
    EXPECT_TRUE(TestSupport::ContainsInOrder(Log, Wanted, &Why)) << Why;
}

inline bool Has(const std::vector<std::string>& Log, const std::string& Part)
{
    return TestSupport::FindLine(Log, Part) >= 0;
}

// The log file's header: the title line, the time of the save, the start
// lines of the log window.
inline void ExpectLogHeader(const std::vector<std::string>& Log, const std::string& Title)
{
    ASSERT_GE(Log.size(), 4u);
    EXPECT_EQ(Log[0], "Log file for installation of " + Title);
    EXPECT_TRUE(std::regex_match(Log[1], std::regex("Finished @ [0-9]{1,2}:[0-9]{2}:[0-9]{2} on .+"))) << Log[1];
    EXPECT_EQ(Log[2], std::string(26, '-'));
    EXPECT_EQ(Log[3], "");
}

}  // namespace PackageCases
