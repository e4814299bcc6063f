// The FTP session over libcurl. One easy handle keeps one control connection
// for the whole session; raw commands go as "*"-prefixed quote commands on
// that connection, so a refusal keeps it open, and are judged by the reply
// codes the header callback collects.
#include "WinInetFtpClient.h"

#include "AnsiText.h"
#include "FtpListingParser.h"
#include "StopSignals.h"
#include "StoredFile.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>

namespace {

constexpr const char* NoError = "No error";
constexpr const char* NotConnected = "Not connected";
constexpr const char* UnsafeText = "Refused: the text holds a line break or a NUL character";
// A long question on screen must not age the control connection out.
constexpr long ConnectionMaxAgeSecs = 7L * 24 * 3600;
constexpr long UploadBufferBytes = 512 * 1024;
// Downloads read in large steps, as the HTTP path does (libcurl's default is
// 16 KiB).
constexpr long DownloadBufferBytes = 256 * 1024;

struct TReply {
    int Code = 0;
    std::string Text;   // every line of the reply, joined by "\n"
};

bool SafeText(const std::string& S) { return S.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// A host name, a dotted address or a bracketed IPv6 address: nothing that
// could add a user, a path or another host to the request.
bool ValidHost(const std::string& Host)
{
    if (Host.empty())
        return false;
    if (Host.front() == '[')
        return Host.size() > 2 && Host.back() == ']'
            && Host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == Host.size() - 1;
    for (unsigned char C : Host)
        if (!std::isalnum(C) && C != '.' && C != '-' && C != '_')
            return false;
    return true;
}

// An absolute server path as a URL path: the leading "/" as "%2F", so the
// server is asked for exactly that path, and every byte that is not plain
// (blanks, "#", "?", "%", 8-bit characters) percent-encoded.
std::string UrlPath(const std::string& Path)
{
    if (Path.empty())
        return std::string();
    const QByteArray Lead = QByteArray(Path.data(), 1).toPercentEncoding();
    const QByteArray Rest = QByteArray(Path.data() + 1, static_cast<qsizetype>(Path.size() - 1)).toPercentEncoding("/");
    return (Lead + Rest).toStdString();
}

// The folder of a 257 reply: '257 "/a ""b""" is the current directory'.
bool ParsePwdReply(const TReply& Reply, std::string& Folder)
{
    if (Reply.Code != 257)
        return false;
    const std::size_t Open = Reply.Text.find('"');
    if (Open == std::string::npos)
        return false;
    Folder.clear();
    for (std::size_t I = Open + 1; I < Reply.Text.size(); ++I) {
        if (Reply.Text[I] != '"') {
            Folder += Reply.Text[I];
        } else if (I + 1 < Reply.Text.size() && Reply.Text[I + 1] == '"') {
            Folder += '"';
            ++I;
        } else {
            return true;
        }
    }
    return false;
}

void GlobalInit()
{
    static std::once_flag Once;
    std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct TALWinInetFTPClient::TImpl {
    std::string Server, User, Password;
    int Port = 21;
    // A dead server must not hold the window for long: the log-on help text
    // promises 15 to 20 seconds.
    int ConnectTimeoutMs = 15000;
    int ReceiveTimeoutMs = 20000;
    int SendTimeoutMs = 30000;

    CURL* Easy = nullptr;
    bool Connected = false;
    // The folder the last successful change entered, as the server named it.
    std::string CurrentDir;
    // What the server last reported as its current folder, while no request
    // since can have moved it: a folder change is then not asked about twice.
    std::optional<std::string> ReportedDir;
    std::string ErrorText = NoError;
    // Why the partial file of the last failed upload is still there.
    std::string CleanupText;

    // Replies of the request that runs now.
    std::vector<TReply> Replies;
    // When the request last received a reply line or moved a byte.
    std::chrono::steady_clock::time_point LastActivity;
    curl_off_t LastMoved = 0;
    bool Stalled = false;
    bool Stopped = false;
    // The reply code of the last failed request's refusal (0: no refusal,
    // the request itself failed).
    int FailCode = 0;
    bool InMultiLine = false;
    char CurlError[CURL_ERROR_SIZE] = {};

    ~TImpl() { Close(); }

    void Close()
    {
        if (Easy)
            curl_easy_cleanup(Easy);
        Easy = nullptr;
        Connected = false;
        CurrentDir.clear();
        ReportedDir.reset();
    }

    std::string BaseUrl() const { return "ftp://" + Server + ":" + std::to_string(Port) + "/"; }

    std::string Absolute(const std::string& Name) const
    {
        if (!Name.empty() && Name[0] == '/')
            return Name;
        if (CurrentDir.empty() || CurrentDir.back() == '/')
            return CurrentDir.empty() ? "/" + Name : CurrentDir + Name;
        return CurrentDir + "/" + Name;
    }

    static size_t OnHeader(char* Buffer, size_t Size, size_t Count, void* Data)
    {
        auto* Self = static_cast<TImpl*>(Data);
        Self->LastActivity = std::chrono::steady_clock::now();
        std::string Line(Buffer, Size * Count);
        while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r'))
            Line.pop_back();
        Self->AddReplyLine(Line);
        return Size * Count;
    }

    void AddReplyLine(const std::string& Line)
    {
        const bool Coded = Line.size() >= 3 && std::isdigit(static_cast<unsigned char>(Line[0]))
            && std::isdigit(static_cast<unsigned char>(Line[1])) && std::isdigit(static_cast<unsigned char>(Line[2]));
        if (InMultiLine) {
            Replies.back().Text += "\n" + Line;
            if (Coded && std::stoi(Line.substr(0, 3)) == Replies.back().Code && (Line.size() == 3 || Line[3] == ' '))
                InMultiLine = false;
            return;
        }
        if (!Coded)
            return;
        Replies.push_back({std::stoi(Line.substr(0, 3)), Line});
        InMultiLine = Line.size() > 3 && Line[3] == '-';
    }

    static size_t Discard(char*, size_t Size, size_t Count, void*) { return Size * Count; }

    // A request is abandoned when nothing arrived and nothing left for the
    // send time-out, however slowly it moves otherwise.
    static int OnProgress(void* Data, curl_off_t, curl_off_t DownNow, curl_off_t, curl_off_t UpNow)
    {
        auto* Self = static_cast<TImpl*>(Data);
        // The program is asked to end: the window thread must get back to it.
        if (StopSignals::Requested()) {
            Self->Stopped = true;
            return 1;
        }
        const auto Now = std::chrono::steady_clock::now();
        if (DownNow + UpNow != Self->LastMoved) {
            Self->LastMoved = DownNow + UpNow;
            Self->LastActivity = Now;
            return 0;
        }
        if (Self->SendTimeoutMs > 0 &&
            Now - Self->LastActivity >= std::chrono::milliseconds(Self->SendTimeoutMs)) {
            Self->Stalled = true;
            return 1;
        }
        return 0;
    }

    static size_t AppendText(char* Buffer, size_t Size, size_t Count, void* Data)
    {
        static_cast<std::string*>(Data)->append(Buffer, Size * Count);
        return Size * Count;
    }

    // Starts a request on the session's handle: its connection is kept, every
    // option is set afresh.
    void Begin(const std::string& UrlTail)
    {
        curl_easy_reset(Easy);
        Replies.clear();
        InMultiLine = false;
        CurlError[0] = 0;
        ErrorText = NoError;
        LastActivity = std::chrono::steady_clock::now();
        LastMoved = 0;
        Stalled = false;
        Stopped = false;
        FailCode = 0;

        const std::string Url = BaseUrl() + UrlTail;
        curl_easy_setopt(Easy, CURLOPT_URL, Url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "ftp");
#else
        curl_easy_setopt(Easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_FTP));
#endif
        curl_easy_setopt(Easy, CURLOPT_USERNAME, User.c_str());
        curl_easy_setopt(Easy, CURLOPT_PASSWORD, Password.c_str());
        curl_easy_setopt(Easy, CURLOPT_VERBOSE, 0L);
        // The receiver sits on the local network: no proxy of the environment applies.
        curl_easy_setopt(Easy, CURLOPT_PROXY, "");
        curl_easy_setopt(Easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(Easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
        curl_easy_setopt(Easy, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(Easy, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(Easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(Easy, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(Easy, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(Easy, CURLOPT_MAXAGE_CONN, ConnectionMaxAgeSecs);
#if LIBCURL_VERSION_NUM >= 0x075000
        curl_easy_setopt(Easy, CURLOPT_MAXLIFETIME_CONN, 0L);
#endif
        if (ConnectTimeoutMs > 0)
            curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
        if (ReceiveTimeoutMs > 0) {
            curl_easy_setopt(Easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((ReceiveTimeoutMs + 999) / 1000));
            curl_easy_setopt(Easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(ReceiveTimeoutMs));
        }
        curl_easy_setopt(Easy, CURLOPT_XFERINFOFUNCTION, &TImpl::OnProgress);
        curl_easy_setopt(Easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(Easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &TImpl::OnHeader);
        curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &TImpl::Discard);
        curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, CurlError);
    }

    // Runs the request; a failure leaves its text in ErrorText.
    bool Perform()
    {
        const CURLcode Result = curl_easy_perform(Easy);
        if (Result == CURLE_OK)
            return true;
        if (Stopped)
            ErrorText = "Stopped: the program is ending";
        else if (Stalled)
            ErrorText = "Nothing arrived for " + std::to_string((SendTimeoutMs + 999) / 1000) + " seconds";
        else if (!Replies.empty() && Replies.back().Code >= 400) {
            ErrorText = Replies.back().Text;
            FailCode = Replies.back().Code;
        }
        else if (CurlError[0] && !std::strstr(CurlError, "inet_ntop"))
            ErrorText = CurlError;
        else
            // curl notes a harmless address lookup of active mode in the
            // error buffer first; the result's own text says what failed.
            ErrorText = curl_easy_strerror(Result);
        return false;
    }

    // The server had ended the quiet session (its 421 stood waiting on the
    // kept connection) before this request reached it: nothing was done.
    bool SessionEndedBeforeRequest() const
    {
        long Connects = 0;
        curl_off_t Up = 0, Down = 0;
        curl_easy_getinfo(Easy, CURLINFO_NUM_CONNECTS, &Connects);
        curl_easy_getinfo(Easy, CURLINFO_SIZE_UPLOAD_T, &Up);
        curl_easy_getinfo(Easy, CURLINFO_SIZE_DOWNLOAD_T, &Down);
        return Connects == 0 && Up == 0 && Down == 0 && !Replies.empty() && Replies.front().Code == 421;
    }

    // Begin, the request's own options, Perform. A request that found its
    // session ended by the server is made once more on a new log-on; every
    // request names its folder absolutely, so it acts where it did before.
    bool Request(const std::string& UrlTail, const std::function<void()>& Options)
    {
        for (int Attempt = 0;; ++Attempt) {
            Begin(UrlTail);
            Options();
            const bool Ok = Perform();
            if (Attempt > 0 || !SessionEndedBeforeRequest())
                return Ok;
            // A new log-on starts in the log-on folder.
            ReportedDir.reset();
            curl_easy_cleanup(Easy);
            Easy = curl_easy_init();
            if (!Easy) {
                Connected = false;
                ErrorText = "Cannot start an FTP session";
                return false;
            }
        }
    }

    // Sends the commands on the open connection and gives their replies.
    bool RunCommands(const std::vector<std::string>& Commands, std::vector<TReply>& Answers)
    {
        // Any command may move the server's folder.
        ReportedDir.reset();
        for (const std::string& Command : Commands)
            if (Command.empty() || !SafeText(Command)) {
                ErrorText = UnsafeText;
                return false;
            }
        curl_slist* List = nullptr;
        for (const std::string& Command : Commands)
            List = curl_slist_append(List, ("*" + Command).c_str());
        // The root named absolutely: curl then sends nothing after the commands.
        const bool Ok = Request("%2F", [&] {
            curl_easy_setopt(Easy, CURLOPT_QUOTE, List);
            curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L);
        });
        if (Easy)
            curl_easy_setopt(Easy, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(List);
        if (!Ok)
            return false;
        if (Replies.size() < Commands.size()) {
            ErrorText = "The server did not answer";
            return false;
        }
        Answers.assign(Replies.end() - static_cast<std::ptrdiff_t>(Commands.size()), Replies.end());
        return true;
    }

    // One command whose reply code must lie in [Low, High].
    bool Command(const std::string& Text, int Low, int High)
    {
        std::vector<TReply> Answers;
        if (!RunCommands({Text}, Answers))
            return false;
        return Judge(Answers[0], Low, High);
    }

    // A command on a name in the current folder. An empty name names no
    // entry: it must not turn into the folder itself.
    bool NameCommand(const std::string& Verb, const std::string& Name)
    {
        if (Name.empty()) {
            ErrorText = "No name given";
            return false;
        }
        return Command(Verb + Absolute(Name), 200, 299);
    }

    bool Judge(const TReply& Reply, int Low, int High)
    {
        if (Reply.Code >= Low && Reply.Code <= High)
            return true;
        ErrorText = Reply.Text;
        FailCode = Reply.Code;
        return false;
    }

    // The listing of Folder: curl changes into it and lists it without an
    // argument, since servers differ on arguments holding blanks or brackets.
    bool ListFolder(const std::string& Folder, std::string& Text)
    {
        Text.clear();
        if (!Connected || Folder.empty() || !SafeText(Folder)) {
            ErrorText = Connected ? UnsafeText : NotConnected;
            return false;
        }
        // The listing changes into Folder: the folder reported before stays
        // the server's only when it is that one.
        if (Folder != CurrentDir)
            ReportedDir.reset();
        const bool Ok = Request(UrlPath(Folder) + "/", [&] {
            curl_easy_setopt(Easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
            curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &TImpl::AppendText);
            curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Text);
        });
        if (!Ok)
            ReportedDir.reset();
        return Ok;
    }

    // A download of Remote that moved Received bytes, where the server
    // stated no size: the folder's listing, if it gives one, must agree.
    bool ListedSizeAgrees(const std::string& Remote, curl_off_t Received)
    {
        const std::size_t Slash = Remote.rfind('/');
        const std::string Folder = Slash == 0 ? std::string("/") : Remote.substr(0, Slash);
        const std::string Name = Remote.substr(Slash + 1);
        std::string Text;
        if (!ListFolder(Folder, Text))
            return true;  // no listing: nothing to check against
        for (const FtpListing::TEntry& Entry : FtpListing::ListingEntries(Text))
            if (!Entry.IsFolder && Entry.Name == Name && Entry.Size >= 0 && Entry.Size != Received) {
                ErrorText = "Only " + std::to_string(Received) + " of " + std::to_string(Entry.Size) +
                            " bytes of " + Remote + " arrived";
                return false;
            }
        ErrorText = NoError;
        return true;
    }

    // The server had begun the transfer (a 1xx reply) before it failed, so
    // what it stored under the name is partial.
    bool TransferBegan() const
    {
        for (const TReply& R : Replies)
            if (R.Code >= 100 && R.Code < 200)
                return true;
        return false;
    }

    // Deletes the partial file of a failed upload; the failure's own text
    // stays the error text.
    void RemovePartial(const std::string& Remote)
    {
        const std::string Failure = ErrorText;
        std::vector<TReply> Answers;
        if (!RunCommands({"DELE " + Remote}, Answers) || !Judge(Answers[0], 200, 299))
            CleanupText = "The partial file " + Remote + " could not be deleted: " + ErrorText;
        ErrorText = Failure;
    }

    bool ValidLogOn()
    {
        if (Port < 1 || Port > 65535) {
            ErrorText = "Invalid port " + std::to_string(Port);
            return false;
        }
        if (!ValidHost(Server)) {
            ErrorText = "Invalid server name";
            return false;
        }
        if (!SafeText(User) || !SafeText(Password)) {
            ErrorText = UnsafeText;
            return false;
        }
        return true;
    }
};

TALWinInetFTPClient::TALWinInetFTPClient(QObject* Owner) : QObject(Owner), Impl(std::make_unique<TImpl>()) {}
TALWinInetFTPClient::~TALWinInetFTPClient() = default;

void TALWinInetFTPClient::SetServerName(const std::string& Value)
{
    if (Value != Impl->Server)
        Disconnect();
    Impl->Server = Value;
}

void TALWinInetFTPClient::SetServerPort(int Value)
{
    if (Value != Impl->Port)
        Disconnect();
    Impl->Port = Value;
}

void TALWinInetFTPClient::SetUserName(const std::string& Value)
{
    if (Value != Impl->User)
        Disconnect();
    Impl->User = Value;
}

void TALWinInetFTPClient::SetPassword(const std::string& Value)
{
    if (Value != Impl->Password)
        Disconnect();
    Impl->Password = Value;
}

const std::string& TALWinInetFTPClient::ServerName() const { return Impl->Server; }
int TALWinInetFTPClient::ServerPort() const { return Impl->Port; }
const std::string& TALWinInetFTPClient::UserName() const { return Impl->User; }

void TALWinInetFTPClient::SetConnectTimeout(int Ms) { Impl->ConnectTimeoutMs = Ms; }
void TALWinInetFTPClient::SetReceiveTimeout(int Ms) { Impl->ReceiveTimeoutMs = Ms; }
void TALWinInetFTPClient::SetSendTimeout(int Ms) { Impl->SendTimeoutMs = Ms; }
int TALWinInetFTPClient::ConnectTimeout() const { return Impl->ConnectTimeoutMs; }
int TALWinInetFTPClient::ReceiveTimeout() const { return Impl->ReceiveTimeoutMs; }
int TALWinInetFTPClient::SendTimeout() const { return Impl->SendTimeoutMs; }

std::string TALWinInetFTPClient::GetErrorText() const { return Impl->ErrorText; }

std::string TALWinInetFTPClient::PartialFileText() const { return Impl->CleanupText; }

bool TALWinInetFTPClient::LastFailureRefused() const { return Impl->FailCode >= 500 && Impl->FailCode < 600; }

void TALWinInetFTPClient::Connect()
{
    if (Impl->Connected)
        return;
    Impl->ErrorText = NoError;
    if (!Impl->ValidLogOn())
        return;
    GlobalInit();
    if (!Impl->Easy)
        Impl->Easy = curl_easy_init();
    if (!Impl->Easy)
        throw EALFTPClientException("Cannot start an FTP session");
    Impl->Begin("%2F");
    curl_easy_setopt(Impl->Easy, CURLOPT_NOBODY, 1L);
    if (!Impl->Perform())
        return;
    char* Entry = nullptr;
    curl_easy_getinfo(Impl->Easy, CURLINFO_FTP_ENTRY_PATH, &Entry);
    Impl->CurrentDir = (Entry && Entry[0] == '/') ? Entry : "/";
    Impl->Connected = true;
}

void TALWinInetFTPClient::Disconnect() { Impl->Close(); }

bool TALWinInetFTPClient::connected() const { return Impl->Connected; }

bool TALWinInetFTPClient::SendCommand(const std::string& Command)
{
    if (!Impl->Connected)
        return false;
    return Impl->Command(Command, 100, 399);
}

bool TALWinInetFTPClient::CreateDirectory(const std::string& Name)
{
    if (!Impl->Connected)
        return false;
    return Impl->NameCommand("MKD ", Name);
}

bool TALWinInetFTPClient::DeleteFile(const std::string& Name)
{
    if (!Impl->Connected)
        throw EALFTPClientException(NotConnected);
    return Impl->NameCommand("DELE ", Name);
}

bool TALWinInetFTPClient::RemoveDirectory(const std::string& Name)
{
    if (!Impl->Connected)
        throw EALFTPClientException(NotConnected);
    return Impl->NameCommand("RMD ", Name);
}

bool TALWinInetFTPClient::SetCurrentDirectory(const std::string& Folder)
{
    if (!Impl->Connected || Folder.empty())
        return false;
    const std::string Target = Impl->Absolute(Folder);
    std::vector<TReply> Answers;
    if (!Impl->RunCommands({"CWD " + Target, "PWD"}, Answers) || !Impl->Judge(Answers[0], 200, 299))
        return false;
    std::string Reported;
    const bool Parsed = ParsePwdReply(Answers[1], Reported);
    Impl->CurrentDir = Parsed && !Reported.empty() && Reported[0] == '/' ? Reported : Target;
    if (Parsed)
        Impl->ReportedDir = Reported;
    return true;
}

std::string TALWinInetFTPClient::GetCurrentDirectory()
{
    if (!Impl->Connected)
        throw EALFTPClientException(NotConnected);
    // The change just made asked already.
    if (Impl->ReportedDir)
        return *Impl->ReportedDir;
    std::vector<TReply> Answers;
    if (!Impl->RunCommands({"PWD"}, Answers))
        throw EALFTPClientException(Impl->ErrorText);
    std::string Folder;
    if (!ParsePwdReply(Answers[0], Folder)) {
        Impl->ErrorText = Answers[0].Text;
        throw EALFTPClientException(Impl->ErrorText);
    }
    Impl->ReportedDir = Folder;
    return Folder;
}

std::optional<std::string> TALWinInetFTPClient::KnownCurrentDirectory() const
{
    if (!Impl->Connected)
        return std::nullopt;
    return Impl->ReportedDir;
}

bool TALWinInetFTPClient::ListDirectory(std::vector<std::string>& Lines)
{
    Lines.clear();
    std::string Text;
    if (!Impl->ListFolder(Impl->CurrentDir, Text))
        return false;
    Lines = FtpListing::ListingLines(Text);
    return true;
}

bool TALWinInetFTPClient::ListFileNames(std::set<std::string>& Names)
{
    Names.clear();
    std::string Text;
    if (!Impl->ListFolder(Impl->CurrentDir, Text))
        return false;
    for (const FtpListing::TEntry& Entry : FtpListing::ListingEntries(Text))
        if (!Entry.IsFolder)
            Names.insert(FtpListing::ListedName(Entry));
    return true;
}

std::vector<std::string> TALWinInetFTPClient::ListDirectory()
{
    std::vector<std::string> Lines;
    ListDirectory(Lines);
    return Lines;
}

namespace {

size_t ReadLocal(char* Buffer, size_t Size, size_t Count, void* Data)
{
    auto* In = static_cast<std::ifstream*>(Data);
    In->read(Buffer, static_cast<std::streamsize>(Size * Count));
    return In->bad() ? CURL_READFUNC_ABORT : static_cast<size_t>(In->gcount());
}

size_t WriteLocal(char* Buffer, size_t Size, size_t Count, void* Data)
{
    std::string Error;
    return static_cast<TStoredFile*>(Data)->Write(Buffer, Size * Count, Error) ? Size * Count : 0;
}

}  // namespace

bool TALWinInetFTPClient::PutFile(const std::string& LocalFile, const std::string& RemoteFile)
{
    Impl->CleanupText.clear();
    if (!Impl->Connected)
        return false;
    const std::string Remote = Impl->Absolute(RemoteFile);
    if (RemoteFile.empty() || !SafeText(Remote)) {
        Impl->ErrorText = UnsafeText;
        return false;
    }
    std::error_code Ec;
    const std::filesystem::path Path = Ansi::ToHostPath(LocalFile);
    const auto Size = std::filesystem::file_size(Path, Ec);
    std::ifstream In;
    if (!Ec)
        In.open(Path, std::ios::binary);
    if (Ec || !In) {
        Impl->ErrorText = "Cannot open " + LocalFile;
        return false;
    }
    const bool Ok = Impl->Request(UrlPath(Remote), [&] {
        In.clear();
        In.seekg(0);
        curl_easy_setopt(Impl->Easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(Impl->Easy, CURLOPT_READFUNCTION, &ReadLocal);
        curl_easy_setopt(Impl->Easy, CURLOPT_READDATA, &In);
        curl_easy_setopt(Impl->Easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Size));
        curl_easy_setopt(Impl->Easy, CURLOPT_UPLOAD_BUFFERSIZE, UploadBufferBytes);
    });
    if (!Ok && Impl->TransferBegan())
        Impl->RemovePartial(Remote);
    return Ok;
}

void TALWinInetFTPClient::GetFile(const std::string& RemoteFile, const std::string& LocalFile, bool FailIfExists)
{
    if (!Impl->Connected)
        throw EALFTPClientException(NotConnected);
    const std::string Remote = Impl->Absolute(RemoteFile);
    if (RemoteFile.empty() || !SafeText(Remote)) {
        Impl->ErrorText = UnsafeText;
        throw EALFTPClientException(Impl->ErrorText);
    }
    std::error_code Ec;
    if (FailIfExists && std::filesystem::exists(Ansi::ToHostPath(LocalFile), Ec)) {
        Impl->ErrorText = "The file exists: " + LocalFile;
        throw EALFTPClientException(Impl->ErrorText);
    }
    TStoredFile Out(Ansi::ToHostPath(LocalFile));
    std::string Error;
    if (!Out.Open(Error)) {
        Impl->ErrorText = "Cannot write " + LocalFile + " (" + Error + ")";
        throw EALFTPClientException(Impl->ErrorText);
    }
    const bool Ok = Impl->Request(UrlPath(Remote), [&] {
        // A second attempt (after the server's idle 421) starts afresh.
        if (Out.BytesWritten() > 0) {
            Out.Discard();
            Out.Open(Error);
        }
        curl_easy_setopt(Impl->Easy, CURLOPT_WRITEFUNCTION, &WriteLocal);
        curl_easy_setopt(Impl->Easy, CURLOPT_WRITEDATA, &Out);
        curl_easy_setopt(Impl->Easy, CURLOPT_BUFFERSIZE, DownloadBufferBytes);
    });
    if (!Ok)
        throw EALFTPClientException(Impl->ErrorText);
    curl_off_t Stated = -1;
    curl_easy_getinfo(Impl->Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &Stated);
    const curl_off_t Received = static_cast<curl_off_t>(Out.BytesWritten());
    if (!Out.Finish(Error)) {
        Impl->ErrorText = "Cannot write " + LocalFile + " (" + Error + ")";
        throw EALFTPClientException(Impl->ErrorText);
    }
    // A server that states the size has had it checked; for the others the
    // listing tells whether the whole file came.
    if (Stated < 0 && !Impl->ListedSizeAgrees(Remote, Received))
        throw EALFTPClientException(Impl->ErrorText);
    if (!Out.Commit(Error)) {
        Impl->ErrorText = "Cannot write " + LocalFile + " (" + Error + ")";
        throw EALFTPClientException(Impl->ErrorText);
    }
}
