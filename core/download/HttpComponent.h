#pragma once
// THttpComponent: the installer's HTTP component. One request at a time runs
// on a worker thread of its own (libcurl) while the caller's thread waits for
// it in steps of at most half a second, raising OnPacketRead between steps in
// which body bytes arrived. No other window message is handled meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// A request that could not be started (one already runs, no transfer handle).
class EHttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a request's body goes in place of memory: written as it arrives, on
// the request's worker thread. A write cannot fail the request; the sink
// keeps what went wrong for whoever reads it afterwards.
class THttpBodySink {
public:
    virtual ~THttpBodySink() = default;
    virtual void Write(const char* Data, size_t Size) = 0;
};

class THttpComponent {
public:
    THttpComponent();
    // Stops a running request; waits for its worker only briefly and never
    // leaves a joinable thread behind.
    ~THttpComponent();
    THttpComponent(const THttpComponent&) = delete;
    THttpComponent& operator=(const THttpComponent&) = delete;

    // "GET" or "POST"; refused (EHttpError) while a request runs.
    void SetRequestMethod(const std::string& Method);
    const std::string& RequestMethod() const { return Method; }

    // Seconds without any byte received after which a request is abandoned;
    // also the limit for the connection itself.
    int Timeout = 90;

    // Raised on the caller's thread during ExecuteURL.
    std::function<void(THttpComponent& Sender)> OnPacketRead;

    // The system's connected state.
    static bool IsOnline();

    // Runs the request and answers "OK" when a response with a status below
    // 400 was read completely; otherwise a text that says what went wrong
    // (the body is then empty). Throws EHttpError when no request can start.
    // With a Sink the body goes there as it arrives, not to Body(); the
    // request keeps the sink for as long as its worker runs.
    std::string ExecuteURL(const std::string& Url, std::shared_ptr<THttpBodySink> Sink = nullptr);

    // Asks a running request to stop; it then ends as a failed request.
    void AbortRequest();

    // During OnPacketRead: body bytes received so far (as they arrive, before
    // any content decoding) and the expected length, never below 1.
    uint64_t BytesReceived() const;
    uint64_t ExpectedLength() const;

    // After ExecuteURL: the body (decoded), the status code, and whether the
    // body came over https on every hop.
    const std::string& Body() const { return ResponseBody; }
    std::string TakeBody();
    long ResponseCode() const { return Code; }
    // The server's whole response was read without a network error, an
    // error status (400 and above) too.
    bool ServerAnswered() const { return Answered; }
    bool SecureTransfer() const { return Secure; }

    // How long the destructor waits for a running worker before leaving it
    // to end by itself.
    static constexpr int ReleaseWaitMs = 2000;

    struct TRequest;

private:
    std::string Method = "GET";
    std::string ResponseBody;
    long Code = 0;
    bool Secure = false;
    bool Answered = false;
    std::shared_ptr<TRequest> Current;
    std::thread Worker;
    // Cleared by the destructor; ExecuteURL holds a copy so that it can tell,
    // after an event handler released the component, that it must not touch it.
    std::shared_ptr<bool> Alive;
};
