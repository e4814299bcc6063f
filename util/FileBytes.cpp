#include "FileBytes.h"

#include "AnsiText.h"

#include <QFile>

std::optional<std::string> ReadFileBytes(const std::string& Name)
{
    const std::string Utf8 = Ansi::ToHostPath(Name).u8string();
    QFile File(QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())));
    // QFile refuses to open a folder.
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError)
        return std::nullopt;
    return Bytes.toStdString();
}

std::vector<std::string> SplitLines(const std::string& Bytes)
{
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Bytes.size()) {
        auto End = Bytes.find_first_of("\r\n", Start);
        if (End == std::string::npos)
            End = Bytes.size();
        Lines.push_back(Bytes.substr(Start, End - Start));
        Start = End + (Bytes.compare(End, 2, "\r\n") == 0 ? 2 : 1);
    }
    return Lines;
}
