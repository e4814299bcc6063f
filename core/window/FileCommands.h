#pragma once
// The script's file and folder commands "CopyFile:", "DeleteFile:", "MkDir:",
// "RmDir:" and "LoadFw:". Each resolves its paths, works through the link
// for a receiver path and on the PC itself otherwise, reports through Out and
// marks a failure in Core.InstallFailed; none of them stops the run.

#include <string>

class TTovik;
class TScriptMessages;

namespace FileCommands {

void CopyFile(const std::string& Argument, TTovik& Link, TScriptMessages& Out);
void DeleteFile(const std::string& Argument, TTovik& Link, TScriptMessages& Out);
void MkDir(const std::string& Argument, TTovik& Link, TScriptMessages& Out);
void RmDir(const std::string& Argument, TTovik& Link, TScriptMessages& Out);
void LoadFirmware(const std::string& Argument, TTovik& Link, TScriptMessages& Out);

// Outside demo mode a command that would change the receiver needs an open
// link: before the script's first "#:" line (or in a script without one) it
// fails with a level-2 text and marks the installation failed.
bool ReceiverReady(const TTovik& Link, TScriptMessages& Out);

}  // namespace FileCommands
