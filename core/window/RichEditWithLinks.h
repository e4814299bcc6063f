#pragma once
// A read-only text view that shows plain text (never guessed as HTML), marks
// chosen runs as links and reports a clicked link with the run's text.

#include <QTextBrowser>

#include <string>
#include <vector>

class TRichEditWithLinks : public QTextBrowser {
    Q_OBJECT

public:
    explicit TRichEditWithLinks(QWidget* Parent = nullptr);

    void ClearText();
    // Adds Text as new lines; its CR LF pairs start further lines.
    void AddLine(const std::string& Text);
    // The text of the first line, as 8-bit text.
    std::string FirstLine() const;
    std::string PlainText() const;
    void SetCentred(bool Centred);
    // Marks Length characters from document position Start (0-based) as a link.
    void MarkLink(int Start, int Length);
    // An empty first line that stands as a gap above the text gives its
    // room to the text when the text would not fit in the view otherwise.
    void FitBelowEmptyFirstLine();
    // Puts the caret at the start with nothing selected, outside any link.
    void ResetCaret();
    const std::vector<std::string>& Links() const { return LinkTexts; }

signals:
    void HyperlinkClicked(const std::string& LinkText);

private:
    std::vector<std::string> LinkTexts;
    bool HasText = false;
};

// Link runs in a text, as positions (0-based) and lengths: each begins at an
// occurrence of Start and ends before the next blank, at the end of its line
// or after 100 characters; MinLength characters belong to a run before its
// end is looked for.
struct TLinkRun {
    int Start;
    int Length;
};
std::vector<TLinkRun> FindLinkRuns(const std::string& Text, const std::string& Start, int MinLength = 0);
