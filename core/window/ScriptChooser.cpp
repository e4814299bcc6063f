// The script chooser: the extra scripts "Installer*.cfg" of the install
// folder offered by their summaries, with the selected one's details, until
// the user proceeds with one.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "ControlColours.h"
#include "CoreState.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "ScriptChooserFiles.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The items of FileSelect stand in a list that scrolls when ten of them, or
// a summary of fifty characters, do not fit the group. Made empty each time.
QWidget* ItemList(QGroupBox* FileSelect)
{
    auto* Scroll = FileSelect->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Scroll) {
        auto* Frame = new QVBoxLayout(FileSelect);
        Frame->setContentsMargins(4, 4, 4, 4);
        Scroll = new QScrollArea(FileSelect);
        Scroll->setFrameShape(QFrame::NoFrame);
        Scroll->setWidgetResizable(true);
        // The group's colours show through.
        Scroll->viewport()->setAutoFillBackground(false);
        Frame->addWidget(Scroll);
    }
    auto* List = new QWidget;
    List->setAutoFillBackground(false);
    auto* Column = new QVBoxLayout(List);
    Column->setContentsMargins(2, 2, 2, 2);
    Column->setSpacing(2);
    Column->addStretch();
    Scroll->setWidget(List);  // deletes the list of a previous choice
    return List;
}

}  // namespace

std::string TMainForm::ChooseCfgFile()
{
    // The current folder is the install folder.
    const std::string Dir = "./";
    const std::vector<std::string> Names = FindCfgFiles(Dir);
    if (Names.empty())
        return std::string();
    if (Names.size() == 1)
        return Names.front();
    const std::vector<TCfgCandidate> Candidates = ReadCfgCandidates(
        Dir, Names, [this](int Level, const std::string& Text) { ShowMsg(Level, Text); },
        [this](double Seconds) { Delay(Seconds); });

    Ui::TMainForm& C = *ui;
    std::vector<QRadioButton*> Items;
    QWidget* List = ItemList(C.FileSelect);
    for (const TCfgCandidate& Candidate : Candidates) {
        auto* Item = new QRadioButton(Ansi::ToQString(Candidate.Summary), List);
        static_cast<QVBoxLayout*>(List->layout())->insertWidget(static_cast<int>(Items.size()), Item);
        Items.push_back(Item);
    }
    Items.front()->setChecked(true);

    C.InstProgressBarPanel->hide();
    if (ProgressLabel1) {
        SetControlColour(C.CfgSeln, ControlColour(ProgressLabel1));
        SetFontColour(C.CfgSeln, FontColour(ProgressLabel1));
    }
    C.CfgSeln->show();
    Core.CfgChosen = false;
    SetControlColour(C.ChosenOptionMemo, ControlColour(C.ChosenOptionGroup));
    // The details stand on the screen's colour, so in its text colour.
    SetFontColour(C.ChosenOptionMemo, FontColour(C.CfgSeln));
    SetStayOnTop(true);

    size_t Selected = 0;
    int Shown = -1;
    Pump::WaitUntil([&] {
        for (size_t I = 0; I < Items.size(); ++I)
            if (Items[I]->isChecked())
                Selected = I;
        if (static_cast<int>(Selected) != Shown) {
            C.ChosenOptionMemo->clear();
            C.ChosenOptionMemo->hide();
            C.ChosenOptionMemo->appendPlainText(Ansi::ToQString(Candidates[Selected].Details));
            C.ChosenOptionMemo->show();
            Shown = static_cast<int>(Selected);
        }
        return Core.CfgChosen;
    });

    SetStayOnTop(false);
    C.CfgSeln->hide();
    ShowMsg(1, CfgChosenText(Candidates[Selected]));
    return Candidates[Selected].Name;
}

void TMainForm::ChooseFile() { Core.CfgChosen = true; }
