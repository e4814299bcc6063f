#include "StyleDirectives.h"

#include "KofUtil.h"
#include "NumericArgument.h"
#include "ScriptKeywords.h"
#include "TextRoutines.h"

const std::vector<TStyleKeyword>& StyleKeywords()
{
    using T = TStyleTarget;
    using F = TStyleForm;
    static const std::vector<TStyleKeyword> Table = {
        {T::Background, F::Colour, Keywords::Background, "Setting main background colour to RGB("},
        {T::TitleText, F::Colour, Keywords::TitleText, "Setting title text colour to RGB("},
        {T::TitleBgd, F::Colour, Keywords::TitleBgd, "Setting title background colour to RGB("},
        {T::TitleFontSize, F::FontSize, Keywords::TitleFontSize, "Setting title font size to "},
        {T::ProgressText, F::Colour, Keywords::ProgressText, "Setting progress text colour to RGB("},
        {T::ProgressBgd, F::Colour, Keywords::ProgressBgd, "Setting progress background colour to RGB("},
        {T::ProgressFontSize, F::FontSize, Keywords::ProgressFontSize, "Setting progress font size to "},
        {T::HelpText, F::Colour, Keywords::HelpText, "Setting help text colour to RGB("},
        {T::HelpBgd, F::Colour, Keywords::HelpBgd, "Setting help background colour to RGB("},
        {T::HelpFontSize, F::FontSize, Keywords::HelpFontSize, "Setting help font size to "},
        {T::MessageText, F::Colour, Keywords::MessageText, "Setting message text colour to RGB("},
        {T::MessageBgd, F::Colour, Keywords::MessageBgd, "Setting message background colour to RGB("},
        {T::MessageFontSize, F::FontSize, Keywords::MessageFontSize, "Setting final text font size to "},
        {T::Width, F::Width, Keywords::Width, "Setting window width to "},
        {T::Title, F::Title, Keywords::Title, "Title set to \""},
    };
    return Table;
}

const TStyleKeyword& StyleKeyword(TStyleTarget Target)
{
    return StyleKeywords()[static_cast<size_t>(Target)];
}

std::string ColourArgument(const std::string& Statement, const std::string& Keyword)
{
    return Text::Copy(Statement, static_cast<int>(Keyword.size()) + 1, 12);
}

std::optional<TStyleDirective> ReadStyleDirective(TStyleTarget Target, const std::string& Statement)
{
    const TStyleKeyword& K = StyleKeyword(Target);
    if (!Text::StartsWith(Statement, K.Keyword))
        return std::nullopt;
    const int After = static_cast<int>(std::string(K.Keyword).size()) + 1;
    TStyleDirective D;
    D.Target = Target;
    switch (K.Form) {
    case TStyleForm::Colour: {
        const std::string Argument = ColourArgument(Statement, K.Keyword);
        D.StepText = K.StepText + Argument;
        D.Colour = KofUtil::ParseRGB(Argument);
        return D;
    }
    case TStyleForm::FontSize:
    case TStyleForm::Width: {
        const bool Font = K.Form == TStyleForm::FontSize;
        const std::string Argument = Text::Trim(Text::Copy(Statement, After, Font ? 12 : 100));
        const auto Number = NumericArgument(Argument, Font ? 2 : 4);
        if (!Number)
            return std::nullopt;
        D.Number = *Number;
        D.StepText = K.StepText + Argument + (Font ? "" : " pixels");
        return D;
    }
    case TStyleForm::Title:
        D.Title = Text::Trim(Text::CopyFrom(Statement, After));
        D.StepText = K.StepText + D.Title + "\"";
        return D;
    }
    return std::nullopt;
}
