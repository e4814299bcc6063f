// How each styling directive reads its argument and what it logs, and how
// large the window that "Width:" sets may be.
#include "MainWindowSize.h"
#include "StyleDirectives.h"

#include <gtest/gtest.h>

using T = TStyleTarget;

TEST(StyleDirectives, ArgumentsAndStepTexts)
{
    // Where Acts is false, no directive is expected and the columns after it are not compared. Red
    // is the lowest byte of a colour: RGB(1,2,3) is 1 + 512 + 196608 = 197121. A colour that
    // cannot be read still acts, with the value 0 and its text repeated in the step, while a
    // number that cannot be read gives no directive. The cut comes before the trimming: eleven
    // blanks and "24" leave "2", and for Width 99 blanks and "800" leave "8".
    struct {
        T Target;
        std::string Statement;
        bool Acts;
        std::string Step;
        uint32_t Colour;
        int Number;
    } const Cases[] = {
        {T::Background, "Background=RGB(0,0,128)", true, "Setting main background colour to RGB(0,0,128)",
         128u * 65536u, 0},
        {T::Background, "Background=RGB(0,0,1280)", true, "Setting main background colour to RGB(0,0,1280)", 0, 0},
        {T::TitleBgd, "TitleBgd=RGB(red)", true, "Setting title background colour to RGB(red)", 0, 0},
        {T::Background, "Background=RGB(255, 0, 0)", true, "Setting main background colour to RGB(255, 0, 0)", 0, 0},
        // Twelve characters, untrimmed, whatever follows.
        {T::HelpText, "HelpText=RGB(255,255,255) and more", true, "Setting help text colour to RGB(255,255,255)",
         0xFFFFFFu, 0},
        {T::MessageBgd, "MessageBgd=RGB(1,2,3)  x", true, "Setting message background colour to RGB(1,2,3)  x",
         1u + 2u * 256u + 3u * 65536u, 0},
        {T::ProgressText, "ProgressText=RGB(", true, "Setting progress text colour to RGB(", 0, 0},
        {T::TitleFontSize, "TitleFontSize: 24", true, "Setting title font size to 24", 0, 24},
        {T::TitleFontSize, "TitleFontSize: 124", false, "", 0, 0},
        {T::HelpFontSize, "HelpFontSize: 9", true, "Setting help font size to 9", 0, 9},
        {T::ProgressFontSize, "ProgressFontSize:+9 ", true, "Setting progress font size to +9", 0, 9},
        {T::MessageFontSize, "MessageFontSize: 12", true, "Setting final text font size to 12", 0, 12},
        // Only the first 12 characters after the keyword count.
        {T::TitleFontSize, "TitleFontSize:" + std::string(11, ' ') + "24", true, "Setting title font size to 2", 0, 2},
        {T::MessageFontSize, "MessageFontSize: +", false, "", 0, 0},
        {T::MessageFontSize, "MessageFontSize: 1-", false, "", 0, 0},
        {T::HelpFontSize, "HelpFontSize: 1 2", false, "", 0, 0},
        {T::HelpFontSize, "HelpFontSize:", false, "", 0, 0},
        {T::HelpFontSize, "HelpFontSize: big", false, "", 0, 0},
        {T::Width, "Width: 800", true, "Setting window width to 800 pixels", 0, 800},
        {T::Width, "Width: 12000", false, "", 0, 0},
        {T::Width, "Width: 8.5", false, "", 0, 0},
        {T::Width, "Width:" + std::string(99, ' ') + "800", true, "Setting window width to 8 pixels", 0, 8},
        {T::Title, "Title:  My Plug-ins ", true, "Title set to \"My Plug-ins\"", 0, 0},
        {T::Title, "Title:", true, "Title set to \"\"", 0, 0},
        {T::TitleText, "Title: x", false, "", 0, 0},
    };
    for (const auto& C : Cases) {
        const auto D = ReadStyleDirective(C.Target, C.Statement);
        // Fatal, because the checks below reach into D and must not run on an empty result.
        ASSERT_EQ(D.has_value(), C.Acts) << C.Statement;
        if (!D)
            continue;
        EXPECT_EQ(D->Target, C.Target) << C.Statement;
        EXPECT_EQ(D->StepText, C.Step) << C.Statement;
        EXPECT_EQ(D->Colour, C.Colour) << C.Statement;
        EXPECT_EQ(D->Number, C.Number) << C.Statement;
    }
    // The table has no column for the title's own text, so it is checked here: trimmed at both
    // ends, with the blank inside kept.
    EXPECT_EQ(ReadStyleDirective(T::Title, "Title:  My Plug-ins ")->Title, "My Plug-ins");
}

TEST(StyleDirectives, TableLooksUpEveryTarget)
{
    ASSERT_EQ(StyleKeywords().size(), 15u);
    for (const auto& K : StyleKeywords()) {
        // Compares addresses, so the lookup has to return the table's own entry and not a copy.
        // Two entries with the same target would fail too, since a lookup can return only one of
        // them.
        EXPECT_EQ(&StyleKeyword(K.Target), &K);
        const std::string Keyword = K.Keyword;
        // The size test comes first because size() - 5 is unsigned and would wrap round for a
        // shorter keyword, making compare throw.
        const bool Colour = Keyword.size() > 5 && Keyword.compare(Keyword.size() - 5, 5, "=RGB(") == 0;
        // Holds in both directions: a colour keyword ends in "=RGB(", and a keyword of another
        // form does not. The argument of a colour thus starts after the bracket.
        EXPECT_EQ(Colour, K.Form == TStyleForm::Colour) << Keyword;
    }
}

// The main window's size between the smallest one that shows every control
// and the screen's work area; its left edge keeps it within the work area.
TEST(MainWindowSize, BoundedToTheSmallestSizeAndTheWorkArea)
{
    const TWindowBounds Work{0, 0, 1280, 1024};
    // Width and height are bounded separately, at least 500 x 400 and at most the work area. For
    // 300 x 399 both are raised; a size equal to either limit stays as it is.
    struct {
        int Width, Height, BoundedWidth, BoundedHeight;
    } const Sizes[] = {
        {700, 465, 700, 465}, {0, 0, 500, 400},       {-50, -50, 500, 400},       {300, 399, 500, 400},
        {500, 400, 500, 400}, {9999, 9999, 1280, 1024}, {1280, 1024, 1280, 1024},
    };
    for (const auto& S : Sizes) {
        EXPECT_EQ(BoundedMainWindowWidth(S.Width, Work), S.BoundedWidth) << S.Width;
        EXPECT_EQ(BoundedMainWindowHeight(S.Height, Work), S.BoundedHeight) << S.Height;
    }
    // A work area smaller than the smallest window: the work area wins.
    EXPECT_EQ(BoundedMainWindowWidth(700, {0, 0, 480, 360}), 480);
    // The lower limit of 400 lies above the upper one of 360 here, a pair that std::clamp does not
    // allow. The upper limit has to be the one that decides.
    EXPECT_EQ(BoundedMainWindowHeight(465, {0, 0, 480, 360}), 360);

    // The right edge lies at 100 + 1180 = 1280, not at 1180, so the left edge of the area has to
    // be part of the sum.
    const TWindowBounds Panel{100, 30, 1180, 994};  // a panel on the left and on top
    struct {
        // A window at 900 that is 700 wide would end at 1600, so it moves to 1280 - 700 = 580.
        // Places left of the panel's edge, 50 and -400, move to 100. A window as wide as the area
        // has only 100 left to it.
        int Left, Width, Expected;
    } const Lefts[] = {{300, 700, 300}, {900, 700, 580}, {50, 700, 100}, {300, 1180, 100}, {-400, 500, 100}};
    for (const auto& L : Lefts)
        EXPECT_EQ(LeftWithinWorkArea(L.Left, L.Width, Panel), L.Expected) << L.Left << " " << L.Width;
}
