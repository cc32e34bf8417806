/*
 * A dialog that sets the decks of the two play-test players, with one tab and one list per player.
 * Each time it is shown, the lists are refilled from the shared PlayTestDecks. Loading a deck
 * file, trading with the sideboard, or returning from the deck editor changes the active tab's
 * list and writes the lines back into PlayTestDecks, so the next games use them. Text passes
 * between bytes and the lists through ToDisplay and FromDisplay. The constructor sets OpenDeck to
 * a file dialog, and EditDeck is called only when it is set.
 */
#include "play/UNewTest.h"

#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "deck/UDeckEDLogic.h"
#include "deck/UDeckFile.h"
#include "play/UNewTestLogic.h"
#include "play/USBorad.h"
#include "widgets/UMessages.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace zandor {

namespace {

void fillList(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& line : lines)
        list->addItem(ToDisplay(line));
}

// Trims only spaces and tabs: "  4 x\t" gives "4 x", and a line made only of blanks gives empty.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

TfmLoadDeck::TfmLoadDeck(TCardDatabase& db, QWidget* parent) : QDialog(parent), m_db(db) {
    // fmSideBoard is created once, with the dialog as its parent, and every sideboard trade reuses
    // it.
    fmSideBoard = new TfmSideBoard(this);
    setObjectName(QStringLiteral("fmLoadDeck"));
    setWindowTitle(QStringLiteral("Load Deck"));
    setFixedSize(469, 288);
    pcDeck = new QTabWidget(this);
    pcDeck->setObjectName(QStringLiteral("pcDeck"));
    pcDeck->setGeometry(0, 0, 337, 288);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(8);
    // Builds a tab page that holds a list and stores the list through the reference; addTab below
    // gives the page its parent.
    const auto page = [this, &courier](const char* name, const char* listName, QListWidget*& list) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(name));
        list = new QListWidget(widget);
        list->setObjectName(QString::fromLatin1(listName));
        list->setFont(courier);
        list->setGeometry(4, 4, 323, 252);
        return widget;
    };
    tsP1 = page("tsP1", "lbP1", lbP1);
    tsP2 = page("tsP2", "lbP2", lbP2);
    pcDeck->addTab(tsP1, QStringLiteral("Player 1"));
    pcDeck->addTab(tsP2, QStringLiteral("Player 2"));

    auto* commands = new QGroupBox(this);
    commands->setGeometry(345, 4, 118, 120);
    const auto button = [](QWidget* parent, const QString& text, const char* name, int y) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(8, y, 102, 27);
        return b;
    };
    sbLoadDeck = button(commands, QStringLiteral("Load Deck..."), "sbLoadDeck", 12);
    sbSideboard = button(commands, QStringLiteral("Sideboard"), "sbSideboard", 48);
    sbDeckEd = button(commands, QStringLiteral("Deck Edition"), "sbDeckEd", 84);
    auto* answers = new QGroupBox(this);
    answers->setGeometry(345, 190, 118, 92);
    bbOk = button(answers, QStringLiteral("OK"), "bbOk", 14);
    bbCancel = button(answers, QStringLiteral("Cancel"), "bbCancel", 52);
    bbOk->setDefault(true);

    // Opens in the given folder with a *.dec filter; an empty result, as on cancel, leaves
    // everything as it was.
    OpenDeck = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Load Deck"),
                                            folder + QStringLiteral("/*.dec"),
                                            QStringLiteral("Deck (*.dec)"));
    };
    connect(sbLoadDeck, &QPushButton::clicked, this, [this] { sbLoadDeckClick(); });
    connect(sbSideboard, &QPushButton::clicked, this, [this] { sbSideboardClick(); });
    connect(sbDeckEd, &QPushButton::clicked, this, [this] { sbDeckEdClick(); });
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns each item back into bytes with FromDisplay, reversing what fillList did.
std::vector<std::string> TfmLoadDeck::Lines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) {
        std::string bytes;
        FromDisplay(list->item(i)->text(), bytes);
        lines.push_back(bytes);
    }
    return lines;
}

QListWidget* TfmLoadDeck::ActiveList() const {
    // Tab 1 is Player 2; any other index counts as Player 1.
    return pcDeck->currentIndex() == 1 ? lbP2 : lbP1;
}

void TfmLoadDeck::showEvent(QShowEvent* event) {
    // The lists are refilled on every show so that changes made elsewhere to PlayTestDecks appear;
    // the dialog is then centred on the primary screen, if there is one.
    fillList(lbP1, PlayTestDecks().Player1Deck);
    fillList(lbP2, PlayTestDecks().Player2Deck);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfmLoadDeck::sbLoadDeckClick() {
    if (!OpenDeck)
        return;
    const QString chosen = OpenDeck(this, QString::fromStdString(m_db.DeckDir));
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    if (!FileExists(path))
        return;
    // The old format is tried first; when it applies, loadOldFormatDeck has already done the whole
    // load.
    if (loadOldFormatDeck(path))
        return;
    const TPlayDeckFile deck = ReadPlayDeckFile(path);
    // A deck that cannot be read changes neither the list nor PlayTestDecks.
    if (!deck.Ok) {
        ShowError(this, QStringLiteral("Cannot read the deck file \"%1\": %2.")
                            .arg(chosen, QString::fromStdString(deck.Error)));
        return;
    }
    fillList(ActiveList(), deck.Lines);
    if (ActiveList() == lbP2)
        PlayTestDecks().Player2Deck = deck.Lines;
    else
        PlayTestDecks().Player1Deck = deck.Lines;
    m_db.DeckDir = deck.DeckDir;
    // A failed rewrite is reported afterwards; the deck stays loaded either way.
    if (!deck.Rewrite.Ok)
        ShowError(this, QStringLiteral("The deck was loaded with its edition keys brought up "
                                       "to date, but the file could not be rewritten: %1")
                            .arg(QString::fromStdString(deck.Rewrite.Error)));
}

bool TfmLoadDeck::loadOldFormatDeck(const std::string& path) {
    std::string error;
    const auto raw = ReadTextLines(path, &error, DeckTextLimits);
    // Returns false on a read failure or when the file is not of the old format, so the caller
    // goes on to ReadPlayDeckFile.
    if (!raw || !IsOldFormatDeck(*raw))
        return false;
    // Converted as the deck editor converts it: the lines shown gain their editions, the
    // file stays as it is, and the cards found in no edition are named.
    const std::vector<std::string> lines = ConvertOldDeck(*raw, m_db);
    QStringList unconverted;
    // Raw and converted lines are paired by index, up to the shorter list; a line counts as
    // unconverted when conversion turned it into one starting with "//".
    for (std::size_t i = 0; i < lines.size() && i < raw->size(); ++i)
        if (lines[i] != (*raw)[i] && lines[i].rfind("//", 0) == 0)
            unconverted << ToDisplay((*raw)[i]);
    fillList(ActiveList(), lines);
    (ActiveList() == lbP2 ? PlayTestDecks().Player2Deck : PlayTestDecks().Player1Deck) = lines;
    m_db.DeckDir = ExtractFileDir(path);
    if (!unconverted.isEmpty())
        ShowError(this, QStringLiteral("The deck is of the old format without editions. These "
                                       "lines name no card of the base and are left out:\n%1")
                            .arg(unconverted.join(QLatin1Char('\n'))));
    return true;
}

void TfmLoadDeck::sbSideboardClick() {
    QListWidget* list = ActiveList();
    if (list->count() == 0 || !fmSideBoard)
        return;
    fmSideBoard->SetRows(SideboardRowsOf(Lines(list)));
    fmSideBoard->exec();
    // The rows are read back once the modal exec returns.
    const std::vector<std::string> traded = LinesOfSideboardRows(fmSideBoard->Rows());
    fillList(list, traded);
    // The trades hold for the next games with this deck, until a deck is loaded again.
    (list == lbP2 ? PlayTestDecks().Player2Deck : PlayTestDecks().Player1Deck) = traded;
}

void TfmLoadDeck::sbDeckEdClick() {
    // Lines made only of spaces or tabs are left out of what the editor receives.
    std::vector<std::string> lines;
    for (const std::string& line : Lines(ActiveList()))
        if (!trimmed(line).empty())
            lines.push_back(line);
    if (EditDeck)
        EditDeck(lines);
    // Both decks are then taken from the lists, so a list that ReceiveEditorDeck changed before
    // this point reaches PlayTestDecks.
    PlayTestDecks().Player1Deck = Lines(lbP1);
    PlayTestDecks().Player2Deck = Lines(lbP2);
}

void TfmLoadDeck::ReceiveEditorDeck(const std::vector<std::string>& lines) {
    // Only the active list changes here, not PlayTestDecks.
    fillList(ActiveList(), lines);
}

} // namespace zandor
