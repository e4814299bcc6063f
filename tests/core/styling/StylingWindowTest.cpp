// The styling directives on a real main window: the script's statements run
// through the engine, and each element they name takes its colour, font size
// or the window's width; every other element keeps what it had.
#include "CoreState.h"
#include "MainForm.h"
#include "RichEditWithLinks.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "WindowGeometry.h"
#include "ui_MainForm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>

namespace {

using TColours = std::map<std::string, QColor>;
using TSizes = std::map<std::string, int>;

// Fills the script from slot 1, leaves slot 0 alone, and sets the count the engine goes by. A
// later call starts at slot 1 again: after three statements and then two, slot 3 still holds the
// old text, but StatementCount is 2.
void RunStatements(TMainForm& Form, const std::vector<std::string>& Statements)
{
    for (size_t I = 0; I < Statements.size(); ++I)
        Core.Statements[I + 1] = {Statements[I], 0};
    Core.StatementCount = static_cast<int>(Statements.size());
    Form.DoActions();
}

// The names are the keys the data rows use. Both tests walk over these names and look each one up
// in the row, so a row has to spell a key exactly as it stands here. The widgets still belong to
// the form, so the map is of use while the form lives.
std::map<std::string, QWidget*> Elements(TMainForm& Form)
{
    Ui::TMainForm& C = *Form.Controls();
    return {{"window", &Form},           {"Title", C.Title},
            {"DemoLabel", C.DemoLabel},  {"StartLabel", C.StartLabel},
            {"ProgressPanel", C.ProgressPanel}, {"ProgressLabel1", Form.ProgressLabel1},
            {"HelpPanel", C.HelpPanel},  {"HelpLabel", Form.HelpLabel},
            {"Memo", Form.Memo},         {"memoPanel", C.memoPanel}};
}

// Scroll areas paint with the palette's Base and Text roles, plain widgets with Window and
// WindowText, so the colour has to be read from the right pair.
bool IsTextView(const QWidget* W) { return qobject_cast<const QAbstractScrollArea*>(W) != nullptr; }

// "<name> colour" is the background, "<name> text" the font colour; a label
// or panel shows its background only when it fills it.
TColours ColoursOf(TMainForm& Form)
{
    TColours Out;
    for (const auto& [Name, W] : Elements(Form)) {
        const bool View = IsTextView(W);
        // A top-level window paints its background without autoFillBackground, so the form counts
        // as filled in any case.
        const bool Fills = View || W->autoFillBackground() || W == &Form;
        // An invalid QColor stands for "paints no background". It is unequal to black, so a label
        // that starts to fill itself with black still shows up as changed.
        Out[Name + " colour"] = Fills ? W->palette().color(View ? QPalette::Base : QPalette::Window) : QColor();
        Out[Name + " text"] = W->palette().color(View ? QPalette::Text : QPalette::WindowText);
    }
    return Out;
}

// pointSize() is -1 for a font set in pixels; such an element compares equal before and after as
// long as nothing sets its points.
TSizes SizesOf(TMainForm& Form)
{
    TSizes Out;
    for (const auto& [Name, W] : Elements(Form))
        Out[Name] = W->font().pointSize();
    return Out;
}

struct TColourRow {
    std::vector<std::string> Statements;
    // Keys as ColoursOf builds them, for example "Title text".
    TColours Changed;  // the rest stays as it was
};

struct TFontRow {
    std::string Statement;
    std::vector<std::string> Changed;  // the rest keeps its size
    // Not read when Changed is empty; those rows put 0 here.
    int Points;
};

}  // namespace
// QTest stores row data in QVariant, which needs the types declared. The macro has to stand at
// global scope, ahead of the first addColumn or QFETCH with the type.
Q_DECLARE_METATYPE(TColourRow)
Q_DECLARE_METATYPE(TFontRow)

class TStylingWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each data row as well as each test, so a colour or statement left in
    // the global Core by one row can't reach the next.
    void init()
    {
        ResetCoreState();
        Core.MsgTime = 0;
    }
    void ColourDirectives_data();
    void ColourDirectives();
    void FontSizeDirectives_data();
    void FontSizeDirectives();
    void WidthLaysTheWindowOutAnew();
    void WidthKeepsEveryControlOfAQuestionReachable_data();
    void WidthKeepsEveryControlOfAQuestionReachable();
    void WidthDuringTheSplashIsTheNormalWindows();
    void BackgroundIsSeenOnScreen();
};

void TStylingWindowTest::ColourDirectives_data()
{
    QTest::addColumn<TColourRow>("Row");
    // The button colour depends on the style and palette in use, so it is read at run time instead
    // of being written as numbers.
    const QColor Blue(0, 0, 128), Black(0, 0, 0), Green(0, 200, 0), Face = QApplication::palette().color(QPalette::Button);
    // Two entries differ from the rest: DemoLabel takes the colour as its text, not its
    // background, and StartLabel turns to the button colour instead of the script's.
    const TColours Background = {{"window colour", Blue},   {"Title colour", Blue},   {"DemoLabel text", Blue},
                                 {"ProgressLabel1 colour", Blue}, {"HelpPanel colour", Blue}, {"HelpLabel colour", Blue},
                                 {"Memo colour", Blue},     {"memoPanel colour", Blue}, {"StartLabel colour", Face}};
    TColours BackgroundBlack = Background;
    // A refused colour reaches the same elements, with black for blue. StartLabel is skipped
    // because its expected colour does not come from the directive.
    for (auto& [Name, Colour] : BackgroundBlack)
        if (Name != "StartLabel colour")
            Colour = Black;
    QTest::newRow("Background") << TColourRow{{"Background=RGB(0,0,128)"}, Background};
    // The part 1280 is neither cut to 128, which would give Blue, nor limited to 255: the whole
    // colour becomes black.
    QTest::newRow("Background, four digits: black") << TColourRow{{"Background=RGB(0,0,1280)"}, BackgroundBlack};
    // One blank after a comma is enough to lose the 255 of red.
    QTest::newRow("Background, a blank: black") << TColourRow{{"Background=RGB(255, 0, 0)"}, BackgroundBlack};
    // The title directives reach DemoLabel too, with the text here and the background in the next
    // row.
    QTest::newRow("TitleText") << TColourRow{{"TitleText=RGB(0,200,0)"}, {{"Title text", Green}, {"DemoLabel text", Green}}};
    QTest::newRow("TitleBgd, not a colour: black")
        << TColourRow{{"TitleBgd=RGB(red)"}, {{"Title colour", Black}, {"DemoLabel colour", Black}}};
    // The progress directives also colour the help line, but not the panel around it.
    QTest::newRow("ProgressText")
        << TColourRow{{"ProgressText=RGB(0,200,0)"}, {{"ProgressLabel1 text", Green}, {"HelpLabel text", Green}}};
    QTest::newRow("ProgressBgd")
        << TColourRow{{"ProgressBgd=RGB(0,200,0)"}, {{"ProgressLabel1 colour", Green}, {"HelpLabel colour", Green}}};
    QTest::newRow("HelpText") << TColourRow{{"HelpText=RGB(0,200,0)"}, {{"HelpLabel text", Green}, {"Memo text", Green}}};
    QTest::newRow("HelpBgd") << TColourRow{
        {"HelpBgd=RGB(0,200,0)"}, {{"HelpLabel colour", Green}, {"HelpPanel colour", Green}, {"Memo colour", Green}}};
    // The message directives touch Memo alone, the narrowest of the areas.
    QTest::newRow("MessageText") << TColourRow{{"MessageText=RGB(0,200,0)"}, {{"Memo text", Green}}};
    QTest::newRow("MessageBgd") << TColourRow{{"MessageBgd=RGB(0,200,0)"}, {{"Memo colour", Green}}};
    // The later directive wins where they overlap.
    QTest::newRow("HelpBgd, then Background")
        << TColourRow{{"HelpBgd=RGB(0,200,0)", "Background=RGB(0,0,128)"}, Background};
    // Progress colours ProgressLabel1 and HelpLabel; help then takes HelpLabel over and adds
    // HelpPanel and Memo; message takes Memo over last. HelpLabel thus goes from (10,0,0) to
    // (0,10,0), and Memo from (0,10,0) to (0,0,10).
    QTest::newRow("progress, help, then message: three areas")
        << TColourRow{{"ProgressBgd=RGB(10,0,0)", "HelpBgd=RGB(0,10,0)", "MessageBgd=RGB(0,0,10)"},
                      {{"ProgressLabel1 colour", QColor(10, 0, 0)},
                       {"HelpLabel colour", QColor(0, 10, 0)},
                       {"HelpPanel colour", QColor(0, 10, 0)},
                       {"Memo colour", QColor(0, 0, 10)}}};
}

void TStylingWindowTest::ColourDirectives()
{
    QFETCH(TColourRow, Row);
    TMainForm Form;
    Form.show();
    // Taken after show(), so that a change made by showing the form is not put down to the
    // directive.
    const TColours Before = ColoursOf(Form);
    RunStatements(Form, Row.Statements);
    const TColours After = ColoursOf(Form);
    // Walks all twenty entries, a colour and a text for each of ten elements, so an element that
    // changes without being listed fails the row too. QFAIL leaves the function at the first
    // mismatch.
    for (const auto& [Name, Colour] : After) {
        const auto Changed = Row.Changed.find(Name);
        const QColor Expected = Changed != Row.Changed.end() ? Changed->second : Before.at(Name);
        if (Colour != Expected)
            QFAIL(qPrintable(QStringLiteral("%1 is %2, not %3")
                                 .arg(QString::fromStdString(Name), Colour.name(), Expected.name())));
    }
}

void TStylingWindowTest::FontSizeDirectives_data()
{
    QTest::addColumn<TFontRow>("Row");
    // The size reaches Title alone, although TitleText colours DemoLabel as well.
    QTest::newRow("TitleFontSize") << TFontRow{"TitleFontSize: 24", {"Title"}, 24};
    QTest::newRow("ProgressFontSize") << TFontRow{"ProgressFontSize: 14", {"ProgressLabel1"}, 14};
    QTest::newRow("HelpFontSize") << TFontRow{"HelpFontSize: 9", {"HelpLabel", "Memo"}, 9};
    // The blanks around the 8 are dropped before its length is judged.
    QTest::newRow("MessageFontSize") << TFontRow{"MessageFontSize:  8 ", {"Memo"}, 8};
    // Not a whole number of one or two characters: nothing changes.
    QTest::newRow("three characters") << TFontRow{"TitleFontSize: 124", {}, 0};
    // Short enough with two characters, but no number.
    QTest::newRow("letters") << TFontRow{"HelpFontSize: x1", {}, 0};
    QTest::newRow("a sign alone") << TFontRow{"TitleFontSize: +", {}, 0};
    QTest::newRow("a sign after the digit") << TFontRow{"ProgressFontSize: 1-", {}, 0};
}

void TStylingWindowTest::FontSizeDirectives()
{
    QFETCH(TFontRow, Row);
    TMainForm Form;
    Form.show();
    const TSizes Before = SizesOf(Form);
    // Remembers where the log ends now, so the search below sees just the lines of this run.
    const size_t Logged = Form.TovikWindow->LogLines().size();
    RunStatements(Form, {Row.Statement});
    const TSizes After = SizesOf(Form);
    for (const auto& [Name, Size] : After) {
        const bool Changed = std::find(Row.Changed.begin(), Row.Changed.end(), Name) != Row.Changed.end();
        // A row with an empty Changed list compares every element with its own earlier size.
        QCOMPARE(Size, Changed ? Row.Points : Before.at(Name));
    }
    // An ignored size logs nothing but the statement's own line.
    const auto& Log = Form.TovikWindow->LogLines();
    bool StepLogged = false;
    for (size_t I = Logged; I < Log.size(); ++I)
        StepLogged = StepLogged || Log[I].find("font size to") != std::string::npos;
    // Checked both ways: a size that is applied must log its step, and an ignored one must not.
    QCOMPARE(StepLogged, !Row.Changed.empty());
}

void TStylingWindowTest::WidthLaysTheWindowOutAnew()
{
    TMainForm Form;
    Form.show();
    Ui::TMainForm& C = *Form.Controls();
    // The layout gives the help panel the window's colour again; the help
    // line keeps the help colour.
    RunStatements(Form, {"Background=RGB(0,0,128)", "HelpBgd=RGB(0,200,0)", "Width: 800"});
    QCOMPARE(Geometry::OuterWidth(&Form), 800);
    // The button is centred for the new width, which shows that the controls were laid out again
    // and not just the frame resized.
    QCOMPARE(C.CloseButton->x(), (800 - C.CloseButton->width()) / 2);
    QCOMPARE(C.memoPanel->width(), 786);
    QCOMPARE(C.HelpPanel->palette().color(QPalette::Window), QColor(0, 0, 128));
    // HelpLabel is a text view, so its background is the Base role, while the panel above uses
    // Window.
    QCOMPARE(Form.HelpLabel->palette().color(QPalette::Base), QColor(0, 200, 0));
    const auto& Log = Form.TovikWindow->LogLines();
    // The search compares whole lines, so the leading blanks are part of what is expected.
    QVERIFY(std::find(Log.begin(), Log.end(), "      Setting window width to 800 pixels") != Log.end());

    // Five characters: ignored, the window stays as it is.
    RunStatements(Form, {"Width: 12000", "Width: 80x"});
    // "80x" is short enough but no number. Taking its leading digits would have changed the width.
    QCOMPARE(Geometry::OuterWidth(&Form), 800);
}

void TStylingWindowTest::WidthKeepsEveryControlOfAQuestionReachable_data()
{
    // Kept as text because it goes into the statement and then into the expected log line just as
    // written, sign included.
    QTest::addColumn<QString>("Width");
    QTest::addColumn<int>("Expected");
    // True when the run must log that the width was adjusted.
    QTest::addColumn<bool>("Bounded");
    // On a 1280 x 1024 screen: below the smallest size that shows the
    // question, the Continue button and the abort panel, or beyond the screen.
    QTest::newRow("0") << "0" << 500 << true;
    QTest::newRow("-50") << "-50" << 500 << true;
    QTest::newRow("300") << "300" << 500 << true;
    QTest::newRow("9999") << "9999" << 1280 << true;
    // Both limits belong to the permitted range: exactly 1280 and exactly 500 are taken as they
    // are, with no log line.
    QTest::newRow("1280 fits") << "1280" << 1280 << false;
    QTest::newRow("500 fits") << "500" << 500 << false;
}

void TStylingWindowTest::WidthKeepsEveryControlOfAQuestionReachable()
{
    QFETCH(QString, Width);
    QFETCH(int, Expected);
    QFETCH(bool, Bounded);
    // Declared before the form, so it is destroyed after it.
    TestSupport::TTempDir Dir;
    QDir::setCurrent(QString::fromStdString(Dir.Path()));
    Core.LogDir = Dir.Folder();
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // The expected values are written for this screen width, so another screen fails here and not
    // in a puzzling way further down.
    QCOMPARE(Geometry::ScreenWidth(&Form), 1280);
    // Starts at left 400. At 1280 wide the window would end at 1680 if it stayed there, so the
    // position has to change along with the width.
    Geometry::SetOuterBounds(&Form, 400, 100, 700, 465);
    Ui::TMainForm& C = *Form.Controls();
    RunStatements(Form, {"Width: " + Width.toStdString()});
    QCOMPARE(Geometry::OuterWidth(&Form), Expected);
    // The whole window on the screen.
    QVERIFY(Geometry::OuterLeft(&Form) >= 0);
    QVERIFY(Geometry::OuterLeft(&Form) + Geometry::OuterWidth(&Form) <= 1280);
    const std::string Bound = "              Width of " + Width.toStdString() +
                              " pixels does not fit the screen: the window is " + std::to_string(Expected) +
                              " pixels wide";
    const auto& Log = Form.TovikWindow->LogLines();
    // The fitting rows require the line to be absent.
    QCOMPARE(std::find(Log.begin(), Log.end(), Bound) != Log.end(), Bounded);

    // A question with its help, and the abort question over it: each control
    // within the window's own area.
    std::vector<std::pair<QString, QRect>> Shown;
    // Controls inside a panel have positions relative to that panel; mapTo turns them into the
    // form's coordinates. The place is stored at once because the controls are hidden again after
    // the answers.
    auto Record = [&](QWidget* W) { Shown.push_back({W->objectName(), QRect(W->mapTo(&Form, QPoint(0, 0)), W->size())}); };
    QTimer Watch;
    // AskYesNo does not return until it is answered, so the looking and the answering happen from
    // this timer while it waits. Shown doubles as the state: empty means the question is still to
    // be recorded, filled means the abort panel is awaited.
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        if (Shown.empty() && C.YesButton->isVisible()) {
            for (QWidget* W : {static_cast<QWidget*>(C.ProgressPanel), static_cast<QWidget*>(Form.ProgressLabel1),
                               static_cast<QWidget*>(C.YesButton), static_cast<QWidget*>(C.NoButton),
                               static_cast<QWidget*>(C.HelpPanel), static_cast<QWidget*>(Form.HelpLabel),
                               static_cast<QWidget*>(C.ContinueButton), static_cast<QWidget*>(C.CloseButton)})
                Record(W);
            // Closing during a question brings up the abort panel, which a later tick finds
            // visible.
            Form.close();
        } else if (!Shown.empty() && C.AYS->isVisible()) {
            for (QWidget* W : {static_cast<QWidget*>(C.AYS), static_cast<QWidget*>(C.AYS_Yes),
                               static_cast<QWidget*>(C.AYS_No), static_cast<QWidget*>(C.Label8)})
                Record(W);
            // The abort question is dealt with first; then the question under it gets its yes,
            // which AskYesNo returns.
            Form.DoReturn();
            Form.ChooseYes();
        }
    });
    Watch.start(10);
    QVERIFY(Form.AskYesNo("Go on?", "Yes goes on"));
    // Eight controls of the question and four of the abort panel. Without this count the loop
    // below would pass even if nothing had been recorded.
    QCOMPARE(Shown.size(), size_t(12));
    for (const auto& [Name, Place] : Shown)
        QVERIFY2(Form.rect().contains(Place), qPrintable(Name + QStringLiteral(" outside the window")));
}

void TStylingWindowTest::WidthDuringTheSplashIsTheNormalWindows()
{
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Ui::TMainForm& C = *Form.Controls();
    // The splash screen has the picture's size; the normal window's place
    // is kept for the Start click.
    Core.MainWindowBounds = {900, 100, 700, 465};
    // The form on screen is smaller than the stored bounds, so the two widths can be told apart
    // below.
    Geometry::SetOuterBounds(&Form, 500, 300, 324, 225);
    C.StartLabel->show();
    // From left 900, a width of 600 would end at 1500 and one of 900 at 1800, both beyond 1280.
    // The expected left edge of 380 is 1280 - 900.
    RunStatements(Form, {"Width: 600", "Width: 900"});
    QCOMPARE(Geometry::OuterWidth(&Form), 324);
    // The parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(Core.MainWindowBounds, (TWindowBounds{380, 100, 900, 465}));
    // The stored bounds take effect here, and the controls are laid out for 900 pixels.
    Form.ClickStart();
    QCOMPARE(Geometry::OuterLeft(&Form), 380);
    QCOMPARE(Geometry::OuterWidth(&Form), 900);
    QCOMPARE(C.CloseButton->x(), (900 - C.CloseButton->width()) / 2);
}

// Looks at rendered pixels, since a palette can hold the right colour while the widget doesn't
// paint it.
void TStylingWindowTest::BackgroundIsSeenOnScreen()
{
    TMainForm Form;
    Form.show();
    // Background colours the title too, so TitleBgd has to come second to remain visible.
    RunStatements(Form, {"Background=RGB(0,0,128)", "TitleBgd=RGB(200,0,0)"});
    const QImage Shot = Form.grab().toImage();
    Ui::TMainForm& C = *Form.Controls();
    QCOMPARE(QColor(Shot.pixel(C.Title->x() + 1, C.Title->y() + 1)), QColor(200, 0, 0));
    // Below the title, where no control stands.
    QCOMPARE(QColor(Shot.pixel(C.Title->x() + 1, C.Title->y() + C.Title->height() + 3)), QColor(0, 0, 128));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TStylingWindowTest)
#include "StylingWindowTest.moc"
