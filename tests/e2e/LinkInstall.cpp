#include "LinkInstall.h"

#include <filesystem>
#include <set>

namespace LinkInstall {

namespace {

// Larger than the stand-in's transfer chunks, and holding every byte value,
// CR, LF and NUL among them, so a text-mode or cut transfer shows.
std::string BinaryPlugIn()
{
    std::string Bytes(256 * 1024 + 7, '\0');
    for (size_t I = 0; I < Bytes.size(); ++I)
        Bytes[I] = static_cast<char>((I * 7 + I / 256) & 0xFF);
    return Bytes;
}

}  // namespace

const std::vector<std::string>& PlugIns()
{
    static const std::vector<std::string> Names{"Alpha.tap", "Beta.tap", "Gamma.tap"};
    return Names;
}

TestSupport::TPackage Package(const std::string& Case, const TestSupport::TLocalSettings& Settings, bool TestMode)
{
    TestSupport::TPackage P = PackageCases::WithSettings(PackageCases::FromFixture(Case), Settings);
    if (TestMode)
        P.Files.push_back(
            {"Installer.cfg", "UseTestMode\n" + TestSupport::ReadFile(PackageCases::Fixture(Case) + "/Installer.cfg")});
    return P;
}

TestSupport::TPackage InstallPackage(const TestSupport::TLocalSettings& Settings, bool TestMode)
{
    TestSupport::TPackage P = Package("link-install", Settings, TestMode);
    P.Files.push_back({"Source/Gamma.tap", BinaryPlugIn()});
    return P;
}

TLines ScriptLog(const std::string& Folder, bool TestMode)
{
    TLines Lines = PackageCases::ExpectedLog("link-install", Folder);
    for (std::string& L : Lines)
        for (size_t At; (At = L.find("{T}")) != std::string::npos;)
            L.replace(At, 3, TestMode ? "T" : "");
    return Lines;
}

TLines Join(std::initializer_list<TLines> Parts)
{
    TLines All;
    for (const TLines& P : Parts)
        All.insert(All.end(), P.begin(), P.end());
    return All;
}

void ExpectPlugIns(const TestSupport::TPackageRun& Run, const std::string& HostFolder)
{
    std::set<std::string> Found;
    std::error_code Ec;
    for (const auto& Entry : std::filesystem::directory_iterator(HostFolder, Ec))
        Found.insert(Entry.path().filename().string());
    EXPECT_FALSE(Ec) << HostFolder << ": " << Ec.message();
    EXPECT_EQ(Found, std::set<std::string>(PlugIns().begin(), PlugIns().end())) << HostFolder;
    for (const std::string& Name : PlugIns()) {
        const std::string Sent = Run.ReadPackageFile("Source/" + Name);
        ASSERT_FALSE(Sent.empty()) << Name;
        const std::string Arrived = TestSupport::Exists(HostFolder + "/" + Name)
                                        ? TestSupport::ReadFile(HostFolder + "/" + Name)
                                        : std::string();
        EXPECT_TRUE(Arrived == Sent) << Name << ": " << Arrived.size() << " bytes arrived of " << Sent.size();
    }
}

TestSupport::TRunOptions OverUsb(const TestSupport::TUsbStandIn& StandIn, const std::string& Autopilot)
{
    TestSupport::TRunOptions O = TestSupport::Answering(Autopilot);
    O.ProgramFiles = {"XP.dll", "Vista.dll"};
    const QProcessEnvironment Env = StandIn.Environment(QProcessEnvironment());
    for (const QString& Name : Env.keys())
        O.Environment.push_back({Name.toStdString(), Env.value(Name).toStdString()});
    return O;
}

void ExpectNotIn(const std::string& Where, const std::string& Text, const std::string& Secret)
{
    EXPECT_EQ(Text.find(Secret), std::string::npos) << "the password stands in " << Where;
}

}  // namespace LinkInstall
