/*
 * Passes an open request to ShellHost::Open, with null texts replaced by empty ones, and lets
 * ApplyShellResult turn the result code into Msg; ShellOpenStr is the same call for std::string
 * arguments.
 */
#include "ShellOpen.h"

#include "KofUtil.h"
#include "ShellOpenHost.h"

namespace KofUtil {

void ShellOpen(const char* File, const char* Params, const char* Dir, QWidget* Wnd, std::string& Msg)
{
    const int Result = ShellHost::Open(File ? File : "", Params ? Params : "", Dir ? Dir : "", Wnd,
                                       ShellHost::Show::Normal);
    ApplyShellResult(Result, Msg);
}

void ShellOpenStr(const std::string& File, const std::string& Params, const std::string& Dir,
                  QWidget* Wnd, std::string& Msg)
{
    ShellOpen(File.c_str(), Params.c_str(), Dir.c_str(), Wnd, Msg);
}

}  // namespace KofUtil
