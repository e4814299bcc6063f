#include "StyleDirectives.h"

#include "KofUtil.h"
#include "NumericArgument.h"
#include "TextRoutines.h"

const std::vector<TStyleKeyword>& StyleKeywords()
{
    using T = TStyleTarget;
    using F = TStyleForm;
    static const std::vector<TStyleKeyword> Table = {
        {T::Background, F::Colour, "Background=RGB(", "Setting main background colour to RGB("},
        {T::TitleText, F::Colour, "TitleText=RGB(", "Setting title text colour to RGB("},
        {T::TitleBgd, F::Colour, "TitleBgd=RGB(", "Setting title background colour to RGB("},
        {T::TitleFontSize, F::FontSize, "TitleFontSize:", "Setting title font size to "},
        {T::ProgressText, F::Colour, "ProgressText=RGB(", "Setting progress text colour to RGB("},
        {T::ProgressBgd, F::Colour, "ProgressBgd=RGB(", "Setting progress background colour to RGB("},
        {T::ProgressFontSize, F::FontSize, "ProgressFontSize:", "Setting progress font size to "},
        {T::HelpText, F::Colour, "HelpText=RGB(", "Setting help text colour to RGB("},
        {T::HelpBgd, F::Colour, "HelpBgd=RGB(", "Setting help background colour to RGB("},
        {T::HelpFontSize, F::FontSize, "HelpFontSize:", "Setting help font size to "},
        {T::MessageText, F::Colour, "MessageText=RGB(", "Setting message text colour to RGB("},
        {T::MessageBgd, F::Colour, "MessageBgd=RGB(", "Setting message background colour to RGB("},
        {T::MessageFontSize, F::FontSize, "MessageFontSize:", "Setting final text font size to "},
        {T::Width, F::Width, "Width:", "Setting window width to "},
        {T::Title, F::Title, "Title:", "Title set to \""},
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
