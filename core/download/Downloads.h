#pragma once
// "LoadFiles:" and "InternetConnectionConditional:": a download of one URL
// with up to three attempts, stored in the install folder or its "Source"
// folder and unzipped flat when it is a zip archive, and the request that
// tells whether the internet answers.

#include "HttpComponent.h"
#include "ZipArchive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDownloadFile;
class TDownloadHost;

class TDownloads {
public:
    // Makes the HTTP and zip components, the HTTP one with its packet event
    // hooked to DoPacketRead.
    explicit TDownloads(TDownloadHost& Host);
    ~TDownloads();

    // "LoadFiles:" (Argument: the text after the keyword, trimmed). False when
    // every attempt failed; the installation is then marked failed.
    bool DownloadWithRetry(const std::string& Argument);
    // One attempt.
    bool DownloadAndUnzip(const std::string& Argument);

    // "InternetConnectionConditional:" (Url: the trimmed argument).
    bool InternetConnectionConditional(const std::string& Url);

    // Wrap-up and abort: stops a running request and releases the HTTP
    // component, once; later requests fail without touching it.
    void ReleaseHttpComponent();

    // The HTTP component's packet event.
    void DoPacketRead(THttpComponent& Sender);
    // The same for given counts.
    void ShowDownloadProgress(uint64_t Received, uint64_t Expected);

    // Received * 100 / Expected, rounded half to even, exact for every length
    // (held at INT64_MAX beyond it).
    static int64_t DownloadPercent(uint64_t Received, uint64_t Expected);

    THttpComponent* HttpComponent() const { return Http.get(); }
    TZipComponent& ZipComponent() { return Zip; }

    // The percentage shown last and when (milliseconds of Tick()).
    int64_t LastDownloadPercent = 0;
    int64_t LastDownloadTick = 0;
    // The system's millisecond tick counter; tests may replace it.
    std::function<int64_t()> Tick;

private:
    std::string ExecuteRequest(std::string Url, std::shared_ptr<THttpBodySink> Sink = nullptr);
    bool Attempt(const std::string& Folder, std::string Url);
    bool Store(const std::string& Folder, const std::string& FileName, TDownloadFile& File, bool Secure);
    bool Unzip(const std::string& Folder, const std::string& FileName, bool Secure);
    // The level-2 text when Name must not be written into Folder, else "".
    std::string RefusedTarget(const std::string& Folder, const std::string& Name, bool Secure) const;

    TDownloadHost& Host;
    std::unique_ptr<THttpComponent> Http;
    TZipComponent Zip;
};
