// The script reader with the compiler and the interpreter, in the order of an
// installation run: the main script read (its early part run at the first
// line with "#:"), the compile and the statements, against a recording host.
// A script that never ends shows as libFuzzer's time-out.

#include "CoreState.h"
#include "FuzzInput.h"
#include "ScriptCompiler.h"
#include "ScriptEngine.h"
#include "ScriptReader.h"
#include "ScriptRecorder.h"

namespace {

// The recording stays small however long a script runs.
class TFuzzHost : public TRecordingHost {
public:
    void HandleMessages() override
    {
        TRecordingHost::HandleMessages();
        if (Calls.size() > 4096) {
            Calls.clear();
            Messages.clear();
        }
    }
};

// Questions and receiver tests answer by the bits of the script's hash, so
// that both ways of a condition are taken across the inputs.
void SetAnswers(TFuzzHost& Host, const uint8_t* Data, size_t Size)
{
    uint64_t Hash = 14695981039346656037u;
    for (size_t I = 0; I < Size; ++I)
        Hash = (Hash ^ Data[I]) * 1099511628211u;
    for (int Bit = 0; Bit < 64; ++Bit)
        Host.Answers.push_back((Hash >> Bit & 1) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const TFuzzFolder Folder;
    const std::string Script = Folder.Write("Installer.cfg", Data, Size);

    ResetCoreState();
    TFuzzHost Host;
    SetAnswers(Host, Data, Size);
    const auto RunEarlyPart = [&Host] {
        Core.EarlyPartRunning = true;
        TScriptEngine(Host).DoActions();
        Core.EarlyPartRunning = false;
    };

    // The steps of TMainForm::DoInstall, without the window's.
    Core.FirstLoad = true;
    const bool ReadOk = ReadConfigFile(Script, Host, RunEarlyPart);
    if (Core.EarlyPartDone && Core.InstallFailed)
        return 0;
    Core.InstallFailed = !ReadOk;
    if (!Core.EarlyPartDone) {
        if (CompileConditionals(Host))
            RunEarlyPart();
        else
            Core.InstallFailed = true;
        if (Core.InstallFailed)
            return 0;
        Core.StatementCount = 0;
        Core.EarlyPartDone = true;
    }
    Core.FirstLoad = false;
    // An extra script is another file of the package; here it is the same.
    if (!Core.InstallFailed && Core.AllowExtraCfg)
        Core.InstallFailed = !ReadConfigFile(Script, Host, RunEarlyPart);
    if (!Core.InstallFailed)
        Core.InstallFailed = !CompileConditionals(Host);
    if (Core.InstallFailed)
        return 0;
    TScriptEngine(Host).DoActions();
    return 0;
}
