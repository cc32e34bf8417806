// The deck editor's plain-text deck commands: "Import Text Deck...", "Paste Deck" and
// "Copy Deck as Text".
#include "deck/UDeckED.h"

#include "core/UApplication.h"
#include "core/UTextFile.h"
#include "deck/UTextDeck.h"
#include "deck/UTextDeckCommands.h"
#include "widgets/UMessages.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

namespace zandor {

namespace {

// At most this many left-out lines are named in one message box.
constexpr std::size_t problemsShown = 20;

// Each problem starts with a line break, so the list can follow a message's first sentence
// directly; past twenty the rest are only counted, so 23 problems show 20 lines and "... and 3
// more.".
QString problemList(const std::vector<TTextDeckProblem>& problems) {
    QString text;
    for (std::size_t i = 0; i < problems.size() && i < problemsShown; ++i) {
        const TTextDeckProblem& p = problems[i];
        text += QStringLiteral("\n") +
                QString::fromStdString(TextDeckProblemText(p.LineNumber, p.Line, p.Reason));
    }
    if (problems.size() > problemsShown)
        text += QStringLiteral("\n... and %1 more.").arg(problems.size() - problemsShown);
    return text;
}

} // namespace

QString OpenTextDeckDialog(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Text Deck..."), folder,
                                        QStringLiteral("Text deck list (*.txt);;All files (*)"));
}

// Shared by the file import and the paste: the deck is touched only when at least one imported
// line is not a comment, so a text naming no card never costs the user the deck being edited.
void TfmDeckED::takeTextDeck(const std::vector<std::string>& text, const QString& deckName,
                             const std::string& change) {
    const TTextDeckImport imported = ImportTextDeck(text, m_db);
    bool anyCard = false;
    // An import with no lines at all also leaves anyCard false and gets the same message.
    for (const std::string& line : imported.Lines)
        anyCard = anyCard || DeckLineKind(line) != TDeckLineKind::Comment;
    if (!anyCard) {
        // A text with no card in it must not cost the user the deck being edited.
        ShowError(this, QStringLiteral("No line of the text names a card of the base; the deck "
                                       "was not changed.") +
                            problemList(imported.Problems));
        return;
    }
    // The deck is replaced only once the user had the say about its unsaved changes; the
    // replacement itself can be undone.
    if (!MayDiscardDeck())
        return;
    // A name that FromDisplay cannot convert is dropped, leaving the deck unnamed rather than
    // refusing the import; the paste passes an empty name from the start.
    std::string name;
    if (!FromDisplay(deckName, name))
        name.clear();
    m_doc.Replace(imported.Lines, name, change);
    // deckChanged runs before the left-out lines are reported, so the message appears over the new
    // deck.
    deckChanged();
    if (!imported.AllPlaced())
        ShowError(this, QStringLiteral("%1 line(s) of the text match no card and were left out:")
                                .arg(imported.Problems.size()) +
                            problemList(imported.Problems));
}

void TfmDeckED::ImportTextDeck1Click() {
    // An empty path means the dialog was cancelled, and nothing changes.
    const QString chosen = FileDialogs.OpenText(this, deckDir());
    if (chosen.isEmpty())
        return;
    std::string reason;
    const auto lines = ReadTextLines(chosen.toStdString(), &reason, DeckTextLimits);
    if (!lines) {
        ShowError(this, QStringLiteral("Cannot read the file %1: %2.")
                            .arg(chosen, QString::fromStdString(reason)));
        return;
    }
    // The file name without its last extension becomes the deck name, so "Elves.txt" names the
    // deck "Elves".
    takeTextDeck(*lines, QFileInfo(chosen).completeBaseName(), "Import Text Deck");
}

void TfmDeckED::PasteDeck1Click() {
    const QString text = QGuiApplication::clipboard()->text();
    // A clipboard of only blanks or line breaks is refused before any parsing, and the deck stays
    // as it was.
    if (text.trimmed().isEmpty()) {
        ShowError(this, QStringLiteral("The clipboard holds no deck list."));
        return;
    }
    std::vector<std::string> lines;
    SplitLines(text.toStdString(), lines);
    takeTextDeck(lines, QString(), "Paste Deck");
}

void TfmDeckED::CopyDeckAsText1Click() {
    // An empty deck leaves the clipboard as it was.
    if (m_doc.Lines().empty())
        return;
    const TTextDeckExport exported = ExportTextDeck(m_doc.Lines());
    QString text;
    for (const std::string& line : exported.Lines)
        text += ToDisplay(line) + QStringLiteral("\n");
    QGuiApplication::clipboard()->setText(text);
    // The clipboard already holds the readable lines; the message lists only the lines whose count
    // could not be read.
    if (!exported.Unreadable.empty()) {
        QString left;
        for (const std::string& line : exported.Unreadable)
            left += QStringLiteral("\n") + ToDisplay(line);
        ShowError(this,
                  QStringLiteral("These deck lines were left out, their counts are not numbers:") +
                      left);
    }
}

} // namespace zandor
