#pragma once
// The file a download streams into while its body arrives: the temporary file
// that replaces the target only when the attempt succeeds, so a download of
// any size takes no more memory than one piece of its body. A file that
// cannot be opened or written keeps its first failure and drops the rest of
// the body; the request runs to its end and reports as it would have, and the
// store step then reports the failure.

#include "HttpComponent.h"
#include "StoredFile.h"

#include <string>

class TDownloadFile : public THttpBodySink {
public:
    // Opens the temporary file beside Target (a PC path as the script gives
    // it). Without Wanted the body has no file and is dropped as it comes.
    TDownloadFile(const std::string& Target, bool Wanted);

    // On the request's worker thread.
    void Write(const char* Data, size_t Size) override;

    // Once the request is over: the complete file replaces the target. False
    // with Error when it could not be opened, written or placed.
    bool Commit(std::string& Error);

private:
    TStoredFile File;
    bool Wanted;
    std::string Failure;
};
