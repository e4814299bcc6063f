#pragma once
// The script's window styling directives apart from the window: which
// keyword sets what, how its argument is read and what it logs. The
// interpreter reads them here; the window sets its elements.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TStyleTarget {
    Background,
    TitleText,
    TitleBgd,
    TitleFontSize,
    ProgressText,
    ProgressBgd,
    ProgressFontSize,
    HelpText,
    HelpBgd,
    HelpFontSize,
    MessageText,
    MessageBgd,
    MessageFontSize,
    Width,
    Title,
};

enum class TStyleForm { Colour, FontSize, Width, Title };

struct TStyleKeyword {
    TStyleTarget Target;
    TStyleForm Form;
    const char* Keyword;   // as it stands at the start of the statement
    const char* StepText;  // what the level-3 step text begins with
};

// Every styling keyword, in the order of the directive table.
const std::vector<TStyleKeyword>& StyleKeywords();
const TStyleKeyword& StyleKeyword(TStyleTarget Target);

struct TStyleDirective {
    TStyleTarget Target = TStyleTarget::Background;
    std::string StepText;  // level 3, logged before the directive acts
    uint32_t Colour = 0;   // colour directives: R + G*256 + B*65536, black when malformed
    int Number = 0;        // font size in points, width in pixels
    std::string Title;
};

// Statement begins with Target's keyword. Nothing when it does not, and for
// a font size (width) that is no whole number of at most 2 (4) characters:
// such a directive does nothing and logs nothing. A malformed colour still
// acts, as black. A size or width below 1 passes, as written; the window
// decides what it can show.
std::optional<TStyleDirective> ReadStyleDirective(TStyleTarget Target, const std::string& Statement);

// The 12 characters after the keyword, untrimmed (fewer at the end).
std::string ColourArgument(const std::string& Statement, const std::string& Keyword);
