#pragma once
// Path arguments of the script: bare names of package files, PC paths with a
// drive letter and receiver paths ("#:..."). Every rule judges the path in
// the script's own form; the host's file names come only when a file
// operation runs (HostPaths).

#include <functional>
#include <string>

// The path a command acts on. A bare name goes into the install folder (its
// "Destination" subfolder for a destination, "Source" for a source, when that
// folder exists) and stays a PC path; any other destination without a drive
// letter becomes a receiver path.
std::string ExpandScriptPath(const std::string& Path, bool IsDestination);

// A resolved path that lies on the receiver.
bool IsReceiverPath(const std::string& Path);

// The folder exists: a receiver path asks ReceiverDirectoryExists (the link's
// DirectoryExists), any other is looked for on the PC.
bool DirectoryExistsAnywhere(const std::string& Path,
                             const std::function<bool(const std::string&)>& ReceiverDirectoryExists);

// The separator the install folder is written with ("\" for a drive path).
char InstallDirSeparator();
