// Downloaded zip archives, made with libzip: the archive test, the entry list
// and the flat extraction, never writing outside the target folder.
#include "DownloadRecorder.h"
#include "ZipFixture.h"

#include <filesystem>
#include <map>

#include <zip.h>

namespace fs = std::filesystem;
using TestSupport::MakeZip;
using TestSupport::ReadFile;
using TestSupport::TZipEntry;

namespace {

const char* const NotValid = "Error - Downloaded file is not a valid zip file";
const char* const ExtractionError = "Error in zip extraction; Fatal DLL Exception in mainunit";

std::string Problem(const std::string& List)
{
    return "Error: Problem unzipping downloaded files: " + List + ", or invalid web address";
}

std::string Good() { return MakeZip({{"Settings/", ""}, {"Settings/b.ini", "B"}, {"a.tap", "A"}}); }

// Overwrites 4 bytes little-endian at Offset.
void Put32(std::string& Z, size_t Offset, uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Z[Offset + I] = static_cast<char>((V >> (8 * I)) & 0xFF);
}

std::string WithComment()
{
    TestSupport::TTempDir Dir;
    const std::string Path = Dir.File("c.zip");
    TestSupport::WriteFile(Path, Good());
    zip_t* Z = zip_open(Path.c_str(), 0, nullptr);
    zip_set_archive_comment(Z, "made for the test", 17);
    zip_close(Z);
    return ReadFile(Path);
}

std::string FlippedData()
{
    std::string Z = MakeZip({{"a.tap", "AAAAAAAA"}, {"b.ini", "BBBBBBBB"}}, true);
    Z[Z.find("BBBBBBBB") + 3] = 'X';
    return Z;
}

std::string CentralDisagrees()
{
    std::string Z = MakeZip({{"a.tap", "AAAAAAAA"}}, true);
    const size_t Central = Z.find("PK\x01\x02");
    Put32(Z, Central + 16, 0x12345678);  // the CRC of the central header only
    return Z;
}

// Every file below Folder, relative to it.
std::map<std::string, std::string> Tree(const std::string& Folder)
{
    std::map<std::string, std::string> R;
    for (const auto& E : fs::recursive_directory_iterator(Folder))
        if (E.is_regular_file())
            R[fs::relative(E.path(), Folder).generic_string()] = ReadFile(E.path().string());
    return R;
}

class ZipDownloads : public TDownloadFixture {};

}  // namespace

TEST_F(ZipDownloads, FixturesTable)
{
    struct TCase {
        std::string Label;
        std::string Name;   // served and stored under this name
        std::string Bytes;
        std::string Argument;  // prefix and route; the name follows
        bool Ok;
        std::vector<std::string> Errors;                  // level 2, in order
        std::string Success;                              // the entry list of the success text
        std::map<std::string, std::string> Extracted;     // below the install folder, besides the archive
    };
    const std::string Zip = Good();
    const TCase Cases[] = {
        {"good archive with a folder entry", "pkg.zip", Zip, "S/files/", true, {},
         "3 files: Settings/, Settings/b.ini, a.tap, ",
         {{"Source/a.tap", "A"}, {"Source/b.ini", "B"}}},
        {"archive comment", "pkg.zip", WithComment(), "S/files/", true, {},
         "3 files: Settings/, Settings/b.ini, a.tap, ",
         {{"Source/a.tap", "A"}, {"Source/b.ini", "B"}}},
        {"zip anywhere in the name", "data.ZIP.txt", Zip, "M/files/", true, {},
         "3 files: Settings/, Settings/b.ini, a.tap, ", {{"a.tap", "A"}, {"b.ini", "B"}}},
        {"duplicate base names: the later wins", "dup.zip",
         MakeZip({{"one/x.ini", "first"}, {"two/x.ini", "second"}}), "S/files/", true, {},
         "2 files: one/x.ini, two/x.ini, ", {{"Source/x.ini", "second"}}},
        {"names that climb out", "climb.zip",
         MakeZip({{"../e1", "1"}, {"/abs/e2", "2"}, {"..\\e3", "3"}, {"sub/../../e4", "4"}, {"..", "5"},
                  {"a/.", "6"}}),
         "S/files/", true, {}, "6 files: ../e1, /abs/e2, ..\\e3, sub/../../e4, .., a/., ",
         {{"Source/e1", "1"}, {"Source/e2", "2"}, {"Source/e3", "3"}, {"Source/e4", "4"}}},
        {"junk before the archive", "pkg.zip", "JUNK" + Zip, "S/files/", false, {NotValid, Problem("")}, "", {}},
        {"junk after the archive", "pkg.zip", Zip + "JUNK", "S/files/", false, {NotValid, Problem("")}, "", {}},
        {"empty archive", "pkg.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "S/files/", false,
         {NotValid, Problem("")}, "", {}},
        {"zero-byte download", "pkg.zip", Zip, "S/zero/", false, {NotValid, Problem("")}, "", {}},
        {"central header disagrees with the local one", "pkg.zip", CentralDisagrees(), "S/files/", false,
         {NotValid, Problem("")}, "", {}},
        {"flipped CRC: nothing is extracted", "pkg.zip", FlippedData(), "S/files/", false,
         {ExtractionError, Problem("2 files: a.tap, b.ini, ")}, "", {}},
        {"a driver library in the install folder", "pkg.zip", MakeZip({{"a.tap", "A"}, {"drv/XP.dll", "evil"}}),
         "M/files/", false,
         {"Error: Download refused - it would replace the program file \"XP.dll\"",
          Problem("2 files: a.tap, drv/XP.dll, ")},
         "", {}},
        {"a driver library in the Source folder", "pkg.zip", MakeZip({{"drv/XP.dll", "plain data"}}), "S/files/",
         true, {}, "1 files: drv/XP.dll, ", {{"Source/XP.dll", "plain data"}}},
    };
    int Number = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        const std::string CaseDir = Root.Folder() + std::to_string(++Number) + "/";
        Host = TRecordingHost();
        Host.Dir = CaseDir + "install/";
        fs::create_directories(Host.Dir);
        Server->AddFile(C.Name, C.Bytes);
        const char Prefix = C.Argument[0];
        const std::string Argument = std::string(1, Prefix) + Url(C.Argument.substr(1) + C.Name);

        EXPECT_EQ(Downloads->DownloadAndUnzip(Argument), C.Ok);
        EXPECT_EQ(Host.Texts(2), C.Errors);
        const auto Details = Host.Texts(4);
        ASSERT_GE(Details.size(), 2u);
        EXPECT_EQ(Details[1], "Unzipping downloaded files");
        if (C.Ok) {
            EXPECT_EQ(Details.back(), "Successfully unzipped and stored " + C.Success);
        } else {
            for (const std::string& D : Details)
                EXPECT_NE(D.rfind("Successfully", 0), 0u) << D;
        }

        // The archive stays; the extracted files are exactly the expected ones,
        // and nothing exists anywhere else.
        std::map<std::string, std::string> Expected;
        for (const auto& E : C.Extracted)
            Expected["install/" + E.first] = E.second;
        const std::string Stored = (Prefix == 'S' ? "install/Source/" : "install/") + C.Name;
        Expected[Stored] = C.Argument.find("/zero/") != std::string::npos ? "" : C.Bytes;
        EXPECT_EQ(Tree(CaseDir), Expected);
        EXPECT_FALSE(TestSupport::Exists("/abs/e2"));
    }
    // Nothing beside the case folders either.
    for (const auto& F : Tree(Root.Path()))
        EXPECT_NE(F.first.find("/install/"), std::string::npos) << F.first;
}

TEST_F(ZipDownloads, FailedExtractionKeepsTheOldFiles)
{
    // A CRC error in the second entry leaves the first one's old copy too.
    fs::create_directory(Host.Dir + "Source");
    TestSupport::WriteFile(Host.Dir + "Source/a.tap", "old a");
    Server->AddFile("pkg.zip", FlippedData());
    EXPECT_FALSE(Downloads->DownloadWithRetry(Url("/files/pkg.zip")));
    EXPECT_EQ(ReadFile(Host.Dir + "Source/a.tap"), "old a");
    EXPECT_FALSE(TestSupport::Exists(Host.Dir + "Source/b.ini"));
    EXPECT_TRUE(Host.Failed);
    EXPECT_EQ(Host.Texts(2).size(), 6u);
}

TEST_F(ZipDownloads, AnEntryThatCannotBePlacedKeepsEveryOldFile)
{
    // The second entry's name is a folder of the target, the third's a
    // read-only file: nothing is replaced, the first entry's old copy stays.
    fs::create_directories(Host.Dir + "Source/b.ini");
    TestSupport::WriteFile(Host.Dir + "Source/a.tap", "old a");
    TestSupport::WriteFile(Host.Dir + "Source/c.txt", "old c");
    Server->AddFile("pkg.zip", MakeZip({{"a.tap", "new a"}, {"b.ini", "new b"}}));
    Server->AddFile("ro.zip", MakeZip({{"a.tap", "new a"}, {"c.txt", "new c"}}));
    fs::permissions(Host.Dir + "Source/c.txt", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    for (const char* Zip : {"/files/pkg.zip", "/files/ro.zip"}) {
        SCOPED_TRACE(Zip);
        EXPECT_FALSE(Downloads->DownloadAndUnzip(Url(Zip)));
        EXPECT_EQ(ReadFile(Host.Dir + "Source/a.tap"), "old a");
        EXPECT_TRUE(fs::is_directory(Host.Dir + "Source/b.ini"));
        EXPECT_EQ(ReadFile(Host.Dir + "Source/c.txt"), "old c");
        ASSERT_FALSE(Host.Texts(2).empty());
        EXPECT_EQ(Host.Texts(2)[0], ExtractionError);
        for (const auto& E : fs::directory_iterator(Host.Dir + "Source"))
            EXPECT_EQ(E.path().filename().string().find(".quillon-"), std::string::npos) << E.path();
        Host.Messages.clear();
    }
}

TEST_F(ZipDownloads, DriveLetterInstallFolder)
{
    // "/TestDir=D:\Test\": the archive is found, tested and extracted on the
    // drive's folder, and the install folder there keeps its guard.
    TestSupport::TDriveLetter D('d');
    const std::string Folder = D.Host("Test");
    fs::create_directories(Folder);
    Host.Dir = "D:\\Test\\";
    const std::string Pkg = Good(), Drv = MakeZip({{"drv/XP.dll", "evil"}});
    Server->AddFile("pkg.zip", Pkg);
    Server->AddFile("drv.zip", Drv);

    EXPECT_TRUE(Downloads->DownloadAndUnzip("S " + Url("/files/pkg.zip")));
    EXPECT_TRUE(Downloads->DownloadAndUnzip("M " + Url("/files/pkg.zip")));
    EXPECT_FALSE(Downloads->DownloadAndUnzip("M " + Url("/files/drv.zip")));
    EXPECT_EQ(Host.Texts(2), (std::vector<std::string>{
                                 "Error: Download refused - it would replace the program file \"XP.dll\"",
                                 Problem("1 files: drv/XP.dll, ")}));
    EXPECT_EQ(Tree(Folder), (std::map<std::string, std::string>{{"Source/pkg.zip", Pkg},
                                                                  {"Source/a.tap", "A"},
                                                                  {"Source/b.ini", "B"},
                                                                  {"pkg.zip", Pkg},
                                                                  {"a.tap", "A"},
                                                                  {"b.ini", "B"},
                                                                  {"drv.zip", Drv}}));
}

TEST(ZipStructure, CompleteSinglePartArchives)
{
    TestSupport::TTempDir Dir;
    std::string SecondDisk = Good();
    const size_t End = SecondDisk.rfind("PK\x05\x06");
    SecondDisk[End + 4] = 1;  // number of this disk
    std::string BadOffset = Good();
    Put32(BadOffset, BadOffset.rfind("PK\x05\x06") + 16, 7);
    std::string BadLocal = Good();
    Put32(BadLocal, BadLocal.find("PK\x01\x02") + 42, 3);
    struct TCase {
        std::string Label, Bytes;
        bool Valid;
    };
    const TCase Cases[] = {
        {"good", Good(), true},
        {"with a comment", WithComment(), true},
        {"second disk", SecondDisk, false},
        {"directory offset off", BadOffset, false},
        {"local offset off", BadLocal, false},
        {"too short", "PK\x03\x04", false},
        {"text", "<html><body>Not found</body></html>", false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        TestSupport::WriteFile(Dir.File("t.zip"), C.Bytes);
        EXPECT_EQ(TZipComponent::IsCompleteSinglePartZip(Dir.File("t.zip")), C.Valid);
    }
}
