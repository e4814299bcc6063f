/*
 * Supplies the helper that strips a keyword's colon and the two keyword lists that the reader sums
 * over.
 */
#include "ScriptKeywords.h"

#include <cstring>

namespace Keywords {

std::string Stem(const char* Keyword)
{
    // The last character is looked at only when N > 0, so an empty keyword comes back empty.
    const size_t N = std::strlen(Keyword);
    return N > 0 && Keyword[N - 1] == ':' ? std::string(Keyword, N - 1) : std::string(Keyword);
}

}  // namespace Keywords

using namespace Keywords;

const char* const FirstKeywordGroup[32] = {
    AllowExtraCfg, Background,   Exit,           TitleText,       TitleFontSize,   ExtraCfgHelp,
    InternetConnectionConditional, ProgressText, ProgressBgd,    ProgressFontSize, HelpFontSize,
    Width,         HelpText,     HelpBgd,        MessageText,     MessageBgd,      MessageFontSize,
    SaveLogTo,     Title,        MsgTime,        UseDemoMode,     UseTestMode,     TitleBgd,
    ClearSourceDir, CleanMainDir, CopyFile,      DeleteFile,      MkDir,           RmDir,
    FileConditional, DirConditional, UserConditional};

// "Help:" must stay out of the first group: "ExtraCfgHelp:" contains it at column 9 and would sum
// to 10 instead of 1.
const char* const SecondKeywordGroup[14] = {
    Help,       Else,       EndCondition, ShowMessage,     LoadFw,      ResetZivod,  SelectFinalCleanUp,
    SuccessMsg, SuccessTxtFile, FailMsg,  ErrorTxtFile,    DisplayProgress, LoadFiles, ShowErrorMessage};
