#include "MainForm.h"
#include "TestAutopilot.h"

#include "AnsiText.h"
#include "ApplicationError.h"
#include "ErrorMessageBox.h"
#include "HostPaths.h"
#include "StopSignals.h"
#include "ZivodUSB.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// The window could not be made: the reason on stderr and in a box, exit code 1.
int StartFailed(const std::string& Why)
{
    const QString Reason = QStringLiteral("Quillon could not start: ") + Ansi::ToQString(Why);
    std::fprintf(stderr, "%s\n", Reason.toLocal8Bit().constData());
    // Without a screen nobody could answer the box.
    const QString Platform = QGuiApplication::platformName();
    if (Platform != QLatin1String("offscreen") && Platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Quillon"), Reason);
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppError::SetHandler(AppError::ShowMessageBox);
    // Every step of the window's creation may fail, not only the guarded
    // receiver-window steps that leave CreateError.
    std::unique_ptr<TMainForm> Form;
    try {
        Form = std::make_unique<TMainForm>();
    } catch (const std::exception& E) {
        return StartFailed(E.what());
    } catch (...) {
        return StartFailed("unknown error");
    }
    if (!Form->CreateError.empty())
        return StartFailed(Form->CreateError);
    Form->setWindowIcon(QIcon(QStringLiteral(":/Quillon.png")));

    // Arguments name folders and files: every character is kept.
    std::vector<std::string> Arguments;
    const QStringList Args = QCoreApplication::arguments();
    for (qsizetype I = 1; I < Args.size(); ++I)
        Arguments.push_back(Ansi::FromHostText(Args[I]));
    Form->EnableInstallRun(HostPaths::RunningProgramFile(), Arguments);

    TTestAutopilot::FromEnvironment(Form.get());
    TMainForm* Window = Form.get();
    StopSignals::Install([Window](const std::string& Signal) { Window->EndOnSignal(Signal); });
    Form->show();
    // A normal close ends the loop with 0; an abort ends the process with 1.
    const int Code = QApplication::exec();
    UnloadDriverDll();
    return Code;
}
