#include "HttpComponent.h"

#include "AnsiText.h"
#include "OnlineTest.h"
#include "StopSignals.h"
#include "TextRoutines.h"

#include <QByteArray>
#include <QByteArrayList>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

struct THttpComponent::TRequest {
    // Set before the worker starts.
    std::string Url;
    bool Post = false;
    std::string PostBody;
    int Timeout = 90;
    // The body's destination; without one it is kept in Body.
    std::shared_ptr<THttpBodySink> Sink;

    // Shared with the waiting thread while the request runs.
    std::atomic<uint64_t> Received{0};
    std::atomic<uint64_t> Expected{1};
    std::atomic<bool> AbortAsked{false};
    // The worker's own: when a byte or a header last arrived (or left).
    std::chrono::steady_clock::time_point LastActivity = std::chrono::steady_clock::now();
    curl_off_t LastMoved = 0;
    bool Stalled = false;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;

    // Written by the worker, read by the caller once Done is set.
    std::string Body;
    std::string Status;
    long Code = 0;
    bool Secure = true;
    // The whole response was read, whatever its status.
    bool Answered = false;

    // The worker's own view of the response headers (of the latest hop).
    CURL* Handle = nullptr;
    long long ContentLength = -1;
    std::string CustomLength;
    std::string Reason;
};

namespace {

void EnsureCurlReady()
{
    static std::once_flag Once;
    std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl takes no blanks or 8-bit bytes in a URL; a browser sends them
// percent-encoded, and so do we. Every other printable character but
// "<>\^`{|} stays, and so do existing "%xx" sequences: each "%" is kept and
// the text between them encoded.
std::string EncodeUrl(const std::string& Utf8)
{
    static const QByteArray Reserved = "!#$&'()*+,/:;=?@[]";
    QByteArrayList Pieces = QByteArray::fromStdString(Utf8).split('%');
    for (QByteArray& Piece : Pieces)
        Piece = Piece.toPercentEncoding(Reserved);
    return Pieces.join('%').toStdString();
}

std::string ToUtf8(const std::string& AnsiText) { return Ansi::ToQString(AnsiText).toUtf8().toStdString(); }

long long ParseLength(const std::string& S)
{
    const std::string T = Text::Trim(S);
    if (T.empty() || T.size() > 18)
        return -1;
    long long V = 0;
    for (char C : T) {
        if (C < '0' || C > '9')
            return -1;
        V = V * 10 + (C - '0');
    }
    return V;
}

// Content-Length, or the server's "Custom-Content-Length" where that is
// missing or below 2; never below 1.
uint64_t ExpectedFrom(const THttpComponent::TRequest& R)
{
    long long E = R.ContentLength < 0 ? 0 : R.ContentLength;
    if (E < 2 && !R.CustomLength.empty() && Text::Trim(R.CustomLength) != "0") {
        const long long C = ParseLength(R.CustomLength);
        if (C >= 0)
            E = C;
    }
    return static_cast<uint64_t>(E < 1 ? 1 : E);
}

size_t OnBody(char* Data, size_t Size, size_t Count, void* User)
{
    auto* R = static_cast<THttpComponent::TRequest*>(User);
    if (R->AbortAsked)
        return 0;
    if (R->Sink) {
        R->Sink->Write(Data, Size * Count);
        return Size * Count;
    }
    try {
        // The announced length saves copying a large body as it grows; a
        // length that lies only costs memory up to the cap.
        if (R->Body.empty() && R->ContentLength > 0)
            R->Body.reserve(static_cast<size_t>(std::min<long long>(R->ContentLength, 1LL << 28)));
        R->Body.append(Data, Size * Count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return Size * Count;
}

size_t OnHeader(char* Data, size_t Size, size_t Count, void* User)
{
    auto* R = static_cast<THttpComponent::TRequest*>(User);
    R->LastActivity = std::chrono::steady_clock::now();
    const std::string Line = Text::Trim(std::string(Data, Size * Count));
    if (Text::StartsWith(Line, "HTTP/")) {
        // A new response (the first, or the next hop of a redirect).
        R->ContentLength = -1;
        R->CustomLength.clear();
        const size_t Sp1 = Line.find(' ');
        const size_t Sp2 = Sp1 == std::string::npos ? Sp1 : Line.find(' ', Sp1 + 1);
        R->Reason = Sp2 == std::string::npos ? std::string() : Text::Trim(Line.substr(Sp2 + 1));
        char* Effective = nullptr;
        curl_easy_getinfo(R->Handle, CURLINFO_EFFECTIVE_URL, &Effective);
        if (!Effective || !Text::StartsWith(Text::LowerCase(Effective), "https://"))
            R->Secure = false;
    } else {
        const size_t Colon = Line.find(':');
        if (Colon != std::string::npos) {
            const std::string Name = Text::LowerCase(Text::Trim(Line.substr(0, Colon)));
            const std::string Value = Line.substr(Colon + 1);
            if (Name == "content-length")
                R->ContentLength = ParseLength(Value);
            else if (Name == "custom-content-length")
                R->CustomLength = Text::Trim(Value);
        }
    }
    R->Expected = ExpectedFrom(*R);
    return Size * Count;
}

// A request is abandoned when nothing arrived (and nothing left) for its
// time-out, however slowly it moves otherwise.
int OnProgress(void* User, curl_off_t, curl_off_t Now, curl_off_t, curl_off_t UpNow)
{
    auto* R = static_cast<THttpComponent::TRequest*>(User);
    if (Now > 0)
        R->Received = static_cast<uint64_t>(Now);
    if (StopSignals::Requested())
        return 1;
    const auto Clock = std::chrono::steady_clock::now();
    if (Now + UpNow != R->LastMoved) {
        R->LastMoved = Now + UpNow;
        R->LastActivity = Clock;
    } else if (R->Timeout > 0 && Clock - R->LastActivity >= std::chrono::seconds(R->Timeout)) {
        R->Stalled = true;
        return 1;
    }
    return R->AbortAsked ? 1 : 0;
}

void RunRequest(std::shared_ptr<THttpComponent::TRequest> R)
{
    CURL* H = curl_easy_init();
    if (!H) {
        R->Status = "Cannot start the request";
    } else {
        R->Handle = H;
        char Error[CURL_ERROR_SIZE] = {0};
        curl_slist* Headers = nullptr;
        Headers = curl_slist_append(Headers, "Pragma: no-cache");
        Headers = curl_slist_append(Headers, "Cache-Control: no-cache");
        if (R->Post)
            Headers = curl_slist_append(Headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(H, CURLOPT_URL, R->Url.c_str());
        curl_easy_setopt(H, CURLOPT_ERRORBUFFER, Error);
        curl_easy_setopt(H, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(H, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(H, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(H, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(H, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(H, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(H, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(H, CURLOPT_HTTPHEADER, Headers);
        curl_easy_setopt(H, CURLOPT_USERAGENT, "Quillon");
        // Certificates are always checked; a failed check is a network error.
        curl_easy_setopt(H, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(H, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(H, CURLOPT_CONNECTTIMEOUT, static_cast<long>(R->Timeout));
        curl_easy_setopt(H, CURLOPT_BUFFERSIZE, 256L * 1024L);
        curl_easy_setopt(H, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(H, CURLOPT_WRITEDATA, R.get());
        curl_easy_setopt(H, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(H, CURLOPT_HEADERDATA, R.get());
        curl_easy_setopt(H, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(H, CURLOPT_XFERINFODATA, R.get());
        curl_easy_setopt(H, CURLOPT_NOPROGRESS, 0L);
        if (R->Post) {
            curl_easy_setopt(H, CURLOPT_POST, 1L);
            curl_easy_setopt(H, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(R->PostBody.size()));
            curl_easy_setopt(H, CURLOPT_POSTFIELDS, R->PostBody.c_str());
        }

        const CURLcode Result = curl_easy_perform(H);
        curl_easy_getinfo(H, CURLINFO_RESPONSE_CODE, &R->Code);
        R->Answered = Result == CURLE_OK && !R->AbortAsked;
        if (R->AbortAsked)
            R->Status = "Request aborted";
        else if (R->Stalled)
            R->Status = "Nothing arrived for " + Text::IntToStr(R->Timeout) + " seconds";
        else if (Result != CURLE_OK)
            R->Status = Error[0] ? std::string(Error) : std::string(curl_easy_strerror(Result));
        else if (R->Code >= 400)
            R->Status = "HTTP error " + Text::IntToStr(R->Code) + (R->Reason.empty() ? "" : " " + R->Reason);
        else
            R->Status = "OK";
        if (R->Status != "OK") {
            R->Body.clear();
            R->Secure = false;
        }
        curl_slist_free_all(Headers);
        curl_easy_cleanup(H);
        R->Handle = nullptr;
    }
    std::lock_guard<std::mutex> Guard(R->Lock);
    R->Done = true;
    R->Finished.notify_all();
}

}  // namespace

THttpComponent::THttpComponent() : Alive(std::make_shared<bool>(true)) {}

THttpComponent::~THttpComponent()
{
    *Alive = false;
    if (Current)
        Current->AbortAsked = true;
    if (Worker.joinable()) {
        bool Done;
        {
            std::unique_lock<std::mutex> Wait(Current->Lock);
            Done = Current->Finished.wait_for(Wait, std::chrono::milliseconds(ReleaseWaitMs),
                                              [this] { return Current->Done; });
        }
        // A worker that is still busy ends by itself; it holds its own share
        // of the request and never touches the component.
        if (Done)
            Worker.join();
        else
            Worker.detach();
    }
}

void THttpComponent::SetRequestMethod(const std::string& NewMethod)
{
    if (Current)
        throw EHttpError("The request method cannot change while a request runs");
    Method = NewMethod;
}

bool THttpComponent::IsOnline() { return Online::IsOnline(); }

void THttpComponent::AbortRequest()
{
    if (Current)
        Current->AbortAsked = true;
}

uint64_t THttpComponent::BytesReceived() const { return Current ? Current->Received.load() : 0; }

uint64_t THttpComponent::ExpectedLength() const { return Current ? Current->Expected.load() : 1; }

std::string THttpComponent::TakeBody()
{
    std::string B;
    B.swap(ResponseBody);
    return B;
}

std::string THttpComponent::ExecuteURL(const std::string& Url, std::shared_ptr<THttpBodySink> Sink)
{
    if (Current)
        throw EHttpError("A request is already running");
    EnsureCurlReady();

    auto R = std::make_shared<TRequest>();
    std::string Full = Text::Contains(Url, "://") ? Url : "http://" + Url;
    R->Timeout = Timeout;
    R->Sink = std::move(Sink);
    R->Post = Method == "POST";
    if (R->Post) {
        const size_t Query = Full.find('?');
        if (Query != std::string::npos) {
            R->PostBody = Text::ReplaceAll(ToUtf8(Full.substr(Query + 1)), "+", "%2B");
            Full.erase(Query);
        }
    }
    R->Url = EncodeUrl(ToUtf8(Full));

    ResponseBody.clear();
    Code = 0;
    Secure = false;
    Answered = false;
    Current = R;
    try {
        Worker = std::thread(RunRequest, R);
    } catch (const std::system_error&) {
        Current.reset();
        throw EHttpError("Cannot start the request");
    }

    const std::shared_ptr<bool> StillAlive = Alive;
    uint64_t Reported = 0;
    for (;;) {
        bool Done;
        {
            std::unique_lock<std::mutex> Wait(R->Lock);
            Done = R->Finished.wait_for(Wait, std::chrono::milliseconds(500), [&R] { return R->Done; });
        }
        const uint64_t Now = R->Received;
        if (Now != Reported && OnPacketRead) {
            Reported = Now;
            // A copy: the handler may release this component.
            const auto Handler = OnPacketRead;
            Handler(*this);
            if (!*StillAlive)
                return "Request aborted";
        }
        if (Done)
            break;
    }
    Worker.join();
    Current.reset();
    Code = R->Code;
    Secure = R->Secure;
    Answered = R->Answered;
    ResponseBody = std::move(R->Body);
    return R->Status;
}
