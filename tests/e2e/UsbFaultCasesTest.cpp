// Whole installations over USB whose receiver fails mid-run: the stand-in's
// fault controls switched on once the program stands at the ready mark.
#include "FaultCases.h"

#include <filesystem>

using FaultCases::TCase;

namespace {

class TUsbRig : public FaultCases::TRig {
public:
    void PutReceiverFile(const std::string& Path, const std::string& Bytes) override
    {
        TestSupport::WriteFile(StandIn.DiskPath(Path), Bytes);
    }
    void MakeReceiverFolder(const std::string& Path) override
    {
        std::filesystem::create_directories(StandIn.DiskPath(Path));
    }
    std::string ReceiverFile(const std::string& Path) const override
    {
        return ReceiverHas(Path) ? TestSupport::ReadFile(StandIn.DiskPath(Path)) : "(none)";
    }
    bool ReceiverHas(const std::string& Path) const override { return TestSupport::Exists(StandIn.DiskPath(Path)); }
    TestSupport::TLocalSettings Settings() const override { return {}; }
    TestSupport::TRunOptions Options(const std::string& Autopilot) const override
    {
        return LinkInstall::OverUsb(StandIn, Autopilot);
    }
    // The ready mark's folder test lists \ProgramFiles\, which nothing
    // before it lists.
    bool AtReadyMark() const override
    {
        const std::string Folder = std::string("\\ProgramFiles\\") + '\0';
        const std::string Hex =
            TestSupport::ToHex(reinterpret_cast<const uint8_t*>(Folder.data()), Folder.size());
        return !StandIn.TraceWith("UsbCommandSend(0x1002, " + Hex).empty();
    }
    void SwitchOn(const std::string& Fault) override { EXPECT_TRUE(StandIn.ApplyControl(Fault)) << Fault; }

private:
    TestSupport::TUsbStandIn StandIn;
};

const std::string LongName(95, 'n');

}  // namespace

TEST(UsbFaultCases, NoFailureEndsAsSuccess)
{
    const std::string Own = "the receiver's own";
    const std::vector<TCase> Cases{
        {"a :NoOverwrite copy over a file that exists while the listing fails",
         "CopyFile: Plugin.tap to /ProgramFiles/ :NoOverwrite\n", "crcbad=100000",
         {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {},
         {}, {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"a :NoOverwrite wildcard copy over files that exist while the listing fails",
         "CopyFile: *.tap to /ProgramFiles/ :NoOverwrite\n", "crcbad=100000",
         {{"ProgramFiles/Big.tap", Own}, {"ProgramFiles/Plugin.tap", Own}}, {},
         {{"ProgramFiles/Big.tap", Own}, {"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Big.tap exists",
          "Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"a wildcard copy under :NoWildcardWarning while the listing fails",
         "CopyFile: #:\\DataFiles\\*.rec to {c} :NoWildcardWarning\n", "crcbad=100000",
         {{"DataFiles/a.rec", "rec"}}, {}, {{"DataFiles/a.rec", "rec"}}, {{"a.rec", ""}},
         {}, {"Error: The Zivod did not answer whether #:\\DataFiles exists"}},
        {"a file test while the receiver does not reply",
         "FileConditional: /ProgramFiles/Plugin.tap\nShowMessage: there\nElse:\nShowMessage: gone\nEndCondition:\n",
         "noreply=100000", {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {},
         {}, {"Error: The Zivod did not answer whether #:\\ProgramFiles\\Plugin.tap exists"}},
        {"a folder to make while the replies come short", "MkDir: #:\\ProgramFiles\\New\n", "short=100000", {}, {},
         {{"ProgramFiles/New", ""}}, {}, {},
         {"Error: The Zivod did not answer whether #:\\ProgramFiles\\New exists",
          "Error: Failed to make directory \"#:\\ProgramFiles\\New\""}},
        {"a transfer that fails half-way", "CopyFile: Plugin.tap to /ProgramFiles/\n", "xferfail=1",
         {{"ProgramFiles/Plugin.tap", Own}}, {}, {{"ProgramFiles/Plugin.tap", Own}}, {}, {},
         {"Error: Failure during copy of \"Plugin.tap\""}},
        {"a download that fails half-way", "CopyFile: #:\\DataFiles\\x.rec to {c}\n", "xferfail=1",
         {{"DataFiles/x.rec", std::string(100000, 'x')}}, {{"x.rec", "the earlier recording"}}, {},
         {{"x.rec", "the earlier recording"}}, {}, {"Error: Failure during copy of \"x.rec\""}},
        {"names the receiver cannot hold",
         "CopyFile: Plugin.tap to /" + LongName + "\nMkDir: #:\\ProgramFiles\\" + LongName + "\n", "", {}, {},
         {{LongName, ""}, {"ProgramFiles/" + LongName, ""}}, {}, {},
         {"Error: The name \"" + LongName + "\" is longer than the 94 characters a Zivod name may have",
          "Error: Failed to make directory"}},
        {"the very name: Settings.ini is no Settings, Skins.old no Skins",
         "CopyFile: Settings to /ProgramFiles/ :NoOverwrite\nMkDir: #:\\ProgramFiles\\Skins\n", "",
         {{"ProgramFiles/Settings.ini", "old ini"}, {"ProgramFiles/Skins.old/keep", "k"}}, {},
         {{"ProgramFiles/Settings", "new settings"}, {"ProgramFiles/Settings.ini", "old ini"}}, {},
         {"ProgramFiles/Skins"}, {}, false},
        {"a copy to the receiver before the link is opened", "", "", {}, {}, {{"ProgramFiles/Plugin.tap", ""}}, {},
         {}, {"Error: Not connected to the Zivod yet"}, true, "CopyFile: Plugin.tap to /ProgramFiles/\n"},
    };
    FaultCases::RunCases(Cases, [] { return std::make_unique<TUsbRig>(); });
}
