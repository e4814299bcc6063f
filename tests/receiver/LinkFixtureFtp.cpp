/*
 * Runs the link against a local FTP server, with a temporary WINEPREFIX whose c: folder plays the
 * PC's drive. TFtpLink sets up both, connects through Tovik and collects the messages shown beside
 * the log. TFtpCase wraps one such link with captured output: Begin comes first, and
 * EndWithoutPassword then searches everything printed, logged or shown for the server's password.
 */
#include "LinkFixtureFtp.h"

#include "LinkState.h"
#include "WinInetFtpClient.h"

#include <cstdio>
#include <filesystem>

namespace LinkFixture {

namespace {

std::string DriveFolder(const TestSupport::TTempDir& Prefix) { return Prefix.File("dosdevices/c:"); }

}  // namespace

TFtpLink::TFtpLink(std::initializer_list<const char*> Folders) : WinePrefix("WINEPREFIX", Prefix.Path())
{
    Link::ResetState();
    std::filesystem::create_directories(DriveFolder(Prefix));
    for (const char* Folder : Folders)
        Server.MakeFolder(Folder);
    Server.Start();
    QObject::connect(&Tovik, &TTovik::ShowMainMsg, &Tovik, [this] { Shown.push_back(Tovik.MainMsg); });
    QObject::connect(&Tovik, &TTovik::ShowHelpMsg, &Tovik, [this] { Shown.push_back(Tovik.HelpMsg); });
}

// Runs before the members are destroyed, so the link state is reset while Server and Tovik still
// exist.
TFtpLink::~TFtpLink() { Link::ResetState(); }

bool TFtpLink::Connect(bool TestMode, int KeepAliveSecs)
{
    return ConnectWith(Server.Password(), Server.Port(), TestMode, KeepAliveSecs);
}

bool TFtpLink::ConnectWith(const std::string& Password, int Port, bool TestMode, int KeepAliveSecs)
{
    return Tovik.Connect(TConnectionMode::Ftp, TestMode, "127.0.0.1", Server.User(), Password, Port, false, KeepAliveSecs);
}

void TFtpLink::ShortenReplyTimeOut(int Ms)
{
    // Does nothing until the link has an FTP client, so call it after connecting.
    if (Link::State().FtpClient)
        Link::State().FtpClient->SetReceiveTimeout(Ms);
}

std::string TFtpLink::ServerFile(const std::string& ServerPath) const
{
    return TestSupport::ReadFile(Server.HostPath(ServerPath));
}

bool TFtpLink::OnServer(const std::string& ServerPath) const { return TestSupport::Exists(Server.HostPath(ServerPath)); }

std::vector<std::string> TFtpLink::Commands(const std::string& Prefix) const
{
    return Server.CommandsStartingWith(Prefix);
}

std::string TFtpLink::HostOf(const std::string& ScriptPath) const
{
    // Drops the drive, whichever letter it is: "C:\Data\x.rec" becomes "/Data/x.rec" below the c:
    // folder. A path shorter than two characters throws.
    std::string Rest = ScriptPath.substr(2);
    for (char& C : Rest)
        if (C == '\\')
            C = '/';
    return DriveFolder(Prefix) + Rest;
}

std::string TFtpLink::PcFile(const std::string& ScriptPath, const std::string& Bytes) const
{
    const std::filesystem::path Host = HostOf(ScriptPath);
    std::filesystem::create_directories(Host.parent_path());
    TestSupport::WriteFile(Host.string(), Bytes);
    return ScriptPath;
}

std::string TFtpLink::Transcript() const
{
    std::string Text;
    for (const std::string& L : Tovik.LogLines())
        Text += L + "\n";
    for (const std::string& S : Shown)
        Text += S + "\n";
    return Text;
}

void TFtpCase::Begin()
{
    Link = std::make_unique<TFtpLink>();
    Output = std::make_unique<TestSupport::TOutputCapture>();
}

bool TFtpCase::EndWithoutPassword()
{
    // Also false without a Begin, or on a second call, so a check that never ran cannot pass.
    if (!Link || !Output)
        return false;
    const std::string Printed = Output->Stop();
    // Printed again, since the capture would otherwise swallow the test's output.
    std::fwrite(Printed.data(), 1, Printed.size(), stdout);
    const std::string Everything = Printed + Link->Transcript();
    // Copied, because the server goes away with Link on the next line.
    const std::string Password = Link->Server.Password();
    Link.reset();
    return Everything.find(Password) == std::string::npos;
}

std::string Payload(const std::string& Seed, std::size_t Size)
{
    std::string Bytes = Seed + "\r\n\n\r";
    // Appended as a string of length 1; a "\0" literal would add nothing.
    Bytes += std::string(1, '\0');
    Bytes += "\xff\x01";
    // Seed "ab" gives 9 bytes so far, so the next is (9 * 31 + 2) & 0xff = 25. A Size below that
    // start just cuts it.
    while (Bytes.size() < Size)
        Bytes += static_cast<char>((Bytes.size() * 31 + Seed.size()) & 0xff);
    Bytes.resize(Size);
    return Bytes;
}

}  // namespace LinkFixture
