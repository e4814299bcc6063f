#pragma once
// The keyword table of the script language: each keyword's text stands here
// once. The reader checks every line against its two groups, the compiler
// finds its blocks by them, and the interpreter and the styling directives
// carry them out. Keywords are matched exactly, letter case included.

#include <string>

namespace Keywords {

// The statements, by first letter as the interpreter tests them.
inline constexpr char AllowExtraCfg[] = "AllowExtraCfg";
inline constexpr char Background[] = "Background=RGB(";
inline constexpr char CleanMainDir[] = "CleanMainDir:";
inline constexpr char ClearSourceDir[] = "ClearSourceDir:";
inline constexpr char CopyFile[] = "CopyFile:";
inline constexpr char DeleteFile[] = "DeleteFile:";
inline constexpr char DirConditional[] = "DirConditional:";
inline constexpr char DisplayProgress[] = "DisplayProgress:";
inline constexpr char ErrorTxtFile[] = "ErrorTxtFile:";
inline constexpr char ExtraCfgHelp[] = "ExtraCfgHelp:";
inline constexpr char Exit[] = "Exit:";
inline constexpr char FileConditional[] = "FileConditional:";
inline constexpr char FailMsg[] = "FailMsg:";
inline constexpr char GoTo[] = "GoTo:";
inline constexpr char HelpFontSize[] = "HelpFontSize:";
inline constexpr char HelpBgd[] = "HelpBgd=RGB(";
inline constexpr char HelpText[] = "HelpText=RGB(";
inline constexpr char InternetConnectionConditional[] = "InternetConnectionConditional:";
inline constexpr char LoadFw[] = "LoadFw:";
inline constexpr char LoadFiles[] = "LoadFiles:";
inline constexpr char MkDir[] = "MkDir:";
inline constexpr char MsgTime[] = "MsgTime:";
inline constexpr char MessageText[] = "MessageText=RGB(";
inline constexpr char MessageBgd[] = "MessageBgd=RGB(";
inline constexpr char MessageFontSize[] = "MessageFontSize:";
inline constexpr char ProgressBgd[] = "ProgressBgd=RGB(";
inline constexpr char ProgressFontSize[] = "ProgressFontSize:";
inline constexpr char ProgressText[] = "ProgressText=RGB(";
inline constexpr char ResetZivod[] = "ResetZivod:";
inline constexpr char RmDir[] = "RmDir:";
inline constexpr char SaveLogTo[] = "SaveLog to:";
inline constexpr char SelectFinalCleanUp[] = "SelectFinalCleanUp:";
inline constexpr char ShowErrorMessage[] = "ShowErrorMessage:";
inline constexpr char ShowMessage[] = "ShowMessage:";
inline constexpr char SuccessMsg[] = "SuccessMsg:";
inline constexpr char SuccessTxtFile[] = "SuccessTxtFile:";
inline constexpr char Title[] = "Title:";
inline constexpr char TitleText[] = "TitleText=RGB(";
inline constexpr char TitleFontSize[] = "TitleFontSize:";
inline constexpr char TitleBgd[] = "TitleBgd=RGB(";
inline constexpr char UseDemoMode[] = "UseDemoMode";
inline constexpr char UseTestMode[] = "UseTestMode";
inline constexpr char UserConditional[] = "UserConditional:";
inline constexpr char Width[] = "Width:";

// The compiler's block keywords; "GoTo:" above is the jump it writes.
inline constexpr char Help[] = "Help:";
inline constexpr char Else[] = "Else:";
inline constexpr char EndCondition[] = "EndCondition:";

// A keyword without its closing ":" ("Else" of "Else:"), as some of the
// compiler's block markers match a line.
std::string Stem(const char* Keyword);

}  // namespace Keywords

// The reader's two keyword groups, in the order its check sums them.
extern const char* const FirstKeywordGroup[32];
extern const char* const SecondKeywordGroup[14];
