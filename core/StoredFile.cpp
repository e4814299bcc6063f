#include "StoredFile.h"

#include "AnsiText.h"
#include "HostPaths.h"

#include <QRandomGenerator>

#include <system_error>

TStoredFile::TStoredFile(const std::string& Target)
    : TargetPath(HostPaths::ToHost(Target).value_or(std::filesystem::path())), Target(Target)
{
}

TStoredFile::~TStoredFile() { Discard(); }

void TStoredFile::Discard()
{
    if (Temp.isOpen())
        Temp.close();
    if (!Committed && !TempPath.empty()) {
        std::error_code Ec;
        std::filesystem::remove(TempPath, Ec);
    }
    TempPath.clear();
}

bool TStoredFile::Open(std::string& Error)
{
    if (TargetPath.empty()) {
        Error = "the drive of " + Target + " is not available on this computer";
        return false;
    }
    const std::filesystem::path Folder = TargetPath.parent_path();
    // A short name of our own: the target's name may already be as long as
    // the file system allows.
    for (int Try = 0; Try < 20; ++Try) {
        const QString Name = QStringLiteral(".quillon-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const std::filesystem::path Candidate = Folder / Name.toStdU16String();
        Temp.setFileName(QString::fromStdU16String(Candidate.u16string()));
        if (Temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            TempPath = Candidate;
            return true;
        }
        std::error_code Ec;
        if (!std::filesystem::exists(Candidate, Ec))
            break;
    }
    Error = "cannot create a file in " + Ansi::FromHostPath(Folder) + ": " + Ansi::FromQString(Temp.errorString());
    return false;
}

bool TStoredFile::Write(const char* Data, size_t Size, std::string& Error)
{
    while (Size > 0) {
        const qint64 Written = Temp.write(Data, static_cast<qint64>(Size));
        if (Written <= 0) {
            Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": " + Ansi::FromQString(Temp.errorString());
            return false;
        }
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
    return true;
}

bool TStoredFile::Finish(std::string& Error)
{
    Temp.close();
    if (Temp.error() != QFileDevice::NoError) {
        Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": " + Ansi::FromQString(Temp.errorString());
        return false;
    }
    return true;
}

bool TStoredFile::Commit(std::string& Error)
{
    std::error_code Ec;
    std::filesystem::rename(TempPath, TargetPath, Ec);
    if (Ec) {
        Error = "cannot replace " + Ansi::FromHostPath(TargetPath) + ": " + Ec.message();
        return false;
    }
    Committed = true;
    return true;
}

bool StoreFile(const std::string& Target, const std::string& Bytes, std::string& Error)
{
    TStoredFile File(Target);
    return File.Open(Error) && File.Write(Bytes.data(), Bytes.size(), Error) && File.Finish(Error) &&
           File.Commit(Error);
}
