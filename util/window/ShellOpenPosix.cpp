#include "ShellOpenHost.h"

#include "AnsiText.h"
#include "TextRoutines.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ShellHost {

std::vector<std::string> SplitParams(const std::string& Params)
{
    std::vector<std::string> Args;
    std::string Current;
    bool InQuotes = false, HaveArg = false;
    for (char C : Params) {
        if (C == '"') {
            InQuotes = !InQuotes;
            HaveArg = true;
        } else if ((C == ' ' || C == '\t') && !InQuotes) {
            if (HaveArg)
                Args.push_back(Current);
            Current.clear();
            HaveArg = false;
        } else {
            Current.push_back(C);
            HaveArg = true;
        }
    }
    if (HaveArg)
        Args.push_back(Current);
    return Args;
}

namespace {

bool LooksLikeLink(const std::string& File)
{
    return File.find("://") != std::string::npos || File.rfind("mailto:", 0) == 0;
}

// A name the shell would start as a program, not open as a document.
bool IsProgramName(const std::string& File)
{
    const std::string Lower = Text::LowerCase(File);
    return Text::EndsWith(Lower, ".exe") || Text::EndsWith(Lower, ".com") || Text::EndsWith(Lower, ".bat");
}

int OpenWithDesktop(const QUrl& Url)
{
    if (!qobject_cast<QGuiApplication*>(QGuiApplication::instance()))
        return 31;
    return QDesktopServices::openUrl(Url) ? 42 : 31;
}

}  // namespace

int Open(const std::string& File, const std::string& Params, const std::string& Dir, QWidget*,
         Show)
{
    if (File.empty())
        return 2;
    if (LooksLikeLink(File))
        return OpenWithDesktop(QUrl(Ansi::ToQString(File)));

    namespace fs = std::filesystem;
    const fs::path Path = Ansi::ToHostPath(File);
    std::error_code Ec;
    if (!fs::exists(Path, Ec)) {
        const fs::path Parent = Path.parent_path();
        if (!Parent.empty() && !fs::is_directory(Parent, Ec))
            return 3;
        return 2;
    }
    if (fs::is_directory(Path, Ec))
        return OpenWithDesktop(QUrl::fromLocalFile(QString::fromStdString(Path.u8string())));

    const std::string Native = Path.u8string();
    if (::access(Native.c_str(), X_OK) != 0) {
        // A Windows program this host cannot run: the desktop would open it
        // as a document, without its parameters.
        if (IsProgramName(File))
            return 11;
        return OpenWithDesktop(QUrl::fromLocalFile(QString::fromUtf8(Native.c_str())));
    }

    QStringList Args;
    for (const std::string& A : SplitParams(Params))
        Args << Ansi::ToQString(A);
    const QString WorkDir = Dir.empty() ? QString() : Ansi::ToQString(Dir);
    QProcess Process;
    Process.setProgram(QString::fromUtf8(Native.c_str()));
    Process.setArguments(Args);
    if (!WorkDir.isEmpty())
        Process.setWorkingDirectory(WorkDir);
    if (Process.startDetached())
        return 42;
    return 11;
}

}  // namespace ShellHost
