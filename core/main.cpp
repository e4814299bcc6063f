#include "MainForm.h"
#include "TestAutopilot.h"

#include "AnsiText.h"
#include "ZivodUSB.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    TMainForm Form;
    if (!Form.CreateError.empty()) {
        const QString Reason = QStringLiteral("Quillon could not start: ") + Ansi::ToQString(Form.CreateError);
        std::fprintf(stderr, "%s\n", Reason.toLocal8Bit().constData());
        // Without a screen nobody could answer the box.
        const QString Platform = QGuiApplication::platformName();
        if (Platform != QLatin1String("offscreen") && Platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QStringLiteral("Quillon"), Reason);
        return 1;
    }
    Form.setWindowIcon(QIcon(QStringLiteral(":/Quillon.png")));

    std::vector<std::string> Arguments;
    const QStringList Args = QCoreApplication::arguments();
    for (qsizetype I = 1; I < Args.size(); ++I)
        Arguments.push_back(Ansi::FromQString(Args[I]));
    const std::string Program =
        Ansi::FromHostPath(std::filesystem::u8path(QCoreApplication::applicationFilePath().toStdString()));
    Form.EnableInstallRun(Program, Arguments);

    TTestAutopilot::FromEnvironment(&Form);
    Form.show();
    // A normal close ends the loop with 0; an abort ends the process with 1.
    const int Code = QApplication::exec();
    UnloadDriverDll();
    return Code;
}
