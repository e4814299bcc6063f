#include "ScreenFields.h"

#include "ui_MainForm.h"

#include "AnsiText.h"

#include <QAbstractButton>
#include <QLineEdit>

std::string FieldText(const QLineEdit* Edit)
{
    if (Edit->inputMask().isEmpty())
        return Ansi::FromQString(Edit->text());
    QString Shown = Edit->displayText();
    Shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return Ansi::FromQString(Shown);
}

std::vector<QAbstractButton*> CommsItems(const Ui::TMainForm& C) { return {C.CommsSeln0, C.CommsSeln1, C.CommsSeln2}; }

std::vector<QAbstractButton*> ServerIDItems(const Ui::TMainForm& C) { return {C.ServerIDSeln0, C.ServerIDSeln1}; }

int ItemIndex(const std::vector<QAbstractButton*>& Items)
{
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I]->isChecked())
            return static_cast<int>(I);
    return -1;
}

void SetItemIndex(const std::vector<QAbstractButton*>& Items, int Index)
{
    if (Items.empty())
        return;
    const int Last = static_cast<int>(Items.size()) - 1;
    if (Index > Last)
        Index = Last;
    if (Index >= 0) {
        Items[static_cast<size_t>(Index)]->setChecked(true);
        return;
    }
    // An exclusive item cannot be unchecked while it is exclusive.
    for (QAbstractButton* Item : Items) {
        const bool Exclusive = Item->autoExclusive();
        Item->setAutoExclusive(false);
        Item->setChecked(false);
        Item->setAutoExclusive(Exclusive);
    }
}
