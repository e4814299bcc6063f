#pragma once
// Local clean-up of the install folder: "ClearSourceDir:" empties and removes
// its "Source" subfolder, "CleanMainDir:" deletes every file of the folder
// that is not one of the package's own. Neither enters or deletes a
// subfolder, deletes anything outside the install folder, or fails the
// installation: problems only go to the log.

#include "CoreCallbacks.h"
#include "ExecutableHost.h"

#include <array>
#include <string>

class TCleanUp {
public:
    // InstallDir (8-bit) may come with or without its trailing separator.
    // ProgramFile is the running program's file (a path or a name), kept
    // whatever it is called. ProgramSuffix is how the host ends program
    // names; where it is empty, the package's programs are also kept under
    // their names without ".exe". Delay waits while handling window messages.
    TCleanUp(const std::string& InstallDir, const std::string& ProgramFile, TShowMsgFn ShowMsg, TDelayFn Delay,
             const std::string& ProgramSuffix = ExecutableHost::ProgramSuffix());

    void ClearSourceDir();
    void CleanMainDir();
    // Name: a file name without folder.
    bool IsProtectedFile(const std::string& Name) const;
    void InitProtectedFiles();

    // With its trailing separator.
    const std::string& InstallDir() const { return Dir; }

    // The names CleanMainDir keeps; empty slots match nothing.
    std::array<std::string, 20> ProtectedFiles;

    static constexpr int MaxDeletions = 200;

private:
    std::string Dir;
    std::string ProgramName;
    std::string ProgramSuffix;
    TShowMsgFn ShowMsg;
    TDelayFn Delay;
};

// The running program's file, as TCleanUp wants it.
std::string RunningProgramFile();
