#pragma once
// The connection screens' fields as the program reads and fills them: an
// entry field as it is shown, radio items by their index.

#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
namespace Ui {
class TMainForm;
}

// The field's text as shown. In a masked field a place not filled in ("_")
// reads as a blank, where QLineEdit::text() would drop it and join "1_2" into
// "12"; an unmasked field (a password too) gives its text.
std::string FieldText(const QLineEdit* Edit);

// The items of CommsSeln and of ServerIDSeln, in order.
std::vector<QAbstractButton*> CommsItems(const Ui::TMainForm& C);
std::vector<QAbstractButton*> ServerIDItems(const Ui::TMainForm& C);

// Index of the checked item, -1 when none is.
int ItemIndex(const std::vector<QAbstractButton*>& Items);
// Checks item Index as a radio group takes an index: below 0 none, past the
// last item the last one (a stored index from a hand-edited file).
void SetItemIndex(const std::vector<QAbstractButton*>& Items, int Index);
