#include "TransportRig.h"

#include "LinkState.h"

#include <filesystem>

namespace LinkFixture {

const char* KindName(TTransportKind Kind)
{
    switch (Kind) {
        case TTransportKind::Unlinked:
            return "never connected";
        case TTransportKind::Demo:
            return "demo";
        case TTransportKind::Usb:
            return "USB stand-in";
        case TTransportKind::Ftp:
            return "FTP server";
    }
    return "";
}

TTransportRig::TTransportRig(TTransportKind Kind, const std::string& UsbControl) : Kind(Kind)
{
    switch (Kind) {
        case TTransportKind::Usb:
            Usb = std::make_unique<UsbLinkFixture::TUsbLink>(UsbControl);
            Drive = std::make_unique<TestSupport::TDriveLetter>('c');
            break;
        case TTransportKind::Ftp:
            Ftp.Begin();
            break;
        default:
            Link::ResetState();
            Plain = std::make_unique<TTovik>();
            Drive = std::make_unique<TestSupport::TDriveLetter>('c');
    }
}

TTransportRig::~TTransportRig()
{
    Drive.reset();
    Usb.reset();
    Plain.reset();
    Link::ResetState();
}

bool TTransportRig::Connect(bool TestMode)
{
    switch (Kind) {
        case TTransportKind::Unlinked:
            return true;
        case TTransportKind::Demo:
            return Plain->Connect(TConnectionMode::Demo, TestMode, "", "", "", 21, false, 60);
        case TTransportKind::Usb:
            return Usb->Connect(TestMode);
        case TTransportKind::Ftp:
            return Ftp->Connect(TestMode);
    }
    return false;
}

TTovik& TTransportRig::Tovik() const
{
    if (Usb)
        return Usb->Tovik;
    if (Plain)
        return *Plain;
    return Ftp->Tovik;
}

TConnectionMode TTransportRig::Mode() const
{
    switch (Kind) {
        case TTransportKind::Usb:
            return TConnectionMode::Usb;
        case TTransportKind::Ftp:
            return TConnectionMode::Ftp;
        default:
            return TConnectionMode::Demo;
    }
}

void TTransportRig::MakeFolder(const std::string& Path) const
{
    if (Usb)
        std::filesystem::create_directories(Usb->StandIn.DiskPath(Path));
    else if (!Plain)
        Ftp->Server.MakeFolder("/" + Path);
}

void TTransportRig::RemoveFolder(const std::string& Path) const
{
    if (Usb)
        std::filesystem::remove_all(Usb->StandIn.DiskPath(Path));
    else if (!Plain)
        std::filesystem::remove_all(Ftp->Server.HostPath("/" + Path));
}

void TTransportRig::PutFile(const std::string& Path, const std::string& Bytes) const
{
    if (Usb)
        TestSupport::WriteFile(Usb->StandIn.DiskPath(Path), Bytes);
    else if (!Plain)
        Ftp->Server.PutFile("/" + Path, Bytes);
}

bool TTransportRig::OnReceiver(const std::string& Path) const
{
    if (Usb)
        return TestSupport::Exists(Usb->StandIn.DiskPath(Path));
    return !Plain && Ftp->OnServer("/" + Path);
}

std::string TTransportRig::ReceiverFile(const std::string& Path) const
{
    if (Usb)
        return TestSupport::ReadFile(Usb->StandIn.DiskPath(Path));
    return Plain ? std::string() : Ftp->ServerFile("/" + Path);
}

std::set<std::string> TTransportRig::ReceiverNames(const std::string& Folder) const
{
    std::set<std::string> Names;
    if (Plain)
        return Names;
    const std::string Host = Usb ? Usb->StandIn.DiskPath(Folder) : Ftp->Server.HostPath("/" + Folder);
    for (const auto& E : std::filesystem::directory_iterator(Host))
        Names.insert(E.path().filename().string());
    return Names;
}

std::string TTransportRig::DrivePath(const std::string& ScriptPath) const
{
    std::string Rest = ScriptPath.substr(3);
    for (char& C : Rest)
        if (C == '\\')
            C = '/';
    return Rest;
}

std::string TTransportRig::HostOf(const std::string& ScriptPath) const
{
    return Drive ? Drive->Host(DrivePath(ScriptPath)) : Ftp->HostOf(ScriptPath);
}

std::string TTransportRig::PcFile(const std::string& ScriptPath, const std::string& Bytes) const
{
    TestSupport::WriteFile(HostOf(ScriptPath), Bytes);
    return ScriptPath;
}

std::vector<std::string> TTransportRig::Commands(const std::string& Prefix) const
{
    return Kind == TTransportKind::Ftp ? Ftp->Commands(Prefix) : std::vector<std::string>{};
}

std::vector<std::string> TTransportRig::Trace(const std::string& Needle) const
{
    return Usb ? Usb->StandIn.TraceWith(Needle) : std::vector<std::string>{};
}

void TTransportRig::ClearPeerLog() const
{
    if (Usb)
        Usb->StandIn.ClearTrace();
    else if (!Plain)
        Ftp->Server.ClearCommands();
}

bool TTransportRig::End()
{
    if (Kind == TTransportKind::Ftp)
        return Ftp.EndWithoutPassword();
    return !Usb || Usb->Errors.empty();
}

std::vector<int> Percentages(const std::vector<std::string>& Help)
{
    std::vector<int> P;
    for (const std::string& T : Help)
        if (T.rfind("Copy ", 0) == 0 && T.size() > 15 && T.compare(T.size() - 10, 10, "% complete") == 0)
            P.push_back(std::stoi(T.substr(5)));
    return P;
}

std::string Quoted(const std::string& Name, const std::string& Dst) { return "\"" + Name + "\" to \"" + Dst + "\""; }

}  // namespace LinkFixture
