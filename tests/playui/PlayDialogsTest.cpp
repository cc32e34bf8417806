// The play test's dialogs, real widgets driven by mouse events: loading decks with the
// edition-key rewrite, the sideboard trades, the die, the split choice and the input box.
#include "core/UCardDatabase.h"
#include "core/URandom.h"
#include "deck/UDeckEDLogic.h"
#include "play/UNewTest.h"
#include "play/UNewTestLogic.h"
#include "play/USBorad.h"
#include "play/USplit.h"
#include "play/Ukube.h"
#include "play/uPT.h"
#include "render/UTableTile.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace zandor;
using namespace zandor::test;

namespace {

// Queues the callback for the next event-loop pass, so it runs inside the blocking call made right
// after it (Roll, ChooseHalf, Ask or the sideboard click). It must be queued before that call,
// because the call does not return until the callback has closed the dialog.
void whenShown(std::function<void()> user) {
    QTimer::singleShot(0, std::move(user));
}

std::vector<std::string> listLines(const QListWidget* list) {
    return TfmLoadDeck::Lines(list);
}

// Reads only column 0. A row without an item counts as "", so a grid holding a single empty row
// still yields one entry.
std::vector<std::string> gridTexts(const QTableWidget* grid) {
    std::vector<std::string> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.push_back(grid->item(r, 0) ? grid->item(r, 0)->text().toStdString() : "");
    return rows;
}

// Installs itself as the global generator for as long as it exists and puts back the previous one
// when destroyed. The object's scope therefore bounds the scripted rolls.
class TScriptedRandom final : public TRandomGenerator {
public:
    explicit TScriptedRandom(std::vector<int> values) : m_values(std::move(values)) {
        m_previous = SetRandomGenerator(this);
    }
    ~TScriptedRandom() override { SetRandomGenerator(m_previous); }
    // Ignores the bound and hands out the values in order, then keeps repeating the last one. With
    // {0, 5, 2, 3}, the fifth and later calls all return 3.
    int Next(int) override { return m_values[std::min(m_next++, m_values.size() - 1)]; }

private:
    std::vector<int> m_values;
    std::size_t m_next = 0;
    TRandomGenerator* m_previous;
};

// Each test gets an empty temporary deck folder and a shown dialog. OpenDeck is swapped for a
// lambda that returns `chosen`, so no file picker opens. Every message box is recorded and
// answered true. PlayTestDecks is global, so it is reset on both ends to keep decks from leaking
// between tests.
struct LoadDeck : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    std::unique_ptr<TfmLoadDeck> dialog;
    std::vector<TMessage> messages;
    QString chosen;

    void SetUp() override {
        PlayTestDecks() = {};
        db.DeckDir = dir.Path();
        dialog = std::make_unique<TfmLoadDeck>(db);
        // Also checks that the picker is offered the database's deck folder.
        dialog->OpenDeck = [this](QWidget*, const QString& folder) {
            EXPECT_EQ(folder.toStdString(), db.DeckDir);
            return chosen;
        };
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
        dialog->show();
    }
    // Clearing the answerer stops later tests from writing into this fixture's vector after it is
    // gone.
    void TearDown() override {
        SetMessageAnswerer({});
        PlayTestDecks() = {};
    }
    // Setting the path before the click matters, because the click calls OpenDeck at once. An
    // empty path plays the part of a cancelled choice.
    void load(const std::string& path) {
        chosen = QString::fromStdString(path);
        QTest::mouseClick(dialog->sbLoadDeck, Qt::LeftButton);
    }
};

} // namespace

// [PR] becomes [PY] in card lines and SB lines, but only as the edition key: the capitals at the
// start of "PRowler" stay. Lines starting with a backslash and "//" comments keep their text.
TEST_F(LoadDeck, OldEditionKeyIsRewrittenOnceInEachLineExceptBackslashLines) {
    const std::string path = dir.File("ember.dec");
    WriteBytes(path, "    2 [PR] - Moss Vat\r\n"
                     "\\ PR stays in a note\r\n"
                     "    1 [PR] - PRowler Hound\r\n"
                     "SB: 3 [SV] - Cinder Whelp\r\n"
                     "// PRIMARY plan\r\n");
    load(path);
    // A comment is no card line: its "PR" stays.
    const std::vector<std::string> expected{"    2 [PY] - Moss Vat", "\\ PR stays in a note",
                                            "    1 [PY] - PRowler Hound",
                                            "SB: 3 [SV] - Cinder Whelp", "// PRIMARY plan"};
    EXPECT_EQ(listLines(dialog->lbP1), expected);
    EXPECT_EQ(PlayTestDecks().Player1Deck, expected);
    EXPECT_TRUE(PlayTestDecks().Player2Deck.empty());
    // The rewrite goes back to disk with its CRLF endings, while the list and the stored deck hold
    // the lines without them.
    EXPECT_EQ(ReadBytes(path), "    2 [PY] - Moss Vat\r\n\\ PR stays in a note\r\n"
                               "    1 [PY] - PRowler Hound\r\nSB: 3 [SV] - Cinder Whelp\r\n"
                               "// PRIMARY plan\r\n");
    // Loading does not move the database's deck folder to the file's folder.
    EXPECT_EQ(db.DeckDir, dir.Path());
    EXPECT_TRUE(messages.empty());
}

// Player one's deck is set first, so the test can show that loading on page 1 leaves it untouched.
TEST_F(LoadDeck, SecondPageFillsPlayerTwoOnly) {
    PlayTestDecks().Player1Deck = {"    4 [SV] - Gravel Ogre"};
    dialog->hide();
    dialog->show(); // the lists are refilled from the decks on every showing
    EXPECT_EQ(listLines(dialog->lbP1), PlayTestDecks().Player1Deck);
    const std::string path = dir.File("tide.dec");
    WriteBytes(path, "    3 [EM] - Brine Oracle\r\n");
    // Page index 1 routes the load to lbP2 and Player2Deck.
    dialog->pcDeck->setCurrentIndex(1);
    load(path);
    EXPECT_EQ(listLines(dialog->lbP2), std::vector<std::string>{"    3 [EM] - Brine Oracle"});
    EXPECT_EQ(PlayTestDecks().Player2Deck, std::vector<std::string>{"    3 [EM] - Brine Oracle"});
    EXPECT_EQ(listLines(dialog->lbP1), std::vector<std::string>{"    4 [SV] - Gravel Ogre"});
    EXPECT_EQ(PlayTestDecks().Player1Deck, std::vector<std::string>{"    4 [SV] - Gravel Ogre"});
}

// A TFailingWriter is active only inside its braces and counts write attempts. A file that needs
// no rewrite is never written. A file that needs one gets exactly one attempt, which fails and
// leaves the disk bytes as they were. The rewritten lines still reach the list, and one error
// message is shown.
TEST_F(LoadDeck, UnchangedFileIsNotWrittenAndUnwritableFileStillLoads) {
    const std::string plain = dir.File("plain.dec");
    WriteBytes(plain, "    1 [EM] - Brine Oracle\r\n");
    {
        TFailingWriter writer;
        load(plain);
        EXPECT_EQ(writer.Attempts, 0);
    }
    EXPECT_EQ(listLines(dialog->lbP1).size(), 1u);
    EXPECT_TRUE(messages.empty());

    const std::string locked = dir.File("locked.dec");
    WriteBytes(locked, "    2 [PR] - Moss Vat\r\n");
    {
        TFailingWriter writer;
        load(locked);
        EXPECT_EQ(writer.Attempts, 1);
    }
    EXPECT_EQ(listLines(dialog->lbP1), std::vector<std::string>{"    2 [PY] - Moss Vat"});
    EXPECT_EQ(ReadBytes(locked), "    2 [PR] - Moss Vat\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("could not be rewritten")));
}

// Both the empty path and a file that does not exist leave the earlier list as it is, and neither
// raises a message.
TEST_F(LoadDeck, CancelledOrMissingFileChangesNothing) {
    PlayTestDecks().Player1Deck = {"    4 [SV] - Gravel Ogre"};
    dialog->hide();
    dialog->show();
    load("");
    load(dir.File("nowhere.dec"));
    EXPECT_EQ(listLines(dialog->lbP1), std::vector<std::string>{"    4 [SV] - Gravel Ogre"});
    EXPECT_TRUE(messages.empty());
}

// The sideboard grids show card lines without the four-space indent or the "SB: " prefix, and the
// comment line never reaches them. The callback trades row 0 against row 0 (one Moss Vat out,
// Cinder Whelp in) and then closes. Closing rebuilds lbP1, restoring the indent and the "SB: "
// prefix.
TEST_F(LoadDeck, SideboardRoundTripDropsCommentsAndKeepsGridsAfterClose) {
    dialog->lbP1->addItem(QStringLiteral("    2 [EM] - Moss Vat"));
    dialog->lbP1->addItem(QStringLiteral("// a comment"));
    dialog->lbP1->addItem(QStringLiteral("SB: 1 [EM] - Cinder Whelp"));
    std::vector<std::string> deckGrid, sbGrid;
    // Queued before the sbSideboard click, since that click opens the sideboard dialog and returns
    // only after sbClose.
    whenShown([&] {
        deckGrid = gridTexts(dialog->fmSideBoard->sgDeck);
        sbGrid = gridTexts(dialog->fmSideBoard->sgSB);
        dialog->fmSideBoard->sgDeck->setCurrentCell(0, 0);
        dialog->fmSideBoard->sgSB->setCurrentCell(0, 0);
        QTest::mouseClick(dialog->fmSideBoard->sbTrade, Qt::LeftButton);
        QTest::mouseClick(dialog->fmSideBoard->sbClose, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->sbSideboard, Qt::LeftButton);
    EXPECT_EQ(deckGrid, std::vector<std::string>{"2 [EM] - Moss Vat"});
    EXPECT_EQ(sbGrid, std::vector<std::string>{"1 [EM] - Cinder Whelp"});
    // Close still writes the traded grids back; the comment is gone.
    EXPECT_EQ(listLines(dialog->lbP1),
              (std::vector<std::string>{"    1 [EM] - Moss Vat", "    1 [EM] - Cinder Whelp",
                                        "SB: 1 [EM] - Moss Vat"}));
    // The trades are kept for the next game with this deck.
    EXPECT_EQ(PlayTestDecks().Player1Deck, listLines(dialog->lbP1));

    // One main-deck line and one comment come back as the main-deck line alone.
    dialog->lbP1->clear();
    // A single-slash line counts as a comment too. Closing without trading keeps only the card
    // line.
    dialog->lbP1->addItem(QStringLiteral("    3 [SV] - Gravel Ogre"));
    dialog->lbP1->addItem(QStringLiteral("/ notes"));
    whenShown([&] { QTest::mouseClick(dialog->fmSideBoard->sbClose, Qt::LeftButton); });
    QTest::mouseClick(dialog->sbSideboard, Qt::LeftButton);
    EXPECT_EQ(listLines(dialog->lbP1), std::vector<std::string>{"    3 [SV] - Gravel Ogre"});
}

// EditDeck receives the current page's lines, minus any that hold only spaces. ReceiveEditorDeck,
// called from inside that hook, stores the edited deck in page two's list and in Player2Deck;
// Player1Deck stays empty.
TEST_F(LoadDeck, DeckEditionHandsOverNonEmptyLinesAndStoresBothLists) {
    dialog->lbP2->addItem(QStringLiteral("    2 [EM] - Moss Vat"));
    dialog->lbP2->addItem(QStringLiteral("   "));
    dialog->pcDeck->setCurrentIndex(1);
    std::vector<std::string> handed;
    dialog->EditDeck = [&](const std::vector<std::string>& lines) {
        handed = lines;
        dialog->ReceiveEditorDeck({"    3 [EM] - Moss Vat"});
    };
    QTest::mouseClick(dialog->sbDeckEd, Qt::LeftButton);
    EXPECT_EQ(handed, std::vector<std::string>{"    2 [EM] - Moss Vat"});
    EXPECT_EQ(PlayTestDecks().Player2Deck, std::vector<std::string>{"    3 [EM] - Moss Vat"});
    EXPECT_TRUE(PlayTestDecks().Player1Deck.empty());
}

// Case 1 traced: one Aa leaves (2 becomes 1). Bb is not yet in the deck, so it gets a new row "1
// [EM] - Bb". The Bb sideboard row drops to 0 and is removed, and the sideboard gains "1 [EM] -
// Aa". In case 2 the incoming Bb raises its existing deck row from 1 to 2. Every case that returns
// false leaves both lists and both indices as they were, including a deck row 3 in a one-row grid.
TEST(SideboardTrade, TradesOfTheCasesThatMatter) {
    const struct {
        const char* What;
        TSideboardRows Before;
        int DeckRow, SbRow;
        bool Traded;
        TSideboardRows After;
        int DeckRowAfter, SbRowAfter;
    } cases[] = {
        {"two A against one B",
         {{"2 [EM] - Aa", "1 [EM] - Cc"}, {"1 [EM] - Bb"}},
         0,
         0,
         true,
         {{"1 [EM] - Aa", "1 [EM] - Cc", "1 [EM] - Bb"}, {"1 [EM] - Aa"}},
         0,
         0},
        {"sideboard card already in the deck's first row",
         {{"1 [EM] - Bb", "2 [EM] - Aa"}, {"2 [EM] - Bb"}},
         1,
         0,
         true,
         {{"2 [EM] - Bb", "1 [EM] - Aa"}, {"1 [EM] - Bb", "1 [EM] - Aa"}},
         1,
         0},
        {"last copy of the only deck row",
         {{"1 [EM] - Aa"}, {"1 [EM] - Bb", "1 [EM] - Aa"}},
         0,
         0,
         true,
         {{"1 [EM] - Bb"}, {"2 [EM] - Aa"}},
         0,
         0},
        {"same card on both sides",
         {{"1 [EM] - Aa"}, {"1 [EM] - Aa"}},
         0,
         0,
         true,
         {{"1 [EM] - Aa"}, {"1 [EM] - Aa"}},
         0,
         0},
        {"empty deck row", {{""}, {"1 [EM] - Bb"}}, 0, 0, false, {{""}, {"1 [EM] - Bb"}}, 0, 0},
        {"empty sideboard row",
         {{"1 [EM] - Aa"}, {"  "}},
         0,
         0,
         false,
         {{"1 [EM] - Aa"}, {"  "}},
         0,
         0},
        {"comment row", {{"/ x"}, {"1 [EM] - Bb"}}, 0, 0, false, {{"/ x"}, {"1 [EM] - Bb"}}, 0, 0},
        {"count that is no number",
         {{"two [EM] - Aa"}, {"1 [EM] - Bb"}},
         0,
         0,
         false,
         {{"two [EM] - Aa"}, {"1 [EM] - Bb"}},
         0,
         0},
        {"a matching row whose count is no number",
         {{"2 [EM] - Aa", "x [EM] - Bb"}, {"1 [EM] - Bb"}},
         0,
         0,
         false,
         {{"2 [EM] - Aa", "x [EM] - Bb"}, {"1 [EM] - Bb"}},
         0,
         0},
        {"row outside the grid",
         {{"1 [EM] - Aa"}, {"1 [EM] - Bb"}},
         3,
         0,
         false,
         {{"1 [EM] - Aa"}, {"1 [EM] - Bb"}},
         3,
         0},
    };
    // The rows and indices are copied because TradeSideboard takes them by reference and may
    // change them. c.What names the failing case.
    for (const auto& c : cases) {
        TSideboardRows rows = c.Before;
        int deckRow = c.DeckRow, sbRow = c.SbRow;
        EXPECT_EQ(TradeSideboard(rows, deckRow, sbRow), c.Traded) << c.What;
        EXPECT_EQ(rows.Deck, c.After.Deck) << c.What;
        EXPECT_EQ(rows.Sideboard, c.After.Sideboard) << c.What;
        EXPECT_EQ(deckRow, c.DeckRowAfter) << c.What;
        EXPECT_EQ(sbRow, c.SbRowAfter) << c.What;
    }
}

TEST(SideboardDialog, TradeButtonKeepsTheDeckRowSelected) {
    TfmSideBoard sideboard;
    sideboard.SetRows({{"2 [EM] - Aa", "1 [EM] - Cc"}, {"1 [EM] - Bb"}});
    sideboard.show();
    sideboard.sgDeck->setCurrentCell(0, 0);
    sideboard.sgSB->setCurrentCell(0, 0);
    QTest::mouseClick(sideboard.sbTrade, Qt::LeftButton);
    EXPECT_EQ(gridTexts(sideboard.sgDeck),
              (std::vector<std::string>{"1 [EM] - Aa", "1 [EM] - Cc", "1 [EM] - Bb"}));
    EXPECT_EQ(gridTexts(sideboard.sgSB), std::vector<std::string>{"1 [EM] - Aa"});
    // After the first trade, row 0 still holds Aa, now at count 1, and stays selected.
    EXPECT_EQ(sideboard.sgDeck->currentRow(), 0);
    // Cc's last copy goes out and Aa comes back onto its first row; the selection stays
    // on the second row, now Bb's.
    sideboard.sgDeck->setCurrentCell(1, 0);
    QTest::mouseClick(sideboard.sbTrade, Qt::LeftButton);
    EXPECT_EQ(gridTexts(sideboard.sgDeck),
              (std::vector<std::string>{"2 [EM] - Aa", "1 [EM] - Bb"}));
    EXPECT_EQ(gridTexts(sideboard.sgSB), std::vector<std::string>{"1 [EM] - Cc"});
    EXPECT_EQ(sideboard.sgDeck->currentRow(), 1);
}

// A deck side holding only a comment becomes one empty row rather than no rows. Turning the rows
// back into lines skips that empty row, so only the SB line remains.
TEST(SideboardRows, RebuildSkipsEmptyRowsOnBothSides) {
    const TSideboardRows rows = SideboardRowsOf({"/ only a comment", "SB: 2 [EM] - Bb"});
    EXPECT_EQ(rows.Deck, std::vector<std::string>{""});
    EXPECT_EQ(rows.Sideboard, std::vector<std::string>{"2 [EM] - Bb"});
    EXPECT_EQ(LinesOfSideboardRows(rows), std::vector<std::string>{"SB: 2 [EM] - Bb"});
}

// The scripted values 0, 5, 2 and 3 come out as 1, 6, 3 and 4, so each roll is the generator's
// value plus one. The same dialog is reused four times, and rejecting it still lets Roll return
// the value.
TEST(DieDialog, EveryRollShowsOneValueInAllThreePlaces) {
    TScriptedRandom random({0, 5, 2, 3});
    TfmKube kube;
    for (int expected : {1, 6, 3, 4}) {
        whenShown([&] { kube.reject(); });
        EXPECT_EQ(kube.Roll(), expected);
        EXPECT_EQ(kube.rxlResult->text(), QString::number(expected));
        EXPECT_EQ(kube.windowTitle(), QStringLiteral("Result: %1").arg(expected));
        EXPECT_EQ(kube.RxDice->Value(), expected);
        // Both pixmaps are converted to one format before comparing, so only their pixels are
        // compared.
        EXPECT_EQ(kube.RxDice->pixmap().toImage(),
                  TilePicture("DIE" + std::to_string(expected))
                      .convertToFormat(kube.RxDice->pixmap().toImage().format()));
    }
}

// Each click lands at (70, 100), the centre of a 140×200 half. Escape and close both answer 0, and
// after every round the dialog must be hidden again so the next ChooseHalf can open it.
TEST(SplitDialog, EachPictureAnswersForItsHalfAndEscapeForNone) {
    TfmSplit split;
    QImage first(140, 200, QImage::Format_RGB32), second(140, 200, QImage::Format_RGB32);
    first.fill(Qt::red);
    second.fill(Qt::blue);
    split.SetHalves(first, second);
    const struct {
        std::function<void()> User;
        int Half;
    } cases[] = {
        {[&] { QTest::mouseClick(split.imSp1, Qt::LeftButton, {}, QPoint(70, 100)); }, 1},
        {[&] { QTest::mouseClick(split.imSp2, Qt::LeftButton, {}, QPoint(70, 100)); }, 2},
        {[&] { QTest::keyClick(&split, Qt::Key_Escape); }, 0},
        {[&] { split.close(); }, 0},
    };
    for (const auto& c : cases) {
        whenShown(c.User);
        EXPECT_EQ(split.ChooseHalf(), c.Half);
        EXPECT_FALSE(split.isVisible());
    }
}

// The edit starts at "2/3" before Ask runs. The callback clears whatever Ask put there before
// typing, so the result is the typed text alone. SpeedButton2 is the button that accepts it.
TEST(InputBox, ReturnsWhatTheUserTyped) {
    TfmPT box;
    EXPECT_EQ(box.edPT->text(), QStringLiteral("2/3"));
    whenShown([&] {
        box.edPT->clear();
        QTest::keyClicks(box.edPT, QStringLiteral("4/5"));
        QTest::mouseClick(box.SpeedButton2, Qt::LeftButton);
    });
    EXPECT_EQ(box.Ask(QStringLiteral("1/1")), QStringLiteral("4/5"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Change"));
}
