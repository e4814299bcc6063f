#pragma once
// The folders and the main script of a run, from the program's own file and
// the command line.

#include <string>
#include <vector>

// The program's folder with its trailing separator: characters are removed
// from the end of the program's path until a "/" or "\" ends it (a path of
// three characters or fewer stays as it is).
std::string ProgramFolder(const std::string& ProgramFile);

// The install folder: the program's folder, or the text of a "/TestDir="
// argument from its 10th character on (at most 100 characters, unchanged);
// the second argument wins over the first.
std::string InstallFolderFor(const std::string& ProgramDir, const std::vector<std::string>& Arguments);

// The first argument when it names an existing file (a relative name is
// looked for in the install folder), otherwise "Installer.cfg".
std::string MainScriptFor(const std::vector<std::string>& Arguments, const std::string& InstallDir);
