#include "RichEditWithLinks.h"

#include "AnsiText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

TRichEditWithLinks::TRichEditWithLinks(QWidget* Parent) : QTextBrowser(Parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& Url) {
        bool Ok = false;
        const int Index = Url.toString().toInt(&Ok);
        if (Ok && Index >= 0 && static_cast<size_t>(Index) < LinkTexts.size())
            emit HyperlinkClicked(LinkTexts[static_cast<size_t>(Index)]);
    });
}

void TRichEditWithLinks::ClearText()
{
    const QTextOption Option = document()->defaultTextOption();
    clear();
    document()->setDefaultTextOption(Option);
    LinkTexts.clear();
    HasText = false;
}

void TRichEditWithLinks::AddLine(const std::string& Text)
{
    QTextCursor Cursor(document());
    Cursor.movePosition(QTextCursor::End);
    QTextCharFormat Plain;
    if (HasText)
        Cursor.insertBlock(QTextBlockFormat(), Plain);
    std::string Line;
    bool FirstPart = true;
    auto Flush = [&] {
        if (!FirstPart)
            Cursor.insertBlock(QTextBlockFormat(), Plain);
        Cursor.insertText(Ansi::ToQString(Line), Plain);
        Line.clear();
        FirstPart = false;
    };
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') {
            Flush();
            ++I;
        } else if (Text[I] == '\n') {
            Flush();
        } else {
            Line.push_back(Text[I]);
        }
    }
    Flush();
    HasText = true;
}

std::string TRichEditWithLinks::FirstLine() const
{
    return HasText ? Ansi::FromQString(document()->firstBlock().text()) : std::string();
}

std::string TRichEditWithLinks::PlainText() const { return Ansi::FromQString(toPlainText()); }

void TRichEditWithLinks::SetCentred(bool Centred)
{
    QTextOption Option = document()->defaultTextOption();
    Option.setAlignment(Centred ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(Option);
}

void TRichEditWithLinks::MarkLink(int Start, int Length)
{
    QTextCursor Cursor(document());
    Cursor.setPosition(Start);
    Cursor.setPosition(Start + Length, QTextCursor::KeepAnchor);
    QTextCharFormat Link;
    Link.setAnchor(true);
    Link.setAnchorHref(QString::number(static_cast<qulonglong>(LinkTexts.size())));
    Link.setForeground(Qt::blue);
    Link.setFontUnderline(true);
    LinkTexts.push_back(Ansi::FromQString(Cursor.selectedText()));
    Cursor.mergeCharFormat(Link);
}

void TRichEditWithLinks::FitBelowEmptyFirstLine()
{
    QTextDocument* Doc = document();
    const QTextBlock First = Doc->firstBlock();
    if (!First.isValid() || !First.text().isEmpty() || First == Doc->lastBlock())
        return;
    Doc->setTextWidth(viewport()->width());
    if (Doc->size().height() <= viewport()->height())
        return;
    QTextCursor Cursor(First);
    QTextBlockFormat Gap = First.blockFormat();
    Gap.setLineHeight(1, QTextBlockFormat::FixedHeight);
    Cursor.setBlockFormat(Gap);
}

void TRichEditWithLinks::ResetCaret()
{
    QTextCursor Cursor(document());
    Cursor.movePosition(QTextCursor::Start);
    setCurrentCharFormat(QTextCharFormat());
    setTextCursor(Cursor);
}

std::vector<TLinkRun> FindLinkRuns(const std::string& Text, const std::string& Start, int MinLength)
{
    std::vector<TLinkRun> Runs;
    size_t From = 0;
    while ((From = Text.find(Start, From)) != std::string::npos) {
        size_t End = From;
        const size_t Limit = From + 100;
        while (End < Text.size() && End < Limit) {
            const char C = Text[End];
            const bool Inside = End - From < static_cast<size_t>(MinLength);
            if (!Inside && (C == ' ' || C == '\r' || C == '\n'))
                break;
            ++End;
        }
        Runs.push_back({static_cast<int>(From), static_cast<int>(End - From)});
        From = End > From ? End : From + 1;
    }
    return Runs;
}
