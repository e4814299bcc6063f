#include "MainForm.h"
#include "TestAutopilot.h"

#include "AnsiText.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    TMainForm Form;
    if (!Form.CreateError.empty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Quillon"),
                              QStringLiteral("Quillon could not start: ") + Ansi::ToQString(Form.CreateError));
        return 1;
    }
    Form.setWindowIcon(QIcon(QStringLiteral(":/Quillon.png")));
    TTestAutopilot::FromEnvironment(&Form);
    Form.show();
    return QApplication::exec();
}
