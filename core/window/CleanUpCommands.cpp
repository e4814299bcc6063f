// "ClearSourceDir:" and "CleanMainDir:", from the script or at wrap-up: the
// install folder's clean-up, which keeps the package's own files and the
// running program.
#include "MainForm.h"

#include "CleanUp.h"
#include "CoreState.h"
#include "KofUtil.h"

namespace {

TCleanUp CleanUpFor(TMainForm& Form, const std::string& ProgramFile)
{
    return TCleanUp(
        Core.InstallDir, ProgramFile.empty() ? RunningProgramFile() : ProgramFile,
        [&Form](int Level, const std::string& Text) { Form.ShowMsg(Level, Text); },
        [](double Seconds) { KofUtil::Delay(true, Seconds); });
}

}  // namespace

void TMainForm::ClearSourceDir() { CleanUpFor(*this, ProgramFile).ClearSourceDir(); }

void TMainForm::CleanMainDir() { CleanUpFor(*this, ProgramFile).CleanMainDir(); }
