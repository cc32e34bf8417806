// The deck editor window and its dialogs, created by the shell on a copy of the sample data
// and driven with mouse and key events under the offscreen platform.
#include "core/UApplication.h"
#include "core/UMain.h"
#include "deck/UBaseListView.h"
#include "deck/UCardFilter.h"
#include "deck/UCardView.h"
#include "deck/UDeckED.h"
#include "deck/UDeckEDLogic.h"
#include "deck/UFilters.h"
#include "deck/UFindCard.h"
#include "deck/UResult.h"
#include "play/UNewTest.h"
#include "play/UfmTest.h"
#include "stats/UDeckStat.h"
#include "tests/deckui/SaveChangesAnswer.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UHelpViewer.h"
#include "widgets/UKeywordMemo.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cctype>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zandor;
using namespace zandor::test;

// Texts in failure messages as text, not as code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Runs what a modal dialog's user would do once the dialog is up.
void whenShown(std::function<void()> user) {
    // The zero-delay single shot runs on the next turn of the event loop. When it is queued just
    // before a click that opens a modal dialog, that turn is the dialog's own loop, so the
    // callback acts on the dialog that is up. whenShown must therefore be called before the click,
    // never after it.
    QTimer::singleShot(0, std::move(user));
}

// Each test gets a shell on the sample data with the deck editor shown. The editor's file dialogs
// are replaced by lambdas: they record what the editor passed to them and hand back the paths a
// test has set in advance.
struct DeckEditor : TShellFixture {
    // Path that the Save lambda returns. Each test sets it before the action that asks for a file
    // to save to.
    QString saveChoice;
    // Path that the Open lambda returns. It decides which deck file a click on sbLoad reads.
    QString openChoice;
    // Counts calls to the Save lambda, so a test can tell whether a command asked for a file at
    // all or wrote at once.
    int saveDialogs = 0;
    // The folder and proposed name the editor passed to the last Save call, kept for tests of
    // where the dialog starts and which file name it suggests.
    QString saveFolder;
    QString saveProposed;
    // The folder the editor passed to the last Open call.
    QString openFolder;
    // The answer to the save-changes question. Tests set its Button before a way out of a modified
    // deck and read Boxes and LastText afterwards to see whether the question came up and what it
    // said.
    TSaveChangesAnswer saveChanges;

    // The shell is made by the base fixture first; only then does ed() have an editor whose
    // dialogs can be replaced.
    void SetUp() override {
        TShellFixture::SetUp();
        showEditor();
    }
    // Used after shell.reset() and FreeCardDatabase, once the data files have been rewritten. It
    // builds a new shell and a new editor, so the dialog lambdas must be installed again on that
    // new editor.
    void start() {
        StartShell();
        showEditor();
    }
    // Every new editor instance needs these lambdas; without them a load or save would open a real
    // file dialog and block. The lambdas capture this, so they read the fixture's current
    // saveChoice and openChoice at the moment of the call.
    void showEditor() {
        ed().FileDialogs.Save = [this](QWidget*, const QString& folder, const QString& proposed) {
            ++saveDialogs;
            saveFolder = folder;
            saveProposed = proposed;
            return saveChoice;
        };
        ed().FileDialogs.Open = [this](QWidget*, const QString& folder) {
            openFolder = folder;
            return openChoice;
        };
        // Showing the window gives the lists real geometry, so visualRect, indexAt and mouse
        // clicks at row centres hit the intended rows.
        ed().show();
    }

    // Converts each line of the editor's base list to a QString through ToDisplay. Its positions
    // match the rows of BaseModel, which clickBase relies on when it turns a text into a row.
    QStringList baseLines() {
        QStringList lines;
        for (const std::string& line : ed().BaseList().Lines())
            lines << ToDisplay(line);
        return lines;
    }
    // Reads the deck list as the user sees it, one item text per row, including comment lines and
    // "SB: " lines.
    QStringList deckLines() {
        QStringList lines;
        for (int i = 0; i < ed().lbDeck->count(); ++i)
            lines << ed().lbDeck->item(i)->text();
        return lines;
    }
    // A user's click on the base line with this text.
    void clickBase(const QString& text, Qt::MouseButton button = Qt::LeftButton) {
        // indexOf finds the first line equal to the text, so the text must be a whole base line
        // such as "[SV] - Crag Wyrm". A failing ASSERT inside this void helper only leaves the
        // helper, and the calling test goes on.
        const int row = baseLines().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        const QModelIndex index = ed().BaseModel().index(row);
        // A row that lies outside the viewport has a visual rect outside it too, and a click there
        // would hit no row. Scrolling first brings the row into view.
        ed().lbBase->scrollTo(index);
        // The click goes to the viewport at the row's centre, as a real mouse click would. The
        // button argument lets tests send a right click to the same row.
        QTest::mouseClick(ed().lbBase->viewport(), button, {},
                          ed().lbBase->visualRect(index).center());
    }
    void clickDeck(int row) {
        // QListWidget::item gives nullptr for a row that does not exist, so the assertion stops a
        // click on an empty or too-short deck list.
        QListWidgetItem* item = ed().lbDeck->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(ed().lbDeck->viewport(), Qt::LeftButton, {},
                          ed().lbDeck->visualItemRect(item).center());
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Sets the check state straight on the item, with no mouse event. The row must exist in the
    // list, or item() gives nullptr.
    void tick(QListWidget* list, int row, bool on) {
        list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The order is mana, creatures, spells, decks, sideboard. Every expected list of five counters
    // in this file follows that order.
    QStringList counters() {
        return {ed().lbMana->text(), ed().lbCreatures->text(), ed().lbSpells->text(),
                ed().lbDecks->text(), ed().lbSB->text()};
    }
    // Queues the dialog user first, then clicks the comment button. The modal comment dialog
    // (fmResult) opens, and the queued lambda fills its text and presses OK inside the dialog's
    // loop.
    void addComment(const QString& text) {
        whenShown([this, text] {
            shell->fmResult->edText->setText(text);
            click(shell->fmResult->bbOk);
        });
        click(ed().bbComment);
    }
    // The term goes into cbFind1. cbSelectMatch chooses between jumping to a match (off) and
    // reducing the base list to all matches (on).
    void search(const QString& term, bool selectAll) {
        whenShown([this, term, selectAll] {
            TfmFindCard& find = *shell->fmFindCard;
            find.cbFind1->setEditText(term);
            find.cbSelectMatch->setChecked(selectAll);
            click(find.bbFind);
        });
        // sbFind opens the find dialog modally; the lambda queued above presses bbFind once it is
        // up.
        click(ed().sbFind);
    }
};

} // namespace

// Pins the editor's layout to fixed pixel values. Each rectangle is in its widget's parent's
// coordinates, so CardView lies at 0,0 within Panel3 while Panel3 itself lies lower in the central
// widget.
TEST_F(DeckEditor, LaysOutTheWindowAsDrawn) {
    // The "[*]" in the title is Qt's place-holder for the modified mark; it is shown only while
    // isWindowModified is true.
    EXPECT_EQ(ed().windowTitle(), "Untitled[*] - Deck Editor");
    EXPECT_FALSE(ed().isWindowModified());
    EXPECT_EQ(ed().centralWidget()->size(), QSize(764, 481));
    struct Case {
        QWidget* control;
        QRect geometry;
    };
    const Case cases[] = {{ed().ToolBar, {0, 0, 764, 37}},
                          {ed().Panel3, {0, 42, 210, 300}},
                          {ed().CardView, {0, 0, 210, 300}},
                          {ed().gbBaseS, {214, 40, 547, 305}},
                          {ed().edFind, {8, 32, 225, 24}},
                          {ed().edDName, {280, 32, 241, 24}},
                          {ed().lbBase, {8, 64, 225, 233}},
                          {ed().lbDeck, {280, 64, 241, 233}},
                          {ed().lbPrice, {120, 344, 84, 25}},
                          {ed().plBottom, {0, 348, 764, 133}},
                          {ed().pbStat, {4, 118, 200, 9}},
                          {ed().sbNew, {2, 2, 60, 33}},
                          {ed().sbFind, {185, 2, 60, 33}},
                          {ed().sbHelp, {557, 2, 60, 33}},
                          {ed().sbUp->parentWidget(), {214, 40, 547, 305}}};
    // On a failing rectangle the object name says which control is out of place.
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
    EXPECT_EQ(ed().mmErrata->width(), 550);
    // The four deck buttons share one column between the two lists, so all of them have the same x
    // and size.
    for (QPushButton* b : {ed().bbComment, ed().bbAdd, ed().bbSAdd, ed().bbDelete}) {
        EXPECT_EQ(b->size(), QSize(33, 25));
        EXPECT_EQ(b->x(), 240);
    }
    // The move buttons sit in their own column to the right of the deck list.
    for (QToolButton* b : {ed().sbUp, ed().sbDown}) {
        EXPECT_EQ(b->size(), QSize(18, 41));
        EXPECT_EQ(b->x(), 524);
    }
    EXPECT_EQ(ed().bbComment->toolTip(), "Comment");
    EXPECT_EQ(ed().bbAdd->toolTip(), "Add Card");
    EXPECT_EQ(ed().bbSAdd->toolTip(), "Add sideboard card");
    EXPECT_EQ(ed().bbDelete->toolTip(), "Delete card");
    // Five 3-pixel separators in the tool bar's strip colour; the version button is hidden.
    const auto strips = ed().ToolBar->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    // Only direct children of the tool bar are looked at. A frame counts as a separator only when
    // it is three pixels wide and has the tool bar's strip colour in its Window role.
    int separators = 0;
    for (const QFrame* strip : strips)
        if (strip->width() == 3 && strip->palette().color(QPalette::Window) == QColor(88, 124, 152))
            ++separators;
    EXPECT_EQ(separators, 5);
    EXPECT_FALSE(ed().SpeedButton1->isVisible());
    EXPECT_TRUE(ed().sbNew->text().isEmpty());
    QStringList menus;
    for (QAction* a : ed().menuBar()->actions())
        menus << a->text();
    // The ampersands are part of the action texts; they make the mnemonics.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "D&atabase", "&Tools", "&Deck", "&Help"}));
    // The rulings update is reachable from the editor like every other maintenance job.
    EXPECT_TRUE(ed().AddCardRulingsSummary1->isVisible());
    EXPECT_FALSE(ed().ViewComments1->isVisible());
    // The initial price text has no space before the dollar sign, unlike the text shown for a
    // card.
    EXPECT_EQ(ed().lbPrice->text(), "Price: 0$");
    // QStringList(5, "0 cards") holds five equal entries, one for each counter.
    EXPECT_EQ(counters(), QStringList(5, "0 cards"));
    // Both layers of the card view start with the blank card, fully opaque.
    QImage blank;
    // LoadBlankCard fills the image passed to it. It is converted to RGB32 here so that both sides
    // of the comparison below are in the same format.
    LoadBlankCard(blank);
    blank = blank.convertToFormat(QImage::Format_RGB32);
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(ed().CardView->Layer(layer), blank);
        EXPECT_EQ(ed().CardView->Opacity(layer), 255);
    }
    // No cross-fade is running before any card has been chosen.
    EXPECT_FALSE(ed().CardView->tViewCard->isActive());
}

// At start the base list holds every card line of the database, with "[4E] - Anchor Chain" first.
TEST_F(DeckEditor, OpensOnTheWholeBaseAndKeepsTheLastListInTempbase) {
    EXPECT_EQ(ed().BaseList().size(), db.CardLines.size());
    EXPECT_EQ(baseLines().front(), "[4E] - Anchor Chain");
    EXPECT_EQ(ed().gbBaseS->title(),
              QString("  Base: %1 cards selected  ").arg(db.CardLines.size()));
    // A select-all search is shown at the end; the saved list is the one before it.
    search("boar", true);
    ASSERT_TRUE(ed().sbFind->isChecked());
    // Destroying the shell closes the editor, and that is when tempbase.dat is written. The file
    // holds as many lines as the whole base, not the reduced search list.
    shell.reset();
    const auto saved = ReadTextLines(dataDir + "/tempbase.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), db.CardLines.size());

    // A hand-written tempbase of two lines, followed by a reload of the database and a new shell,
    // shows that the editor opens on the saved list rather than on the whole base.
    WriteTextLines(dataDir + "/tempbase.dat", {"[EM] - Cindermaw", "[SV] - Crag Wyrm"});
    FreeCardDatabase(db);
    start();
    EXPECT_EQ(baseLines(), QStringList({"[EM] - Cindermaw", "[SV] - Crag Wyrm"}));
    EXPECT_EQ(ed().gbBaseS->title(), "  Base: 2 cards selected  ");
}

// Two rounds of the filter dialog. Cancel (BitBtn2) after unticking red must leave both the list
// and the stored setting as they were; OK after unticking red and rare must store both settings
// and filter the list.
TEST_F(DeckEditor, FiltersThroughTheDialogAndCancelKeepsTheList) {
    const QStringList before = baseLines();
    whenShown([this] {
        // ciRed is the red row of the colour check list; tick changes that row's check state only.
        tick(shell->fmFilters->clbColor, ciRed, false);
        click(shell->fmFilters->BitBtn2);
    });
    click(ed().sbFilter);
    EXPECT_EQ(baseLines(), before);
    // ReadBool's third argument is returned when the key is missing, so true here covers both
    // "never written" and "written as true".
    EXPECT_TRUE(db.Settings.ReadBool("Color Filters", "Red", true));

    whenShown([this] {
        TfmFilters& f = *shell->fmFilters;
        EXPECT_TRUE(f.clbColor->item(ciRed)->checkState() == Qt::Checked); // reloaded
        tick(f.clbColor, ciRed, false);
        f.cbRRare->setChecked(false);
        click(f.bbOk);
    });
    click(ed().sbFilter);
    EXPECT_FALSE(db.Settings.ReadBool("Color Filters", "Red", true));
    EXPECT_FALSE(db.Settings.ReadBool("Rarity Filters", "Rare", true));
    ASSERT_FALSE(baseLines().isEmpty());
    EXPECT_LT(baseLines().size(), before.size());
    // Every remaining base line is split into name and edition and looked up in the database, so
    // the colour and rarity are checked on the card itself rather than on the line text.
    for (const std::string& line : ed().BaseList().Lines()) {
        const TBaseLineParts parts = SplitBaseLine(line);
        const TZandorCard card = FindCard(db, parts.Name, parts.Edition);
        EXPECT_NE(card.Color, "R") << line;
        EXPECT_NE(card.Rarity, "R") << line;
    }
    // The group box title follows the size of the filtered list.
    EXPECT_EQ(ed().gbBaseS->title(),
              QString("  Base: %1 cards selected  ").arg(baseLines().size()));
    // pbStat is the progress bar at the bottom of the window; it must be back at zero once
    // filtering is over.
    EXPECT_EQ(ed().pbStat->value(), 0);
}

// The sample base has three editions. The tournament set etExtended ticks the first two and leaves
// Saltveil unticked, etNone unticks all three, and a hand-ticked edition turns the set choice into
// "Selected".
TEST_F(DeckEditor, FilterDialogEditionSetsAndColourExclusions) {
    whenShown([this] {
        TfmFilters& f = *shell->fmFilters;
        ASSERT_EQ(f.clbEdition->count(), 3);
        EXPECT_EQ(f.clbEdition->item(1)->text(), "Emberhold");
        // Picking a tournament set ticks the editions it names (one of them is not here).
        const auto pick = [&f](int entry) {
            f.cbEditionType->setCurrentIndex(entry);
            emit f.cbEditionType->activated(entry); // as the user's choice of the entry
        };
        pick(etExtended);
        EXPECT_EQ(f.clbEdition->item(0)->checkState(), Qt::Checked);   // Fourth Codex
        EXPECT_EQ(f.clbEdition->item(1)->checkState(), Qt::Checked);   // Emberhold
        EXPECT_EQ(f.clbEdition->item(2)->checkState(), Qt::Unchecked); // Saltveil
        pick(etNone);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.clbEdition->item(i)->checkState(), Qt::Unchecked);
        // Ticking one edition by hand makes the set "Selected".
        QTest::mouseClick(f.clbEdition->viewport(), Qt::LeftButton, {},
                          f.clbEdition->visualItemRect(f.clbEdition->item(1)).center());
        tick(f.clbEdition, 1, true);
        EXPECT_EQ(f.cbEditionType->currentText(), "Selected");
        // "{and} Gold" unticks Gold, Artifacts and Land; ticking Land unticks it again.
        tick(f.clbColor, ciAndGold, true);
        EXPECT_EQ(f.clbColor->item(ciGold)->checkState(), Qt::Unchecked);
        EXPECT_EQ(f.clbColor->item(ciArtifacts)->checkState(), Qt::Unchecked);
        EXPECT_EQ(f.clbColor->item(ciLand)->checkState(), Qt::Unchecked);
        tick(f.clbColor, ciLand, true);
        EXPECT_EQ(f.clbColor->item(ciAndGold)->checkState(), Qt::Unchecked);
        // bbSpell switches every spell row at once and names the next state on its face. After the
        // first click its text is "All" and instants are unticked; the second click ticks them
        // again.
        click(f.bbSpell);
        EXPECT_EQ(f.bbSpell->text(), "All");
        EXPECT_EQ(f.clbSpell->item(siInstant)->checkState(), Qt::Unchecked);
        click(f.bbSpell);
        EXPECT_EQ(f.clbSpell->item(siInstant)->checkState(), Qt::Checked);
        click(f.bbOk);
    });
    // After OK only Emberhold stays ticked, so every line shown must begin with its code.
    click(ed().sbFilter);
    ASSERT_FALSE(baseLines().isEmpty());
    for (const QString& line : baseLines())
        EXPECT_TRUE(line.startsWith("[EM] - ")) << line.toStdString();
    // The chosen set is stored as an integer under Type Filters, and it is the "Selected" value
    // after a hand-made choice.
    EXPECT_EQ(db.Settings.ReadInteger("Type Filters", "Key", -1), etSelected);
}

// Typed letters jump to the first base line whose card name begins with them. Here "ci" selects
// the 4E Cinder Volley and scrolls it to the top line.
TEST_F(DeckEditor, FindAsYouTypeJumpsAndShowsTheCardAfterASecond) {
    QTest::keyClicks(ed().edFind, "ci");
    const int row = ed().SelectedBase();
    ASSERT_GE(row, 0);
    EXPECT_EQ(baseLines()[row], "[4E] - Cinder Volley");
    // indexAt of a point just inside the top left corner of the viewport gives the top visible
    // row.
    EXPECT_EQ(ed().lbBase->indexAt(QPoint(4, 4)).row(), row); // the top line
    // Showing the card waits one second after the last key. The price stays at its initial text
    // until tFindCard fires.
    EXPECT_TRUE(ed().tFindCard->isActive());
    EXPECT_EQ(ed().tFindCard->interval(), 1000);
    EXPECT_EQ(ed().lbPrice->text(), "Price: 0$"); // not shown yet
    // qWaitFor keeps the event loop running for up to two seconds, long enough for the one-second
    // timer to fire and fill in the price.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ed().lbPrice->text() != "Price: 0$"; }, 2000));
    EXPECT_FALSE(ed().tFindCard->isActive());

    // A letter that begins no name changes nothing and leaves the timer alone.
    ed().edFind->clear();
    QTest::keyClicks(ed().edFind, "j");
    EXPECT_EQ(ed().SelectedBase(), row);
    EXPECT_FALSE(ed().tFindCard->isActive());
}

// Builds a deck through clicks and checks each deck line's format and the five counters. Main
// lines are four spaces and a count, sideboard lines start with "SB: ", and the split card's base
// line "(Howl)" goes into the deck without the part in brackets.
TEST_F(DeckEditor, AddsDeletesCommentsAndMovesDeckLinesWithTheCounters) {
    // The window is the active one, as when the user works in it, so that focus counts.
    ed().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
    clickBase("[SV] - Barkhide Boar");
    for (int i = 0; i < 3; ++i)
        click(ed().bbAdd);
    click(ed().bbSAdd);
    clickBase("[EM] - Cinderfield");
    click(ed().bbAdd);
    clickBase("[EM] - Hush/Howl (Howl)");
    click(ed().bbAdd);
    EXPECT_EQ(deckLines(), QStringList({"    3 [SV] - Barkhide Boar", "SB: 1 [SV] - Barkhide Boar",
                                        "    1 [EM] - Cinderfield", "    1 [EM] - Hush/Howl"}));
    // Decks counts main copies only, 3 + 1 + 1 = 5, and SB counts the one sideboard copy apart.
    EXPECT_EQ(counters(), QStringList({"1 cards", "3 cards", "1 cards", "5 cards", "1 cards"}));
    // Clicking the deck buttons leaves the keyboard focus in the base list.
    EXPECT_TRUE(ed().lbBase->hasFocus());

    // Delete lowers a count, then removes the line.
    clickDeck(0);
    click(ed().bbDelete);
    EXPECT_EQ(deckLines()[0], "    2 [SV] - Barkhide Boar");
    clickDeck(2);
    click(ed().bbDelete);
    EXPECT_EQ(deckLines().size(), 3);
    EXPECT_EQ(ed().lbDeck->currentRow(), 1);
    // Decks is now 2 + 1 = 3, and the mana counter went back to zero with Cinderfield.
    EXPECT_EQ(counters(), QStringList({"0 cards", "2 cards", "1 cards", "3 cards", "1 cards"}));

    // A comment goes before the selected line; a Cyrillic one is refused.
    clickDeck(1);
    addComment("sideboard");
    EXPECT_EQ(deckLines()[1], "// sideboard");
    // A comment in Cyrillic letters is refused with one error box, and the deck keeps its four
    // lines.
    addComment(QStringLiteral("Сайдборд"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_EQ(deckLines().size(), 4);

    // Up and down move the selected line and keep it selected.
    clickDeck(3);
    click(ed().sbUp);
    EXPECT_EQ(deckLines()[2], "    1 [EM] - Hush/Howl");
    EXPECT_EQ(ed().lbDeck->currentRow(), 2);
    click(ed().sbDown);
    click(ed().sbDown); // already last
    EXPECT_EQ(deckLines()[3], "    1 [EM] - Hush/Howl");

    // The New button empties the deck, its name and every counter.
    click(ed().sbNew);
    EXPECT_TRUE(deckLines().isEmpty());
    EXPECT_TRUE(ed().edDName->text().isEmpty());
    EXPECT_EQ(counters(), QStringList(5, "0 cards"));
}

// Covers saving under a new name, the replace question for an existing file, a failed write, a
// cancelled dialog and loading an old-format deck.
TEST_F(DeckEditor, SavesAsksBeforeReplacingAndLoadsDecks) {
    clickBase("[EM] - Cindermaw");
    click(ed().bbAdd);
    click(ed().bbAdd);
    ed().edDName->setText("Fire");
    // The chosen path has no extension. The written file is fire.dec, the deck name becomes the
    // file's base name, and each line ends in CR LF.
    saveChoice = QString::fromStdString(dir.File("fire"));
    click(ed().sbSave);
    EXPECT_EQ(ReadBytes(dir.File("fire.dec")), "    2 [EM] - Cindermaw\r\n");
    EXPECT_EQ(ed().edDName->text(), "fire");
    EXPECT_TRUE(messages.empty());

    // The file exists now: No keeps it, Yes replaces it.
    click(ed().bbAdd);
    // answer is what the fixture's message box hands back. false stands for No on the replace
    // question.
    answer = false;
    click(ed().sbSave);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Save Deck...");
    EXPECT_EQ(messages[0].Kind, TMessageKind::Warning);
    EXPECT_FALSE(messages[0].DefaultYes);
    // The question ends with the path's file name. Its two lines are split by a lone "\r", not by
    // "\n".
    EXPECT_TRUE(messages[0].Text.endsWith("fire.dec already exists.\rDo you want to replace it?"));
    // After No the file still holds the earlier two copies, although the deck now has three.
    EXPECT_EQ(ReadBytes(dir.File("fire.dec")), "    2 [EM] - Cindermaw\r\n");
    answer = true;
    click(ed().sbSave);
    EXPECT_EQ(ReadBytes(dir.File("fire.dec")), "    3 [EM] - Cindermaw\r\n");

    // A failed write leaves the old file and the deck name, and says so.
    {
        // While failing is alive, file writes fail and are counted. The brace block limits the
        // failing writes to this one save.
        TFailingWriter failing;
        ed().edDName->setText("other");
        saveChoice = QString::fromStdString(dir.File("other.dec"));
        click(ed().sbSave);
        EXPECT_EQ(failing.Attempts, 1);
    }
    EXPECT_EQ(messages.back().Caption, ErrorCaption);
    // The failed save leaves no file behind, and the deck is still shown as it was.
    EXPECT_FALSE(FileExists(dir.File("other.dec")));
    EXPECT_EQ(deckLines(), QStringList({"    3 [EM] - Cindermaw"}));

    // Cancelling the save dialog changes nothing.
    saveChoice.clear();
    // The number of message boxes is noted so that the save with the cleared choice can be seen to
    // add none.
    const std::size_t boxes = messages.size();
    click(ed().sbSave);
    EXPECT_EQ(messages.size(), boxes);

    // Loading an old-format deck shows it converted and leaves the file as it was.
    const std::string oldDeck = dataDir + "/decks/old_fen_shades.dec";
    const std::string oldBytes = ReadBytes(oldDeck);
    click(ed().sbNew);
    openChoice = QString::fromStdString(oldDeck);
    click(ed().sbLoad);
    EXPECT_EQ(ed().edDName->text(), "old_fen_shades");
    ASSERT_GE(deckLines().size(), 2);
    EXPECT_TRUE(deckLines()[1].startsWith("    22 [")) << deckLines()[1].toStdString();
    EXPECT_TRUE(deckLines()[1].endsWith("] - Morrow Fen"));
    EXPECT_EQ(ReadBytes(oldDeck), oldBytes);
    EXPECT_NE(ed().lbDecks->text(), "0 cards");
    // Loading a deck moves the database's deck folder to the folder of that deck.
    EXPECT_EQ(db.DeckDir, dataDir + "/decks");

    // The round trip: what was saved loads back line for line.
    openChoice = QString::fromStdString(dir.File("fire.dec"));
    click(ed().sbLoad);
    EXPECT_EQ(deckLines(), QStringList({"    3 [EM] - Cindermaw"}));
    EXPECT_EQ(counters(), QStringList({"0 cards", "3 cards", "0 cards", "3 cards", "0 cards"}));
}

// The Apprentice export writes a "//NAME: " line with the deck name, then each card line with its
// edition code dropped (leaving two spaces before the name); "SB: " prefixes and comments pass
// through unchanged.
TEST_F(DeckEditor, ExportsForApprenticeAndRejectsBrokenCounts) {
    saveDialogs = 0;
    // An empty deck does not even ask for a file: saveDialogs stays 0.
    ed().SaveApprendic1->trigger(); // an empty deck exports nothing
    EXPECT_EQ(saveDialogs, 0);
    WriteBytes(dir.File("mixed.dec"), "    3 [EM] - Cindermaw\r\nSB: 2 [SV] - Crag Wyrm\r\n"
                                      "// plan B\r\n");
    openChoice = QString::fromStdString(dir.File("mixed.dec"));
    click(ed().sbLoad);
    saveChoice = QString::fromStdString(dir.File("appr.dec"));
    ed().SaveApprendic1->trigger();
    EXPECT_EQ(ReadBytes(dir.File("appr.dec")),
              "//NAME: mixed\r\n    3  Cindermaw\r\nSB: 2  Crag Wyrm\r\n// plan B\r\n");
    EXPECT_EQ(ed().edDName->text(), "mixed");

    // A hand-edited count that is no number gives the conversion message and changes nothing.
    WriteBytes(dir.File("bad.dec"), "    x3 [EM] - Cindermaw\r\n");
    openChoice = QString::fromStdString(dir.File("bad.dec"));
    click(ed().sbLoad);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Caption, ErrorCaption);
    EXPECT_TRUE(messages.back().Text.contains("x3"));
    clickDeck(0);
    click(ed().bbDelete);
    EXPECT_EQ(deckLines(), QStringList({"    x3 [EM] - Cindermaw"}));
}

// A click on a base line shows the card's price, its rulings with rule references marked as hot
// spots, and its text as the card view's tool tip, then starts the cross-fade.
TEST_F(DeckEditor, BaseClickShowsPriceRulingsFaceAndHotSpotOpensTheRule) {
    clickBase("[SV] - Blasting Gale");
    const TZandorCard card = FindCard(db, "Blasting Gale", "SV");
    // The price text for a card has a space before the dollar sign, unlike the initial "Price:
    // 0$".
    EXPECT_EQ(ed().lbPrice->text(), ToDisplay("Price: " + card.Value + " $"));
    const QString memo = ed().mmErrata->toPlainText();
    EXPECT_TRUE(memo.contains("Rulings:"));
    EXPECT_TRUE(memo.contains("<Rule 212.3b.>")) << memo.toStdString();
    EXPECT_EQ(ed().CardView->toolTip(), ToDisplay(PlainCardText(card.Text)));
    EXPECT_TRUE(ed().CardView->tViewCard->isActive());
    // A card that is not split gets no tabs in tcStat.
    EXPECT_EQ(ed().tcStat->count(), 0);

    // A click on the hot spot jumps to the rule's topic of the help file.
    QTextCursor found = ed().mmErrata->document()->find("Rule 212.3b.");
    ASSERT_FALSE(found.isNull());
    found.setPosition(found.selectionStart() + 3);
    ed().mmErrata->setTextCursor(found);
    // The memo may need to scroll for the cursor to be visible; without this the click point could
    // fall outside the viewport.
    ed().mmErrata->ensureCursorVisible();
    const QPoint spot = ed().mmErrata->cursorRect(found).center();
    QTest::mouseClick(ed().mmErrata->viewport(), Qt::LeftButton, {}, spot);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(HelpViewer().isVisible());
    // The help viewer opens on the topic named by the text after "Rule", in the rules help file
    // below the program folder.
    EXPECT_EQ(HelpViewer().CurrentTopic(), "212.3b.");
    EXPECT_EQ(shell->HelpFile, shell->ProgramDir() + "/help/mRuleE.hlp");
}

// Drives the card view's cross-fade by calling the timer slot directly. Layer 0 holds the new face
// from the start, and layer 1's opacity drops by 62 each tick: 255, 193, 131, 69, 7.
TEST_F(DeckEditor, CrossFadesInFourStepsAndSwapsOnTheFifth) {
    clickBase("[EM] - Cindermaw");
    TCardView& view = *ed().CardView;
    const QImage face = view.CardBitmap().convertToFormat(QImage::Format_RGB32);
    // The fade timer fires every 55 ms.
    EXPECT_EQ(view.tViewCard->interval(), 55);
    EXPECT_EQ(view.Layer(0), face); // the new face waits beneath
    std::vector<int> steps{view.Opacity(1)};
    for (int i = 0; i < 4; ++i) {
        view.tViewCardTimer();
        steps.push_back(view.Opacity(1));
    }
    EXPECT_EQ(steps, std::vector<int>({255, 193, 131, 69, 7}));
    EXPECT_TRUE(view.tViewCard->isActive());
    // The fifth tick stops the timer, copies the new face into layer 1 and sets both opacities
    // back to 255.
    view.tViewCardTimer();
    EXPECT_FALSE(view.tViewCard->isActive());
    EXPECT_EQ(view.Layer(1), face);
    EXPECT_EQ(view.Opacity(0), 255);
    EXPECT_EQ(view.Opacity(1), 255);
    // The point 105,150 is the centre of the 210 by 300 card view. Once the fade is over the
    // composed image shows the new face there.
    EXPECT_EQ(view.Composed().pixel(105, 150), face.pixel(105, 150));

    // The window timer itself runs the fade to its end.
    clickBase("[SV] - Crag Wyrm");
    const QImage wyrm = view.CardBitmap().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.tViewCard->isActive(); }, 2000));
    EXPECT_EQ(view.Layer(1), wyrm);

    // With the animation switched off the face shows at once; a split card's tab still fades.
    db.ProgramOptions.UseAnim = true;
    clickBase("[EM] - Hush/Howl (Hush)");
    EXPECT_FALSE(view.tViewCard->isActive());
    // A split card gets one tab per half, the first one current. Changing to the other tab starts
    // a fade to that half's face.
    ASSERT_EQ(ed().tcStat->count(), 2);
    EXPECT_EQ(ed().tcStat->tabText(0), "Hush");
    EXPECT_EQ(ed().tcStat->tabText(1), "Howl");
    EXPECT_EQ(ed().tcStat->currentIndex(), 0);
    ed().tcStat->setCurrentIndex(1);
    EXPECT_TRUE(view.tViewCard->isActive());
}

// While an arrow key is held the face is not drawn. The line, price and rulings follow each step,
// and the face is only drawn once the key comes up.
TEST_F(DeckEditor, HeldArrowKeysFollowWithPriceAndDrawTheFaceOnRelease) {
    clickBase("[4E] - Anchor Chain");
    // The fade started by the click is stopped, so any running timer afterwards comes from the key
    // handling.
    ed().CardView->tViewCard->stop();
    const QImage before = ed().CardView->Layer(0);
    ed().lbBase->setFocus();
    // keyPress without keyRelease acts as a held key. The selection moves and SuspendFace reports
    // that the face is held back.
    QTest::keyPress(ed().lbBase, Qt::Key_Down);
    EXPECT_EQ(ed().SelectedBase(), 1);
    EXPECT_TRUE(ed().SuspendFace());
    EXPECT_FALSE(ed().CardView->tViewCard->isActive());
    EXPECT_EQ(ed().CardView->Layer(0), before);
    QTest::keyPress(ed().lbBase, Qt::Key_Down);
    EXPECT_EQ(ed().SelectedBase(), 2);
    const QString memo = ed().mmErrata->toPlainText();
    EXPECT_TRUE(memo.contains("Ashen Crossing")) << memo.toStdString();
    // The release ends the hold and starts the fade for the line reached, with the rulings text
    // left as it was.
    QTest::keyRelease(ed().lbBase, Qt::Key_Down);
    EXPECT_FALSE(ed().SuspendFace());
    EXPECT_TRUE(ed().CardView->tViewCard->isActive());
    EXPECT_EQ(ed().mmErrata->toPlainText(), memo);
}

// A click on a deck line selects that card's base line and scrolls so that it is the second
// visible row. For a split card the line chosen is the first half's, "(Hush)".
TEST_F(DeckEditor, DeckClickSelectsTheBaseLineAsSecondVisibleAndShowsTheCard) {
    WriteBytes(dir.File("split.dec"), "    2 [EM] - Hush/Howl\r\n    1 [SV] - Crag Wyrm\r\n");
    openChoice = QString::fromStdString(dir.File("split.dec"));
    click(ed().sbLoad);
    clickDeck(0);
    const int row = baseLines().indexOf("[EM] - Hush/Howl (Hush)");
    EXPECT_EQ(ed().lbBase->currentIndex().row(), row);
    // The top visible row is the one just above the selected row.
    EXPECT_EQ(ed().lbBase->indexAt(QPoint(4, 4)).row(), row - 1);
    ASSERT_EQ(ed().tcStat->count(), 2);
    EXPECT_EQ(ed().tcStat->tabText(1), "Howl");
    // lbEditionHide shows the edition code of the card shown.
    EXPECT_EQ(ed().lbEditionHide->text(), "EM");
    // The second deck line is a plain card: the tabs go away and the memo shows its errata.
    clickDeck(1);
    EXPECT_EQ(ed().tcStat->count(), 0);
    EXPECT_TRUE(ed().mmErrata->toPlainText().contains("Errata:"));
}

// Covers search in jump mode, Find Next, select-all mode and its release, a refused term, and a
// cancelled dialog.
TEST_F(DeckEditor, SearchesInBothModesAndFindsNext) {
    // In jump mode the find button does not stay down, and the first match in card-list order is
    // selected: the 4E Barkhide Boar.
    search("boar", false);
    EXPECT_FALSE(ed().sbFind->isChecked());
    ASSERT_GE(ed().SelectedBase(), 0);
    EXPECT_EQ(baseLines()[ed().SelectedBase()], "[4E] - Barkhide Boar");
    click(ed().sbFindNext);
    EXPECT_EQ(baseLines()[ed().SelectedBase()], "[SV] - Barkhide Boar");
    // Five more steps go five matches further, in card-list order, and stop at the last.
    std::vector<long long> matches;
    const TCardFilter filter = TCardFilter::FromSettings(db.Settings);
    // The text is taken by value so that it can be lowered in place. The cast to unsigned char
    // keeps tolower defined for bytes above 127.
    const auto holdsBoar = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text.find("boar") != std::string::npos;
    };
    for (std::size_t n = 0; n < db.CardLines.size(); ++n) {
        const TZandorCard card = ParseCardLine(db.CardLines[n]);
        if (filter.Passes(card) &&
            (holdsBoar(card.Name) || holdsBoar(card.CardType) || holdsBoar(card.Text)))
            matches.push_back(static_cast<long long>(n));
    }
    ASSERT_GE(matches.size(), 2u);
    EXPECT_EQ(ed().Search().LastFoundLine(), matches[1]);
    for (int i = 0; i < 5; ++i)
        click(ed().sbFindNext);
    // After the second match, five more Find Next clicks would reach match index 6. With fewer
    // matches the search stays on the last one: with four matches it ends on index 3.
    EXPECT_EQ(ed().Search().LastFoundLine(), matches[std::min<std::size_t>(6, matches.size() - 1)]);

    const int all = baseLines().size();
    // Select-all mode keeps the button down and reduces the list to lines whose name holds "Boar"
    // or whose card text holds "oar".
    search("boar", true);
    EXPECT_TRUE(ed().sbFind->isChecked());
    ASSERT_FALSE(baseLines().isEmpty());
    for (const QString& line : baseLines())
        EXPECT_TRUE(line.contains("Boar", Qt::CaseInsensitive) ||
                    FindCard(db, SplitBaseLine(line.toStdString()).Name, "").Text.find("oar") !=
                        std::string::npos)
            << line.toStdString();
    EXPECT_EQ(ed().gbBaseS->title(),
              QString("  Base: %1 cards selected  ").arg(baseLines().size()));
    // A click on the held-down button releases it and brings back the whole list.
    click(ed().sbFind); // released: the list comes back
    EXPECT_FALSE(ed().sbFind->isChecked());
    EXPECT_EQ(baseLines().size(), all);

    // A term the card base's code page cannot hold is refused and says why.
    search(QStringLiteral("дракон"), true);
    EXPECT_FALSE(ed().sbFind->isChecked());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_EQ(baseLines().size(), all);

    // Cancelling the dialog leaves the button up and the list as it was.
    whenShown([this] { click(shell->fmFindCard->bbCancel); });
    click(ed().sbFind);
    EXPECT_FALSE(ed().sbFind->isChecked());
    EXPECT_EQ(baseLines().size(), all);
}

// Statistics and test play hand the deck to the shell. Test play goes to the play table, or back
// to the load deck dialog when that dialog is shown; closing the editor brings back the launcher.
TEST_F(DeckEditor, TestPlayAndClosingRouteThroughTheShell) {
    QSignalSpy statistics(&ed(), &TfmDeckED::StatisticsRequested);
    // With an empty deck the statistics button neither opens anything nor emits
    // StatisticsRequested.
    click(ed().sbStat); // an empty deck: nothing happens
    EXPECT_EQ(statistics.count(), 0);
    clickBase("[EM] - Cindermaw");
    click(ed().bbAdd);
    // The command shows the deck in the statistics window, modally.
    bool shown = false;
    QString firstCard;
    // Runs while the modal statistics window is up. It records whether the window is visible and
    // the texts of the first row of sgDeck, then closes the window with reject so that trigger
    // returns.
    whenShown([&] {
        shown = shell->fmStat->isVisible();
        for (int c = 0; c < shell->fmStat->sgDeck->columnCount(); ++c)
            if (auto* item = shell->fmStat->sgDeck->item(0, c))
                firstCard += item->text() + "|";
        shell->fmStat->reject();
    });
    ed().Statistics1->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(firstCard.contains("Cindermaw")) << firstCard.toStdString();
    ASSERT_EQ(statistics.count(), 1);
    // The signal carries the deck lines exactly as shown, with their four-space prefix.
    EXPECT_EQ(statistics[0][0].value<std::vector<std::string>>(),
              std::vector<std::string>({"    1 [EM] - Cindermaw"}));
    // fmPlay is a guarded pointer; data() gives the play table widget itself.
    QWidget* table = shell->fmPlay.data();
    click(ed().sbTest);
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(ed().isVisible());
    // PlayOrigin records where test play was started from. It is "DeckED" here, and it goes back
    // to "Main" once the editor is closed.
    EXPECT_EQ(db.PlayOrigin, "DeckED");
    EXPECT_EQ(PlayTestDecks().Player1Deck, std::vector<std::string>({"    1 [EM] - Cindermaw"}));
    table->hide();
    // The shell's handler for a closed play table shows the editor again, with the deck untouched.
    shell->PlayTableClosed();
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(deckLines(), QStringList({"    1 [EM] - Cindermaw"}));

    // Opened from the load deck dialog, the deck goes back to it instead.
    QWidget* loadDeck = shell->fmLoadDeck.data();
    loadDeck->show();
    PlayTestDecks().Player1Deck.clear();
    QSignalSpy returned(&ed(), &TfmDeckED::DeckForLoadDialog);
    click(ed().sbTest);
    ASSERT_EQ(returned.count(), 1);
    EXPECT_TRUE(PlayTestDecks().Player1Deck.empty());
    EXPECT_FALSE(ed().isVisible());
    loadDeck->hide();

    // Closing the editor shows the launcher again.
    ed().show();
    shell->fmMain->hide();
    ed().close();
    EXPECT_FALSE(ed().isVisible());
    EXPECT_TRUE(shell->fmMain->isVisible());
    EXPECT_EQ(db.PlayOrigin, "Main");
}

// LookBase1 checked means the base can only be looked at: EditCard1 is disabled and the pop-up's
// edit entry emits nothing. Unchecking it lets the pop-up entry emit EditCardRequested with the
// selected base line.
TEST_F(DeckEditor, LookBaseTogglesEditCardAndThePopUpEntry) {
    QSignalSpy edits(&ed(), &TfmDeckED::EditCardRequested);
    EXPECT_TRUE(ed().LookBase1->isChecked());
    EXPECT_FALSE(ed().EditCard1->isEnabled());
    // A right click also moves the selection and shows the card, as a left click does.
    clickBase("[SV] - Crag Wyrm", Qt::RightButton);
    EXPECT_EQ(baseLines()[ed().SelectedBase()], "[SV] - Crag Wyrm");
    EXPECT_NE(ed().lbPrice->text(), "Price: 0$"); // the right button shows the card too
    ed().pmEditCard->trigger();
    EXPECT_EQ(edits.count(), 0);
    ed().LookBase1->trigger();
    EXPECT_TRUE(ed().EditCard1->isEnabled());
    // The card edit dialog comes up; the user cancels it.
    whenShown([] { QApplication::activeModalWidget()->close(); });
    ed().pmEditCard->trigger();
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits[0][0].value<std::string>(), "[SV] - Crag Wyrm");
    ed().LookBase1->trigger();
    EXPECT_FALSE(ed().EditCard1->isEnabled());
    // Adding to the proxy list does not depend on LookBase1. It emits the selected base line with
    // LookBase1 checked again.
    QSignalSpy proxies(&ed(), &TfmDeckED::ProxyLineRequested);
    ed().pmAddToProxy->trigger();
    ASSERT_EQ(proxies.count(), 1);
    EXPECT_EQ(proxies[0][0].value<std::string>(), "[SV] - Crag Wyrm");
    // The pop-up menu is hidden so that it is not left open past the end of the test.
    ed().pmBase->hide();
}

// The hidden version button appends one version record to cardlist.dat on each click. Two clicks
// on a sample base that already has one give three lines that begin "Version", TAB, "@@", TAB.
TEST_F(DeckEditor, VersionButtonAppendsTheRecordAndF1OpensTheContents) {
    ed().SpeedButton1->click();
    ed().SpeedButton1->click();
    const auto lines = ReadTextLines(dataDir + "/cardlist.dat");
    ASSERT_TRUE(lines);
    int versions = 0;
    for (const std::string& line : *lines)
        if (line.rfind("Version\t@@\t", 0) == 0) {
            ++versions;
            EXPECT_NE(line.find("Base 0.8 version"), std::string::npos);
        }
    EXPECT_EQ(versions, 3); // the sample base's own and the two added
    // After the append the record is also in the loaded database, found by the name "Version" and
    // the edition "@@".
    EXPECT_EQ(FindCard(db, "Version", "@@").Name, "Version");
    {
        // A failed save says so and leaves the list as the file has it.
        TFailingWriter failing;
        ed().SpeedButton1->click();
        EXPECT_EQ(failing.Attempts, 1);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_EQ(db.CardLines.Lines(), *lines);

    // HelpFile is cleared so that F1 must set it again to the rules help file.
    shell->HelpFile.clear();
    ed().activateWindow();
    QTest::keyClick(ed().lbBase, Qt::Key_F1);
    EXPECT_TRUE(HelpViewer().isVisible());
    EXPECT_EQ(shell->HelpFile, shell->ProgramDir() + "/help/mRuleE.hlp");
}

// The base list holds only two lines, and the first "boar" match in card-list order is the 4E
// card, which is not among them. Jump mode then selects no line, and Find Next goes on to the SV
// card at row 1.
TEST_F(DeckEditor, AMatchOutsideTheListSelectsNothingAndFindNextGoesOn) {
    shell.reset();
    WriteTextLines(dataDir + "/tempbase.dat", {"[EM] - Cindermaw", "[SV] - Barkhide Boar"});
    FreeCardDatabase(db);
    start();
    clickBase("[EM] - Cindermaw");
    search("boar", false); // the first boar, of 4E, is not in the list
    EXPECT_EQ(ed().SelectedBase(), -1);
    click(ed().sbFindNext);
    ASSERT_EQ(ed().SelectedBase(), 1);
    const long long last = ed().Search().LastFoundLine();
    // With no further match, Find Next keeps both the selection and the last found index.
    click(ed().sbFindNext); // no further boar
    EXPECT_EQ(ed().SelectedBase(), 1);
    EXPECT_EQ(ed().Search().LastFoundLine(), last);
}

// A picture file that cannot be read is reported once for its card, even when the card is shown
// again after another one. The face is still drawn without its art and the fade still starts.
TEST_F(DeckEditor, ABrokenPictureIsNamedOnceAndTheCardStillShows) {
    // Pictures are looked up in per-edition folders under PicDir, here pics/EM, so the broken file
    // is the one for Cindermaw of Emberhold.
    db.PicDir = dir.File("pics");
    std::filesystem::create_directories(dir.File("pics/EM"));
    WriteBytes(dir.File("pics/EM/Cindermaw.jpg"), "not a picture");
    clickBase("[EM] - Cindermaw");
    clickBase("[SV] - Crag Wyrm");
    clickBase("[EM] - Cindermaw");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_TRUE(messages[0].Text.contains("Cindermaw.jpg"));
    EXPECT_FALSE(ed().CardView->LastFace().ArtDrawn);
    EXPECT_TRUE(ed().CardView->tViewCard->isActive());
}

TEST_F(DeckEditor, ARulesTextTooLongToLayOutIsSaidOncePerCard) {
    // A broken card line whose rules text runs on and on: the face shows its start.
    shell.reset();
    std::vector<std::string> cards = ReadTextLines(dataDir + "/cardlist.dat").value();
    for (std::string& line : cards) {
        if (line.rfind("Cindermaw\t", 0) != 0)
            continue;
        // Starting from index 0 and searching from textEnd + 1 each time, four passes leave
        // textEnd on the fourth TAB of the line. The text inserted at that position becomes the
        // end of the rules text.
        std::size_t textEnd = 0; // the TAB after the rules text, the fourth field
        for (int tab = 0; tab < 4; ++tab)
            textEnd = line.find('\t', textEnd + 1);
        std::string more;
        // Each piece is 17 characters long, so 500 of them add 8500 characters, more than the 4000
        // the face can lay out.
        for (int i = 0; i < 500; ++i)
            more += " Cindermaw roars.";
        line.insert(textEnd, more);
    }
    WriteTextLines(dataDir + "/cardlist.dat", cards);
    FreeCardDatabase(db);
    start();
    clickBase("[EM] - Cindermaw");
    clickBase("[SV] - Crag Wyrm");
    clickBase("[EM] - Cindermaw");
    // Showing Cindermaw twice with Crag Wyrm in between gives the message only once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_EQ(messages[0].Text, "The rules text of \"Cindermaw\" is longer than 4000 "
                                "characters; only its start is shown.");
    // RulesCut tells that the face was drawn with the rules text cut short.
    EXPECT_TRUE(ed().CardView->LastFace().RulesCut);
}

// With an empty data folder the base list is empty, and every command on it ends without a change
// and without a message box.
TEST_F(DeckEditor, AnEmptyDataFolderGivesAnEmptyListAndCommandsThatDoNothing) {
    shell.reset();
    FreeCardDatabase(db);
    // dataDir is changed before start, so the new shell reads the empty folder.
    dataDir = dir.File("empty");
    std::filesystem::create_directories(dataDir);
    start();
    EXPECT_TRUE(ed().BaseList().empty());
    EXPECT_EQ(ed().gbBaseS->title(), "  Base: 0 cards selected  ");
    click(ed().bbAdd);
    click(ed().bbSAdd);
    click(ed().bbDelete);
    click(ed().sbUp);
    click(ed().sbFindNext);
    // A select-all search with nothing to search does not leave the button down.
    search("boar", true); // no list to search: the button goes up again
    EXPECT_FALSE(ed().sbFind->isChecked());
    whenShown([this] {
        EXPECT_EQ(shell->fmFilters->clbEdition->count(), 0);
        click(shell->fmFilters->bbOk);
    });
    click(ed().sbFilter);
    EXPECT_TRUE(ed().BaseList().empty());
    EXPECT_TRUE(deckLines().isEmpty());
    EXPECT_TRUE(messages.empty());

    // The comment dialog keeps its last text for the next use.
    addComment("first");
    whenShown([this] {
        EXPECT_EQ(shell->fmResult->edText->text(), "first");
        click(shell->fmResult->bbCancel);
    });
    click(ed().bbComment);
    EXPECT_EQ(deckLines(), QStringList({"// first"}));
}

TEST_F(DeckEditor, TestPlayWithoutAPlayTableKeepsTheEditorOnScreen) {
    // A shell whose play table could not be made: the editor must not vanish.
    delete shell->fmPlay;
    ASSERT_TRUE(shell->fmPlay.isNull());
    shell->fmMain->hide();
    clickBase("[EM] - Cindermaw");
    click(ed().bbAdd);
    click(ed().sbTest);
    // Both the button and the menu entry leave the editor visible when there is no play table, and
    // PlayOrigin stays "Main".
    EXPECT_TRUE(ed().isVisible());
    ed().Testplay1->trigger();
    EXPECT_TRUE(ed().isVisible());
    EXPECT_EQ(db.PlayOrigin, "Main");
    // Closing it still leads back to the launcher, so the program can be ended.
    ed().close();
    EXPECT_TRUE(shell->fmMain->isVisible());
}

// Each keyboard move from Blasting Gale must show the same rulings, price and tool tip as a click
// on the line it reaches. Every line of the base starts with "[", so typing "[" moves to the next
// line.
TEST_F(DeckEditor, EveryKeyboardMoveInTheBaseListShowsTheWholeCard) {
    // Every base line begins with "[", so a typed "[" moves to the next line.
    const QString start = "[SV] - Blasting Gale";
    // letter 0 means the move is the key itself; a letter other than 0 is typed as text instead.
    const struct {
        Qt::Key key;
        char letter;
    } moves[] = {{Qt::Key_End, 0},    {Qt::Key_Home, 0}, {Qt::Key_PageDown, 0},
                 {Qt::Key_PageUp, 0}, {Qt::Key_Down, 0}, {Qt::Key_unknown, '['}};
    for (const auto& move : moves) {
        clickBase(start);
        const QString startMemo = ed().mmErrata->toPlainText();
        const int before = ed().SelectedBase();
        ed().lbBase->setFocus();
        if (move.letter) {
            QTest::keyClick(ed().lbBase, move.letter);
        } else {
            // From Blasting Gale there may be no page above, so End first puts the selection where
            // Page Up has somewhere to go.
            if (move.key == Qt::Key_PageUp)
                QTest::keyClick(ed().lbBase, Qt::Key_End); // somewhere to page up from
            QTest::keyClick(ed().lbBase, move.key);
        }
        const int row = ed().SelectedBase();
        ASSERT_GE(row, 0);
        // A move that selects no new line would make the comparison below say nothing, so the test
        // stops here and names the key and letter.
        ASSERT_NE(row, before) << move.key << " " << move.letter;
        const QString memo = ed().mmErrata->toPlainText();
        const QString price = ed().lbPrice->text();
        const QString hint = ed().CardView->toolTip();
        // A click on the same line shows exactly the same.
        clickBase(baseLines()[row]);
        EXPECT_EQ(memo, ed().mmErrata->toPlainText()) << baseLines()[row].toStdString();
        EXPECT_NE(memo, startMemo) << baseLines()[row].toStdString();
        EXPECT_EQ(price, ed().lbPrice->text());
        EXPECT_EQ(hint, ed().CardView->toolTip());
    }
}

// Keys in the deck list show the card of the line reached, as clicks do. Down to Blasting Gale
// shows its memo and price, drops the split card's tabs and selects its base line; Home back to
// the split card brings the two tabs back.
TEST_F(DeckEditor, KeyboardMovesInTheDeckListShowTheCard) {
    WriteBytes(dir.File("two.dec"), "    2 [EM] - Hush/Howl\r\n    1 [SV] - Blasting Gale\r\n");
    openChoice = QString::fromStdString(dir.File("two.dec"));
    click(ed().sbLoad);
    clickDeck(1);
    const QString galeMemo = ed().mmErrata->toPlainText();
    const QString galePrice = ed().lbPrice->text();
    clickDeck(0);
    ASSERT_EQ(ed().tcStat->count(), 2);
    ASSERT_NE(ed().mmErrata->toPlainText(), galeMemo);
    ed().lbDeck->setFocus();
    QTest::keyClick(ed().lbDeck, Qt::Key_Down);
    EXPECT_EQ(ed().lbDeck->currentRow(), 1);
    EXPECT_EQ(ed().mmErrata->toPlainText(), galeMemo);
    EXPECT_EQ(ed().lbPrice->text(), galePrice);
    EXPECT_EQ(ed().tcStat->count(), 0);
    EXPECT_EQ(baseLines()[ed().lbBase->currentIndex().row()], "[SV] - Blasting Gale");
    QTest::keyClick(ed().lbDeck, Qt::Key_Home);
    EXPECT_EQ(ed().tcStat->count(), 2);
}

// A cancelled find dialog leaves the last search in force. Find Next goes on from the 4E boar to
// the SV boar, and the dialog opened again shows the search that was made: "boar", name on,
// select-all off.
TEST_F(DeckEditor, FindNextAfterACancelledDialogGoesOnWithTheLastSearch) {
    search("boar", false);
    ASSERT_EQ(baseLines()[ed().SelectedBase()], "[4E] - Barkhide Boar");
    // The user changes the dialog and thinks better of it.
    whenShown([this] {
        TfmFindCard& find = *shell->fmFindCard;
        find.cbFind1->setEditText("wyrm");
        find.cbName->setChecked(false);
        find.cbSelectMatch->setChecked(true);
        click(find.bbCancel);
    });
    click(ed().sbFind);
    EXPECT_FALSE(ed().sbFind->isChecked());
    click(ed().sbFindNext);
    EXPECT_EQ(baseLines()[ed().SelectedBase()], "[SV] - Barkhide Boar");
    // The dialog shows the search that was made, not the one that was cancelled.
    QString term;
    bool name = false, selectAll = true;
    whenShown([&] {
        TfmFindCard& find = *shell->fmFindCard;
        term = find.cbFind1->currentText();
        name = find.cbName->isChecked();
        selectAll = find.cbSelectMatch->isChecked();
        click(find.bbCancel);
    });
    click(ed().sbFind);
    EXPECT_EQ(term, "boar");
    EXPECT_TRUE(name);
    EXPECT_FALSE(selectAll);
}

// A right click below the last row selects no line and shows no pop-up menu; a right click on the
// last row selects it and shows the menu. A select-all search makes the list short enough to leave
// empty room below.
TEST_F(DeckEditor, ARightClickBelowTheLastLineActsOnNoLine) {
    search("boar", true); // a short list that leaves room below its last line
    ASSERT_TRUE(ed().sbFind->isChecked());
    ASSERT_GE(baseLines().size(), 1);
    clickBase(baseLines()[0]);
    const QModelIndex last = ed().BaseModel().index(static_cast<int>(baseLines().size() - 1));
    // The point lies 20 pixels below the last row's bottom edge. The two assertions make sure it
    // is still inside the viewport and on no row.
    const QPoint below = ed().lbBase->visualRect(last).bottomLeft() + QPoint(10, 20);
    ASSERT_LT(below.y(), ed().lbBase->viewport()->height());
    ASSERT_FALSE(ed().lbBase->indexAt(below).isValid());
    QTest::mouseClick(ed().lbBase->viewport(), Qt::RightButton, {}, below);
    // QTest::mouseClick sends no context menu event, so the event is built and sent to the
    // viewport by hand, with the global position mapped from the local one.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, below,
                           ed().lbBase->viewport()->mapToGlobal(below));
    QApplication::sendEvent(ed().lbBase->viewport(), &menu);
    EXPECT_FALSE(ed().pmBase->isVisible());
    ed().pmBase->hide();
    // On a line the menu comes up.
    const QPoint on = ed().lbBase->visualRect(last).center();
    QTest::mouseClick(ed().lbBase->viewport(), Qt::RightButton, {}, on);
    QContextMenuEvent onLine(QContextMenuEvent::Mouse, on,
                             ed().lbBase->viewport()->mapToGlobal(on));
    QApplication::sendEvent(ed().lbBase->viewport(), &onLine);
    EXPECT_TRUE(ed().pmBase->isVisible());
    EXPECT_EQ(ed().SelectedBase(), last.row());
    ed().pmBase->hide();
}

// The pop-up's edit entry is enabled and disabled together with EditCard1, following each switch
// of LookBase1.
TEST_F(DeckEditor, ThePopUpEditCardFollowsLookBaseLikeTheMenuEntry) {
    EXPECT_TRUE(ed().LookBase1->isChecked());
    EXPECT_FALSE(ed().pmEditCard->isEnabled());
    ed().LookBase1->trigger();
    EXPECT_TRUE(ed().EditCard1->isEnabled());
    EXPECT_TRUE(ed().pmEditCard->isEnabled());
    ed().LookBase1->trigger();
    EXPECT_FALSE(ed().pmEditCard->isEnabled());
}

// A held arrow key holds the face back until the focus leaves the list, after which the face is
// drawn. Keys that move nothing, such as Shift, hold nothing back.
TEST_F(DeckEditor, AFaceHeldBackByAKeyIsDrawnWhenTheFocusLeaves) {
    ed().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
    clickBase("[4E] - Anchor Chain");
    // The fade from the click is stopped, so a running timer afterwards can only come from the
    // focus change.
    ed().CardView->tViewCard->stop();
    ed().lbBase->setFocus();
    // Keys that move nothing hold nothing back.
    QTest::keyPress(ed().lbBase, Qt::Key_Shift);
    EXPECT_FALSE(ed().SuspendFace());
    QTest::keyRelease(ed().lbBase, Qt::Key_Shift);
    // An arrow moves the line; the focus leaves before the key comes up.
    QTest::keyPress(ed().lbBase, Qt::Key_Down);
    ASSERT_TRUE(ed().SuspendFace());
    // Moving the focus to the find field ends the hold with no key release, and the fade starts.
    ed().edFind->setFocus();
    EXPECT_FALSE(ed().SuspendFace());
    EXPECT_TRUE(ed().CardView->tViewCard->isActive());
    // A later click shows its card's face at once.
    ed().CardView->tViewCard->stop();
    clickBase("[SV] - Crag Wyrm");
    EXPECT_TRUE(ed().CardView->tViewCard->isActive());
    EXPECT_EQ(ed().CardView->toolTip(),
              ToDisplay(PlainCardText(FindCard(db, "Crag Wyrm", "SV").Text)));
}
// A deck path that is a FIFO or a folder is refused with an error box naming the file and the
// reason. The deck loaded before stays shown under its name.
TEST_F(DeckEditor, ADeckFileThatIsNoRegularFileIsRefusedWithTheReason) {
    WriteBytes(dir.File("kept.dec"), "    3 [EM] - Cindermaw\r\n");
    openChoice = QString::fromStdString(dir.File("kept.dec"));
    click(ed().sbLoad);
    // mkfifo returns 0 on success and makes a named pipe with the ".dec" extension.
    ASSERT_EQ(::mkfifo(dir.File("fifo.dec").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.dec"));
    const std::pair<const char*, const char*> cases[] = {{"fifo.dec", "not a regular file"},
                                                         {"folder.dec", "is a folder"}};
    for (const auto& [file, reason] : cases) {
        // Messages are cleared each round, so each case is counted on its own.
        messages.clear();
        openChoice = QString::fromStdString(dir.File(file));
        click(ed().sbLoad); // a FIFO would block here if it were opened for reading
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_EQ(messages[0].Caption, ErrorCaption);
        EXPECT_TRUE(messages[0].Text.contains(QString::fromUtf8(file)));
        EXPECT_TRUE(messages[0].Text.contains(QString::fromUtf8(reason)))
            << messages[0].Text.toStdString();
        EXPECT_EQ(deckLines(), QStringList({"    3 [EM] - Cindermaw"}));
        EXPECT_EQ(ed().edDName->text(), "kept");
    }
}

// ---- the deck as a document ----------------------------------------------------------------

namespace {

// Adds keyboard helpers on top of DeckEditor and makes the editor the active window at start, so
// that its shortcuts take the keys the tests send.
struct DeckDocumentEditor : DeckEditor {
    void SetUp() override {
        DeckEditor::SetUp();
        ed().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
    }
    // The undo and redo keys, pressed where the user's focus is.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A message box that came and went may have left no window active, as the offscreen
        // platform gives the activation back to nobody; the user's keys go to the editor.
        if (!ed().isActiveWindow()) {
            ed().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
        }
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &ed();
        QTest::keyClick(focus, static_cast<Qt::Key>(k), mods);
    }
    // Focus is put on the base list first, so Ctrl+Z goes to the editor's undo and not to an
    // editing widget that may hold the focus.
    void undoKey() {
        ed().lbBase->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
    }
    // Selects a base line by setting the current index, with no mouse event, and leaves the focus
    // in the base list for keys that follow.
    void selectBase(const QString& text) {
        const int row = baseLines().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        ed().lbBase->setFocus();
        ed().lbBase->setCurrentIndex(ed().BaseModel().index(row));
    }
    // Writes the bytes under the temporary folder and returns the full path, for load to use.
    std::string writeDeck(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    // Loads the deck through the Load button and the Open lambda, the same path a user's load
    // takes.
    void load(const std::string& path) {
        openChoice = QString::fromStdString(path);
        click(ed().sbLoad);
    }
};

} // namespace

// Each kind of change made through the window is undone with Ctrl+Z and made again with
// Ctrl+Shift+Z and Ctrl+Y, and the Edit menu names it.
TEST_F(DeckDocumentEditor, UndoAndRedoEveryKindOfChange) {
    // Every case starts from this deck: a comment line, two main copies of Ashen Crossing and one
    // sideboard Cindermaw.
    const std::string start = writeDeck("start.dec", "// Plan\r\n    2 [EM] - Ashen Crossing\r\n"
                                                     "SB: 1 [EM] - Cindermaw\r\n");
    const QStringList startLines{"// Plan", "    2 [EM] - Ashen Crossing",
                                 "SB: 1 [EM] - Cindermaw"};
    WriteBytes(dir.File("list.txt"), "3 Cindermaw\n");
    // The import command asks for a text file through OpenText; the lambda always hands back
    // list.txt, which names 3 Cindermaw.
    ed().FileDialogs.OpenText = [this](QWidget*, const QString&) {
        return QString::fromStdString(dir.File("list.txt"));
    };
    const struct {
        const char* Title;
        std::function<void()> Change;
        QString Undo;
        QStringList After;
    } cases[] = {
        {"add",
         [&] {
             selectBase("[EM] - Ashen Crossing");
             click(ed().bbAdd);
         },
         "&Undo Add Ashen Crossing",
         {"// Plan", "    3 [EM] - Ashen Crossing", "SB: 1 [EM] - Cindermaw"}},
        {"add to sideboard",
         [&] {
             selectBase("[EM] - Cindermaw");
             click(ed().bbSAdd);
         },
         "&Undo Add Cindermaw to Sideboard",
         {"// Plan", "    2 [EM] - Ashen Crossing", "SB: 2 [EM] - Cindermaw"}},
        {"remove",
         [&] {
             clickDeck(2);
             click(ed().bbDelete);
         },
         "&Undo Remove Cindermaw",
         {"// Plan", "    2 [EM] - Ashen Crossing"}},
        {"comment",
         [&] {
             clickDeck(1);
             addComment("mana");
         },
         "&Undo Add Comment",
         {"// Plan", "// mana", "    2 [EM] - Ashen Crossing", "SB: 1 [EM] - Cindermaw"}},
        {"move",
         [&] {
             clickDeck(1);
             click(ed().sbUp);
         },
         "&Undo Move Ashen Crossing Up",
         {"    2 [EM] - Ashen Crossing", "// Plan", "SB: 1 [EM] - Cindermaw"}},
        {"deck name",
         [&] {
             ed().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
             ed().edDName->setFocus();
             ed().edDName->selectAll();
             QTest::keyClicks(ed().edDName, "Ash Plan");
             QTest::keyClick(ed().edDName, Qt::Key_Tab);
         },
         "&Undo Rename Deck", startLines},
        {"paste",
         [&] {
             // Pasting replaces the whole deck with the clipboard list; the card gets its edition
             // code from the base.
             QGuiApplication::clipboard()->setText("2 Cindermaw\n");
             ed().PasteDeck1->trigger();
         },
         "&Undo Paste Deck",
         {"    2 [EM] - Cindermaw"}},
        {"import",
         [&] { ed().ImportTextDeck1->trigger(); },
         "&Undo Import Text Deck",
         {"    3 [EM] - Cindermaw"}},
        {"clear", [&] { ed().ClearDeck1->trigger(); }, "&Undo Clear Deck", {}},
    };
    // Each case loads the start deck, makes its change, undoes it with Ctrl+Z, and redoes it once
    // with Ctrl+Shift+Z and once, after another undo, with Ctrl+Y.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        load(start);
        ASSERT_EQ(deckLines(), startLines);
        // A freshly loaded deck has nothing to undo and is not marked modified.
        EXPECT_FALSE(ed().Undo1->isEnabled());
        EXPECT_FALSE(ed().isWindowModified());
        // The previous round left the deck changed, so loading it again asks to save; Discard lets
        // the load go on and leaves start.dec untouched.
        saveChanges.Button = QMessageBox::Discard;
        c.Change();
        EXPECT_EQ(deckLines(), c.After);
        EXPECT_EQ(ed().Undo1->text(), c.Undo);
        EXPECT_TRUE(ed().isWindowModified());
        undoKey();
        EXPECT_EQ(deckLines(), startLines);
        // Undo of a rename brings the name back to "start" along with the lines.
        EXPECT_EQ(ed().edDName->text(), "start");
        // Undoing the only change brings the document back to its saved state, so the modified
        // mark goes away.
        EXPECT_FALSE(ed().isWindowModified());
        // The redo label is the undo label with its first word swapped, for example "&Undo Add
        // Ashen Crossing" becomes "&Redo Add Ashen Crossing".
        EXPECT_EQ(ed().Redo1->text(), QString(c.Undo).replace("&Undo", "&Redo"));
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(deckLines(), c.After);
        undoKey();
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(deckLines(), c.After);
        EXPECT_EQ(ed().Undo1->text(), c.Undo);
    }
    // The counters follow an undo.
    load(start);
    selectBase("[EM] - Cindermaw");
    click(ed().bbAdd);
    EXPECT_EQ(ed().lbDecks->text(), "3 cards");
    undoKey();
    EXPECT_EQ(ed().lbDecks->text(), "2 cards");
}

// Loading an old-format deck converts it as a change of its own, which can be undone, and
// names the cards that no edition holds.
TEST_F(DeckDocumentEditor, AnOldDeckConversionIsUndoableAndItsLostCardsAreNamed) {
    // The old format has three spaces before the count and no edition. Cindermaw gets its edition
    // code, while Lantern of Nowhere, found in no edition, is kept as a comment line and named in
    // a message.
    const std::string old = writeDeck("old.dec", "   3 Cindermaw\r\n   2 Lantern of Nowhere\r\n");
    load(old);
    EXPECT_EQ(deckLines(), QStringList({"    3 [EM] - Cindermaw", "//     2 Lantern of Nowhere"}));
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.contains("2 Lantern of Nowhere"))
        << messages.back().Text.toStdString();
    // The conversion is a change of its own: it can be undone and it marks the deck modified.
    EXPECT_EQ(ed().Undo1->text(), "&Undo Convert Old Deck");
    EXPECT_TRUE(ed().isWindowModified());
    // Undo gives back the lines as the file holds them, which is the unmodified state.
    undoKey();
    EXPECT_EQ(deckLines(), QStringList({"   3 Cindermaw", "   2 Lantern of Nowhere"}));
    EXPECT_FALSE(ed().isWindowModified());
}

// Every way out of the deck asks when it has unsaved changes: Save writes it and goes on,
// Discard goes on without it, Cancel keeps everything as it was.
TEST_F(DeckDocumentEditor, EveryWayOutAsksToSaveTheChanges) {
    // Each way out is tried with all three answers, starting each time from kept.dec with one copy
    // raised to two. Cancel must keep the deck, the window and the file as they were; Save writes
    // two copies; Discard leaves the file at one copy.
    const std::string path = writeDeck("kept.dec", "    1 [EM] - Cindermaw\r\n");
    const std::string other = writeDeck("other.dec", "    4 [EM] - Ashen Crossing\r\n");
    // The import way reads list.txt through the OpenText lambda and shows 3 Crag Runner.
    WriteBytes(dir.File("list.txt"), "3 Crag Runner\n");
    ed().FileDialogs.OpenText = [this](QWidget*, const QString&) {
        return QString::fromStdString(dir.File("list.txt"));
    };
    const QStringList changed{"    2 [EM] - Cindermaw"};
    const struct {
        const char* Title;
        std::function<void()> WayOut;
        // What the deck list shows once the way out went on.
        QStringList Then;
        // true for the ways that close the editor, where no deck lines are checked afterwards.
        bool EditorCloses = false;
    } ways[] = {
        {"new", [&] { click(ed().sbNew); }, {}},
        {"new by key", [&] { key(Qt::Key_N, Qt::ControlModifier); }, {}},
        {"load", [&] { load(other); }, {"    4 [EM] - Ashen Crossing"}},
        {"open recent",
         [&] {
             // The earlier loads put kept.dec and other.dec into Open Recent, and OpenDeckFile
             // opens a path as an entry of that menu does.
             ASSERT_FALSE(ed().OpenRecent1->actions().isEmpty());
             ed().OpenDeckFile(QString::fromStdString(other));
         },
         {"    4 [EM] - Ashen Crossing"}},
        {"paste",
         [&] {
             QGuiApplication::clipboard()->setText("1 Crag Runner\n");
             ed().PasteDeck1->trigger();
         },
         {"    1 [EM] - Crag Runner"}},
        {"import", [&] { ed().ImportTextDeck1->trigger(); }, {"    3 [EM] - Crag Runner"}},
        {"close the editor", [&] { ed().close(); }, {}, true},
        {"close the launcher",
         [&] {
             ed().close();
             shell->fmMain->close();
         },
         {},
         true},
        {"exit", [&] { ed().Exit1->trigger(); }, {}, true},
    };
    for (const auto& way : ways) {
        // The buttons are QMessageBox::StandardButton values; to_string prints them as numbers in
        // the trace.
        for (const auto button : {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
            SCOPED_TRACE(std::string(way.Title) + " " + std::to_string(button));
            ed().show();
            // The file is written again every round, because a Save answer in the round before
            // raised it to two copies.
            WriteBytes(path, "    1 [EM] - Cindermaw\r\n");
            saveChanges.Button = QMessageBox::Discard;
            load(path);
            selectBase("[EM] - Cindermaw");
            click(ed().bbAdd);
            ASSERT_EQ(deckLines(), changed);
            const int boxes = saveChanges.Boxes;
            saveChanges.Button = button;
            way.WayOut();
            // At least one box is needed for each way out; a way that passes through more than one
            // window may ask more than once.
            EXPECT_GE(saveChanges.Boxes, boxes + 1);
            // The question names the deck by the file's base name.
            EXPECT_EQ(saveChanges.LastText, "Save changes to kept?");
            if (button == QMessageBox::Cancel) {
                EXPECT_EQ(deckLines(), changed);
                EXPECT_TRUE(ed().isVisible());
                EXPECT_TRUE(ed().isWindowModified());
                EXPECT_EQ(ReadBytes(path), "    1 [EM] - Cindermaw\r\n");
                continue;
            }
            EXPECT_EQ(ReadBytes(path), button == QMessageBox::Save ? "    2 [EM] - Cindermaw\r\n"
                                                                   : "    1 [EM] - Cindermaw\r\n");
            EXPECT_EQ(ed().isVisible(), !way.EditorCloses);
            if (!way.EditorCloses) {
                EXPECT_EQ(deckLines(), way.Then);
            }
        }
    }
    // A deck without changes goes without a question.
    ed().show();
    load(path);
    const int boxes = saveChanges.Boxes;
    click(ed().sbNew);
    ed().close();
    EXPECT_EQ(saveChanges.Boxes, boxes);
}

// A deck with a sideboard built from the keyboard alone: find, add, remove, move, save.
TEST_F(DeckDocumentEditor, BuildsADeckWithASideboardFromTheKeyboard) {
    // Builds a deck with keys alone. In the base list Return, Insert, "+" and keypad Enter each
    // add one main copy; with Shift they add to the sideboard.
    ed().lbBase->setFocus();
    // Types into the find field to jump to a line, then gives the focus back to the base list,
    // where the add keys act.
    const auto findAndPick = [&](const char* typed) {
        ed().edFind->setFocus();
        ed().edFind->selectAll();
        QTest::keyClicks(ed().edFind, typed);
        ed().lbBase->setFocus();
    };
    // Four add keys in a row give four Cindermaw.
    findAndPick("cindermaw"); // letter case does not matter
    key(Qt::Key_Return);
    key(Qt::Key_Insert);
    key(Qt::Key_Plus);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    // Four Returns give four main copies of Ashen Crossing; the three Shift keys give three
    // sideboard copies.
    findAndPick("ASHEN C");
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    key(Qt::Key_Return, Qt::ShiftModifier);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    key(Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier);
    findAndPick("crag r");
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(deckLines(),
              QStringList({"    4 [EM] - Cindermaw", "    4 [EM] - Ashen Crossing",
                           "SB: 3 [EM] - Ashen Crossing", "SB: 1 [EM] - Crag Runner"}));
    // A double click adds one as well.
    clickBase("[EM] - Cindermaw");
    // A double click on the current base line adds one more copy, making five Cindermaw.
    QTest::mouseDClick(ed().lbBase->viewport(), Qt::LeftButton, {},
                       ed().lbBase->visualRect(ed().lbBase->currentIndex()).center());
    EXPECT_EQ(deckLines()[0], "    5 [EM] - Cindermaw");

    // In the deck list: Delete and "-" take one copy, Shift+Delete the line, Ctrl+Up/Down
    // move it.
    ed().lbDeck->setFocus();
    ed().lbDeck->setCurrentRow(0);
    // Delete and "-" each take one copy from row 0, leaving three Cindermaw.
    key(Qt::Key_Delete);
    key(Qt::Key_Minus);
    EXPECT_EQ(deckLines()[0], "    3 [EM] - Cindermaw");
    // Row 3, the sideboard Crag Runner, moves up twice to row 1 with Ctrl+Up, and the selection
    // follows it.
    ed().lbDeck->setCurrentRow(3);
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(deckLines(),
              QStringList({"    3 [EM] - Cindermaw", "SB: 1 [EM] - Crag Runner",
                           "    4 [EM] - Ashen Crossing", "SB: 3 [EM] - Ashen Crossing"}));
    EXPECT_EQ(ed().lbDeck->currentRow(), 1);
    // Ctrl+Down puts it back at row 2, and Shift+Delete removes that whole line.
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(deckLines()[2], "SB: 1 [EM] - Crag Runner");
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(deckLines(), QStringList({"    3 [EM] - Cindermaw", "    4 [EM] - Ashen Crossing",
                                        "SB: 3 [EM] - Ashen Crossing"}));
    // 3 Cindermaw and 4 Ashen Crossing make 7 in the deck; the three sideboard copies are counted
    // apart.
    EXPECT_EQ(counters(), QStringList({"4 cards", "3 cards", "0 cards", "7 cards", "3 cards"}));

    // Ctrl+S on a deck never saved asks for a file; then it writes that file at once.
    saveChoice = QString::fromStdString(dir.File("keys"));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(ReadBytes(dir.File("keys.dec")), "    3 [EM] - Cindermaw\r\n    4 [EM] - Ashen "
                                               "Crossing\r\nSB: 3 [EM] - Ashen Crossing\r\n");
    EXPECT_EQ(ed().windowTitle(), "keys[*] - Deck Editor");
    EXPECT_FALSE(ed().isWindowModified());
    // After "-" takes one sideboard copy, Ctrl+S writes keys.dec again without asking, so
    // saveDialogs stays 1.
    key(Qt::Key_Minus);
    EXPECT_TRUE(ed().isWindowModified());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(ReadBytes(dir.File("keys.dec")), "    3 [EM] - Cindermaw\r\n    4 [EM] - Ashen "
                                               "Crossing\r\nSB: 2 [EM] - Ashen Crossing\r\n");
    // Only when the environment variable is set is a picture of the window saved to the path it
    // names. Ctrl+Z undoes the extra "-", so the saves that follow see the deck as before.
    if (const char* shot = std::getenv("ZANDOR_DECK_SCREENSHOT")) {
        // The deck built, one change unsaved, the pointer resting on a tool button.
        key(Qt::Key_Minus);
        QTest::mouseMove(ed().sbSave);
        ed().grab().save(QString::fromLocal8Bit(shot));
        key(Qt::Key_Z, Qt::ControlModifier);
    }
    // Ctrl+Shift+S always asks.
    saveChoice = QString::fromStdString(dir.File("copy.dec"));
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(saveDialogs, 2);
    EXPECT_TRUE(FileExists(dir.File("copy.dec")));
}

// Tab must walk through the controls in this order, starting at sbNew. Thirty presses are made,
// and only the first twenty stops are compared.
TEST_F(DeckDocumentEditor, EveryControlIsReachedWithTabAndEveryMenuHasMnemonics) {
    for (QToolButton* b :
         {ed().sbNew, ed().sbLoad, ed().sbSave, ed().sbFind, ed().sbFindNext, ed().sbFilter,
          ed().sbProxyPrint, ed().sbTest, ed().sbStat, ed().sbHelp, ed().sbUp, ed().sbDown})
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->objectName().toStdString();
    ed().sbNew->setFocus();
    QStringList visited;
    for (int i = 0; i < 30; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const QStringList expected{"sbNew",    "sbLoad",       "sbSave",    "sbFind", "sbFindNext",
                               "sbFilter", "sbProxyPrint", "sbTest",    "sbStat", "sbHelp",
                               "edFind",   "lbBase",       "bbComment", "bbAdd",  "bbSAdd",
                               "bbDelete", "edDName",      "lbDeck",    "sbUp",   "sbDown"};
    EXPECT_EQ(visited.mid(0, expected.size()), expected);
    // Each menu title and each visible, non-separator entry carries an ampersand for its mnemonic.
    for (QAction* menu : ed().menuBar()->actions()) {
        EXPECT_TRUE(menu->text().contains('&')) << menu->text().toStdString();
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator() && a->isVisible()) {
                EXPECT_TRUE(a->text().contains('&')) << a->text().toStdString();
            }
    }
    EXPECT_EQ(ed().LoadDeck1->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(ed().FindCard1->shortcut(), QKeySequence(QKeySequence::Find));
    EXPECT_EQ(ed().FindNext1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(ed().PrintProxy1->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

// Decks opened from the command line, dropped onto the window and through Open Recent, and
// the folder the dialogs start in.
TEST_F(DeckDocumentEditor, OpensDecksFromTheCommandLineADropAndOpenRecent) {
    // Without a deck used before, the dialogs start in the data folder's decks.
    click(ed().sbLoad);
    // With no deck used before, the Open dialog starts in the data folder's decks.
    EXPECT_EQ(openFolder, QString::fromStdString(dataDir + "/decks"));

    std::filesystem::create_directories(dir.File("mine"));
    const std::string first = dir.File("mine/first.dec");
    WriteBytes(first, "    2 [EM] - Cindermaw\r\n");
    ed().hide();
    shell->fmMain->show();
    // OpenDeckOnStart shows the editor with the deck in place of the launcher and returns true.
    // For a file that does not exist it returns false and the deck stays as it was.
    EXPECT_TRUE(OpenDeckOnStart(*shell, QString::fromStdString(first)));
    EXPECT_TRUE(ed().isVisible());
    EXPECT_FALSE(shell->fmMain->isVisible());
    EXPECT_EQ(deckLines(), QStringList({"    2 [EM] - Cindermaw"}));
    EXPECT_EQ(ed().windowTitle(), "first[*] - Deck Editor");
    EXPECT_FALSE(OpenDeckOnStart(*shell, QString::fromStdString(dir.File("none.dec"))));
    EXPECT_EQ(deckLines(), QStringList({"    2 [EM] - Cindermaw"}));

    const std::string dropped = dir.File("mine/dropped.dec");
    WriteBytes(dropped, "SB: 1 [EM] - Ashen Crossing\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    // A drag of a ".dec" file is accepted on entry, and the drop loads it.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&ed(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&ed(), &drop);
    EXPECT_EQ(deckLines(), QStringList({"SB: 1 [EM] - Ashen Crossing"}));
    // Other files are not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("list.txt")))});
    QDragEnterEvent refused(QPoint(300, 200), Qt::CopyAction, &text, Qt::LeftButton, {});
    // The event is set to not accepted first, so that it can only come out accepted if the editor
    // accepts it.
    refused.setAccepted(false);
    QApplication::sendEvent(&ed(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    // The dialogs start where the last deck was.
    click(ed().sbLoad);
    EXPECT_EQ(openFolder, QString::fromStdString(dir.File("mine")));

    // Open Recent: newest first, kept in Zandor.ini for the next run.
    const auto recentNames = [this] {
        QStringList names;
        for (QAction* a : ed().OpenRecent1->actions())
            names << a->text();
        return names;
    };
    EXPECT_EQ(recentNames(), QStringList({"&1 dropped.dec", "&2 first.dec"}));
    shell.reset();
    FreeCardDatabase(db);
    start();
    EXPECT_EQ(recentNames(), QStringList({"&1 dropped.dec", "&2 first.dec"}));
    // Opening the second entry loads first.dec and moves it to the top.
    ed().OpenRecent1->actions()[1]->trigger();
    EXPECT_EQ(deckLines(), QStringList({"    2 [EM] - Cindermaw"}));
    EXPECT_EQ(recentNames(), QStringList({"&1 first.dec", "&2 dropped.dec"}));
    // A deck that has gone is said and leaves the list.
    std::filesystem::remove(dropped);
    ed().OpenRecent1->actions()[1]->trigger();
    EXPECT_EQ(messages.back().Caption, ErrorCaption);
    EXPECT_EQ(recentNames(), QStringList({"&1 first.dec"}));
    EXPECT_EQ(deckLines(), QStringList({"    2 [EM] - Cindermaw"}));
}

// The Apprentice export suggests "<name>-apprentice.dec". When given the deck's own path it writes
// nothing and says why; given another path it writes the Apprentice form.
TEST_F(DeckDocumentEditor, TheApprenticeExportNeverReplacesTheDeck) {
    const std::string path = writeDeck("Ember.dec", "    3 [EM] - Cindermaw\r\n");
    load(path);
    saveChoice = QString::fromStdString(path);
    ed().SaveApprendic1->trigger();
    EXPECT_EQ(saveProposed, "Ember-apprentice.dec");
    EXPECT_EQ(ReadBytes(path), "    3 [EM] - Cindermaw\r\n");
    EXPECT_TRUE(messages.back().Text.contains("deck's own file"))
        << messages.back().Text.toStdString();
    saveChoice = QString::fromStdString(dir.File("Ember-apprentice.dec"));
    ed().SaveApprendic1->trigger();
    EXPECT_EQ(ReadBytes(dir.File("Ember-apprentice.dec")), "//NAME: Ember\r\n    3  Cindermaw\r\n");
}

// Only an edition code "[PR]" of a card line becomes "[PY]" when a deck is loaded.
TEST_F(DeckDocumentEditor, LoadingRenamesOnlyTheEditionCodePR) {
    // The edition code [PR] of a card line is renamed to [PY] on load, and the file on disk then
    // holds the renamed line. A comment line or a card name that merely begins with "PR" stays as
    // it is.
    const struct {
        std::string Line;
        QString Shown;
    } cases[] = {
        {"    2 [PR] - Ashen Crossing", "    2 [PY] - Ashen Crossing"},
        {"// PRIMARY plan", "// PRIMARY plan"},
        {"    1 [EM] - PRowling Shade", "    1 [EM] - PRowling Shade"},
    };
    for (const auto& c : cases) {
        const std::string path = writeDeck("pr.dec", c.Line + "\r\n");
        // The round before may have left the deck changed, so Discard lets the next load go on.
        saveChanges.Button = QMessageBox::Discard;
        load(path);
        EXPECT_EQ(deckLines(), QStringList{c.Shown}) << c.Line;
        EXPECT_EQ(ReadBytes(path), c.Shown.toStdString() + "\r\n") << c.Line;
    }
}

// After the filter the list shows its top, with its first card chosen.
TEST_F(DeckDocumentEditor, ARefilterShowsTheTopOfTheList) {
    // The base list is scrolled down to row 120 first. After OK in the filter dialog it must be
    // back at the top with row 0 selected.
    ed().lbBase->setCurrentIndex(ed().BaseModel().index(120));
    ed().lbBase->scrollTo(ed().BaseModel().index(120));
    ASSERT_GT(ed().lbBase->verticalScrollBar()->value(), 0);
    whenShown([this] { click(shell->fmFilters->bbOk); });
    click(ed().sbFilter);
    EXPECT_EQ(ed().lbBase->verticalScrollBar()->value(), 0);
    EXPECT_EQ(ed().SelectedBase(), 0);
}

// Large counts set straight through SetDeckLines: 3600 in the deck and 1500 in the sideboard. Each
// counter's text must fit its label, and each caption to its left on the same row must end before
// the value begins.
TEST_F(DeckDocumentEditor, CountersNeverRunTogetherNorClip) {
    ed().SetDeckLines({"    1200 [EM] - Ashen Crossing", "    1200 [EM] - Cindermaw",
                       "    1200 [EM] - Cinder Volley", "SB: 1500 [EM] - Cindermaw"});
    for (QLabel* value : {ed().lbMana, ed().lbCreatures, ed().lbSpells, ed().lbDecks, ed().lbSB}) {
        SCOPED_TRACE(value->objectName().toStdString());
        EXPECT_TRUE(value->text().endsWith(" cards"));
        // horizontalAdvance gives the pixel width of the text in the label's own font, compared
        // with the width inside its margins.
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()),
                  value->contentsRect().width())
            << value->text().toStdString() << " at " << value->x() << " in "
            << value->parentWidget()->width();
        for (QLabel* caption : value->parentWidget()->findChildren<QLabel*>()) {
            // Only captions on the value's row and to its left are checked; the label itself and
            // others are skipped.
            if (caption == value || caption->y() != value->y() || caption->x() > value->x())
                continue;
            EXPECT_LE(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()),
                      value->x());
        }
    }
}

// F1 in a modal dialog brings a help window that belongs to the dialog, so that it takes the
// mouse and keys while the dialog is up, and lies on the screen.
TEST_F(DeckDocumentEditor, HelpFromAModalDialogCanBeUsedWhileTheDialogIsUp) {
    // F1 in the modal filter dialog must open the help viewer as a child of that dialog, inside
    // the screen's available area, and able to take keys while the dialog is up.
    QWidget* owner = nullptr;
    QRect placed;
    int scrolled = -1;
    whenShown([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_F1);
        THelpViewer& viewer = HelpViewer();
        owner = viewer.parentWidget();
        placed = viewer.frameGeometry();
        // A key from the window system reaches the viewer: it is not blocked by the dialog.
        viewer.Browser()->setFocus();
        viewer.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&viewer));
        // The key goes to the viewer's QWindow, the way a key from the window system arrives, and
        // so passes through Qt's modal blocking. A scroll value above zero shows that End reached
        // the browser.
        QTest::keyClick(viewer.windowHandle(), Qt::Key_End);
        scrolled = viewer.Browser()->verticalScrollBar()->value();
        // BitBtn2 cancels the filter dialog, so the click on sbFilter returns.
        click(shell->fmFilters->BitBtn2);
    });
    click(ed().sbFilter);
    EXPECT_EQ(owner, shell->fmFilters.data());
    // availableGeometry is the screen without its task bars; the viewer's frame must lie wholly
    // within it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_GT(scrolled, 0);
}
