// The HTTP component against the real test server: what the server receives,
// what counts as a finished request, the packet event and the abort.
#include "HttpComponent.h"
#include "HttpTestServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using TestSupport::THttpTestServer;

namespace {

const std::string Text5000 = [] {
    std::string S;
    for (int I = 0; S.size() < 5000; ++I)
        S += "line " + std::to_string(I) + "\n";
    S.resize(5000);
    return S;
}();

class HttpComponent : public ::testing::Test {
protected:
    THttpTestServer Server;
    THttpComponent Http;
    void SetUp() override { Server.AddFile("a.txt", Text5000); }
};

}  // namespace

TEST_F(HttpComponent, GetAsTheServerReceivedIt)
{
    ASSERT_EQ(Http.ExecuteURL(Server.Url("/files/a.txt?x=1&y=two")), "OK");
    EXPECT_EQ(Http.Body(), Text5000);
    EXPECT_EQ(Http.ResponseCode(), 200);
    const auto R = Server.Requests();
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0].Method, "GET");
    EXPECT_EQ(R[0].Target, "/files/a.txt?x=1&y=two");
    EXPECT_EQ(R[0].Version, "HTTP/1.0");
    EXPECT_EQ(R[0].Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(R[0].Header("Pragma"), "no-cache");
    EXPECT_EQ(R[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(R[0].Body, "");
}

TEST_F(HttpComponent, AddressCharactersAreSentAsABrowserSendsThem)
{
    // A blank, the characters a URL may not hold, an 8-bit character (e
    // acute, sent as UTF-8) and control bytes go percent-encoded; the other
    // printable ones and an existing "%41" go as written.
    // No such file: the server's answer does not matter, what it received does.
    Http.ExecuteURL(Server.Url("/files/a b\"<>\\^`{|}\x01\x7F~!$&'()*+,;=:@[]-._%41\xE9.txt"));
    const auto R = Server.Requests();
    ASSERT_FALSE(R.empty());
    EXPECT_EQ(R[0].Target, "/files/a%20b%22%3C%3E%5C%5E%60%7B%7C%7D%01%7F~!$&'()*+,;=:@[]-._%41%C3%A9.txt");
}

TEST_F(HttpComponent, PostSendsTheQueryAsAForm)
{
    Http.SetRequestMethod("POST");
    // The query is 8-bit text: "\xE9" is e acute.
    ASSERT_EQ(Http.ExecuteURL(Server.Url("/post/form.php?a=1+2&name=Ren\xE9&c=%41")), "OK");
    EXPECT_EQ(Http.Body(), "posted");
    const auto R = Server.Requests();
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0].Method, "POST");
    EXPECT_EQ(R[0].Target, "/post/form.php");
    EXPECT_EQ(R[0].Version, "HTTP/1.0");
    EXPECT_EQ(R[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(R[0].Body, "a=1%2B2&name=Ren\xC3\xA9&c=%41");
    EXPECT_EQ(R[0].Header("Content-Length"), std::to_string(R[0].Body.size()));
    EXPECT_EQ(R[0].Header("Accept-Encoding"), "gzip, deflate");
}

TEST_F(HttpComponent, AddressWithoutSchemeAndRedirectAndGzip)
{
    const std::string Plain = Server.Url("/files/a.txt").substr(7);
    EXPECT_EQ(Http.ExecuteURL(Plain), "OK");
    EXPECT_EQ(Http.Body(), Text5000);

    EXPECT_EQ(Http.ExecuteURL(Server.Url("/redirect/files/a.txt")), "OK");
    EXPECT_EQ(Http.Body(), Text5000);
    EXPECT_FALSE(Http.SecureTransfer());

    EXPECT_EQ(Http.ExecuteURL(Server.Url("/gzip/a.txt")), "OK");
    EXPECT_EQ(Http.Body(), Text5000);
}

TEST_F(HttpComponent, FailedRequestsHaveAStatusTextAndNoBody)
{
    struct TCase {
        std::string Url;
        std::string Status;  // exact, or "" for any text but "OK"
        int Timeout;
    };
    const TCase Cases[] = {
        {Server.Url("/status/404/a.txt"), "HTTP error 404 Not Found", 90},
        {Server.Url("/status/500/a.txt"), "HTTP error 500 Internal Server Error", 90},
        {Server.Url("/cut/a.txt"), "", 90},
        {Server.Url("/stall/a.txt"), "", 1},
        {"http://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort()) + "/files/a.txt", "", 90},
        {"ftp://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort()) + "/a.txt", "", 90},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Url);
        Http.Timeout = C.Timeout;
        const std::string Status = Http.ExecuteURL(C.Url);
        if (C.Status.empty()) {
            EXPECT_NE(Status, "OK");
            EXPECT_FALSE(Status.empty());
        } else {
            EXPECT_EQ(Status, C.Status);
        }
        EXPECT_EQ(Http.Body(), "");
    }
}

// A request is abandoned when nothing arrived for its time-out, not when it
// is merely slow: a byte every 1.2 s completes under a time-out of 2 s.
TEST_F(HttpComponent, ASlowBodyCompletesAndOnlySilenceAbandonsIt)
{
    Server.AddFile("six.txt", "sixsix");
    Http.Timeout = 2;
    EXPECT_EQ(Http.ExecuteURL(Server.Url("/slow/six.txt?chunks=6&delay=1.2")), "OK");
    EXPECT_EQ(Http.Body(), "sixsix");
    EXPECT_TRUE(Http.ServerAnswered());
    EXPECT_NE(Http.ExecuteURL(Server.Url("/stall/six.txt")), "OK");
    EXPECT_FALSE(Http.ServerAnswered());
}

// Whether the server answered at all, whatever its status: an error page
// did; a cut body or a refused connection did not.
TEST_F(HttpComponent, AnErrorPageIsAnAnswer)
{
    const struct {
        std::string Url;
        bool Answered;
    } Cases[] = {
        {Server.Url("/files/a.txt"), true},
        {Server.Url("/status/404/a.txt"), true},
        {Server.Url("/status/500/a.txt"), true},
        {Server.Url("/cut/a.txt"), false},
        {"http://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort()) + "/files/a.txt", false},
    };
    for (const auto& C : Cases) {
        Http.ExecuteURL(C.Url);
        EXPECT_EQ(Http.ServerAnswered(), C.Answered) << C.Url;
    }
}

TEST(HttpComponentTls, CertificateIsAlwaysChecked)
{
    THttpTestServer Server(true);
    Server.AddFile("a.txt", "secret");
    THttpComponent Http;
    const std::string Status = Http.ExecuteURL(Server.Url("/files/a.txt"));
    EXPECT_NE(Status, "OK");
    EXPECT_NE(Status.find("certificate"), std::string::npos) << Status;
    EXPECT_EQ(Http.Body(), "");
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(HttpComponent, PacketEventsOnTheCallersThreadWithTheExpectedLength)
{
    struct TCase {
        std::string Path;
        uint64_t Expected;
    };
    const TCase Cases[] = {
        {"/slow/a.txt?chunks=3&delay=0.6", 5000},
        {"/nolength/a.txt", 1},
        {"/custom/a.txt?len=777", 777},
        {"/custom/a.txt?len=0", 1},
    };
    const auto Caller = std::this_thread::get_id();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Path);
        std::vector<uint64_t> Seen;
        uint64_t Expected = 0;
        bool OnCaller = true;
        Http.OnPacketRead = [&](THttpComponent& Sender) {
            Seen.push_back(Sender.BytesReceived());
            Expected = Sender.ExpectedLength();
            OnCaller = OnCaller && std::this_thread::get_id() == Caller;
        };
        ASSERT_EQ(Http.ExecuteURL(Server.Url(C.Path)), "OK");
        ASSERT_FALSE(Seen.empty());
        EXPECT_EQ(Seen.back(), 5000u);
        EXPECT_EQ(Expected, C.Expected);
        EXPECT_TRUE(OnCaller);
        EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
        if (C.Path.rfind("/slow", 0) == 0) {
            EXPECT_GE(Seen.size(), 2u);
        }
    }
}

TEST_F(HttpComponent, AbortAndSecondRequestDuringARequest)
{
    bool Refused = false, MethodRefused = false;
    Http.OnPacketRead = [&](THttpComponent& Sender) {
        try {
            Sender.ExecuteURL(Server.Url("/files/a.txt"));
        } catch (const EHttpError&) {
            Refused = true;
        }
        try {
            Sender.SetRequestMethod("POST");
        } catch (const EHttpError&) {
            MethodRefused = true;
        }
        Sender.AbortRequest();
    };
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_EQ(Http.ExecuteURL(Server.Url("/slow/a.txt?chunks=40&delay=0.5")), "Request aborted");
    EXPECT_LT(Clock.elapsed(), 10000);
    EXPECT_EQ(Http.Body(), "");
    EXPECT_TRUE(Refused);
    EXPECT_TRUE(MethodRefused);
    EXPECT_EQ(Http.RequestMethod(), "GET");
    // The component is ready for the next request.
    Http.OnPacketRead = nullptr;
    EXPECT_EQ(Http.ExecuteURL(Server.Url("/files/a.txt")), "OK");
}

TEST_F(HttpComponent, ReleasedInsideItsOwnEvent)
{
    auto Owned = std::make_unique<THttpComponent>();
    THttpComponent* Raw = Owned.get();
    int Events = 0;
    Raw->OnPacketRead = [&](THttpComponent&) {
        ++Events;
        Owned.reset();
    };
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_EQ(Raw->ExecuteURL(Server.Url("/slow/a.txt?chunks=40&delay=0.5")), "Request aborted");
    EXPECT_EQ(Events, 1);
    EXPECT_EQ(Owned, nullptr);
    EXPECT_LT(Clock.elapsed(), 10000);
}
