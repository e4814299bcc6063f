// Placeholder until the file and folder commands are in place: each one
// reports that it did nothing and marks the installation failed, so no run
// reports work it never did.
#include "MainForm.h"

#include "CoreState.h"

namespace {

void NotAvailable(TMainForm& Form, const char* Keyword, const std::string& Argument)
{
    Form.ShowMsg(2, std::string("Error: \"") + Keyword + "\" is not available in this build (" + Argument + ")");
    Core.InstallFailed = true;
}

}  // namespace

void TMainForm::ScriptCopyFile(const std::string& Argument) { NotAvailable(*this, "CopyFile:", Argument); }
void TMainForm::ScriptDeleteFile(const std::string& Argument) { NotAvailable(*this, "DeleteFile:", Argument); }
void TMainForm::ScriptMkDir(const std::string& Argument) { NotAvailable(*this, "MkDir:", Argument); }
void TMainForm::ScriptRmDir(const std::string& Argument) { NotAvailable(*this, "RmDir:", Argument); }
void TMainForm::ScriptLoadFirmware(const std::string& Argument) { NotAvailable(*this, "LoadFw:", Argument); }
