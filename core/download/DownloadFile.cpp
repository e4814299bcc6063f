#include "DownloadFile.h"

TDownloadFile::TDownloadFile(const std::string& Target, bool Wanted) : File(Target), Wanted(Wanted)
{
    if (Wanted)
        File.Open(Failure);
}

void TDownloadFile::Write(const char* Data, size_t Size)
{
    if (Wanted && Failure.empty() && !File.Write(Data, Size, Failure))
        File.Discard();
}

bool TDownloadFile::Commit(std::string& Error)
{
    if (!Failure.empty()) {
        Error = Failure;
        return false;
    }
    return File.Finish(Error) && File.Commit(Error);
}
