/*
 * Chooses between box and stderr by the type of the application object: the cast gives null for a
 * plain QCoreApplication and also when no application object exists.
 */
#include "ErrorMessageBox.h"

#include "AnsiText.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace AppError {

void ShowMessageBox(const std::string& Text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Quillon"), Ansi::ToQString(Text));
        return;
    }
    std::fprintf(stderr, "%s\n", Text.c_str());
}

}  // namespace AppError
