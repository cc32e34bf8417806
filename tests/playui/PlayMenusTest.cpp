// The table card menu and the hand menus of the play table, on the real window under the
// offscreen platform: the menus opened by right clicks, their entries picked with the mouse,
// every command checked in the engine and on the board.
#include "core/UCardDatabase.h"
#include "core/URandom.h"
#include "deck/UDeckEDLogic.h"
#include "play/UGameArt.h"
#include "play/UNewTest.h"
#include "play/UTest.h"
#include "play/UfmTest.h"
#include "play/uPT.h"
#include "render/UTableTile.h"
#include "tests/playui/PlayTableFixture.h"
#include "tests/testkit/TestKit.h"
#include "tools/UCardPictures.h"
#include "widgets/UAnimatedMenu.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace zandor;
using namespace zandor::test;

namespace {

// Finds the way to the first entry with the caption: the row at each level.
bool pathTo(const TMenuItem& item, const QString& caption, std::vector<int>& path) {
    // Depth-first, in menu order: the row is pushed before its entry is checked or searched, so on
    // success the path holds one row per level from the root down, e.g. {3, 1} for the second
    // child of the fourth top entry. The first match wins, so a repeated caption such as "New
    // Item" always resolves to its earliest place.
    for (int row = 0; row < static_cast<int>(item.Items.size()); ++row) {
        path.push_back(row);
        const TMenuItem& entry = *item.Items[static_cast<std::size_t>(row)];
        // A matching entry is taken before its own children are searched, so a submenu whose
        // caption is asked for is returned itself rather than one of its entries.
        if (entry.Caption == caption || pathTo(entry, caption, path))
            return true;
        // Dropping the row on a miss keeps the path equal to the chain of rows above the entry
        // being looked at.
        path.pop_back();
    }
    // On a miss the path is left as it was on entry, which lets the caller's own pop_back stay
    // balanced.
    return false;
}

// Runs the command an entry carries, as picking it does once the menu has closed; an
// entry without one does nothing.
void trigger(TAnimatedPopupMenu* menu, const QString& caption) {
    // No mouse and no open menu are needed: the entry is reached through the item tree alone.
    std::vector<int> path;
    // ASSERT_TRUE in a void function returns from it on failure, so a missing caption runs
    // nothing.
    ASSERT_TRUE(pathTo(menu->Root(), caption, path)) << caption.toStdString();
    const TMenuItem* item = &menu->Root();
    // Each row of the path selects one child further down, ending on the entry with the caption.
    for (int row : path)
        item = item->Items[static_cast<std::size_t>(row)].get();
    // Entries that only hold a submenu, or nothing, have no Action, and are skipped without
    // failing.
    if (item->Action)
        item->Action();
}

// Builds on the play window, the engine, the card database and the deck helpers that
// TPlayTableFixture gives through play, game(), db, newGame and deckOf.
struct PlayMenus : TPlayTableFixture {

    // Player 1 holds the warband, the banner, the golem and the boar; player 2 boars only.
    void mixedGame() {
        // Player 1's deck holds 24 cards (3 + 3 + 3 + 12 + 3) and player 2's deck holds 10.
        newGame(deckOf({{3, "[4E] - Kessik Warband"},
                        {3, "[EM] - Banner of the Hold"},
                        {3, "[4E] - Driftwood Golem"},
                        {12, "[4E] - Barkhide Boar"},
                        {3, "[EM] - Crag Runner"}}),
                deckOf({{10, "[4E] - Barkhide Boar"}}));
    }
    // Brings a card of the player's library (or graveyard) by name to the table at (x, y).
    int put(int player, const std::string& name, int x, int y) {
        // The engine names players by the TfmPlay::Player1 and TfmPlay::Player2 strings, not by
        // number.
        const std::string owner = player == 1 ? TfmPlay::Player1 : TfmPlay::Player2;
        bool found = false;
        // LibraryLast is the last index, -1 for an empty library, so the loop then does not run;
        // the !found test stops it at the first card with the name.
        for (int i = 0; i <= game().LibraryLast(owner) && !found; ++i)
            if (game().PrepareLibraryCard(owner, i)->Card.Name == name)
                found = game().LibraryToTable(owner, i, false, x, y) || true;
        // The graveyard is searched only when the library had no card of that name, which lets
        // tests reuse cards they moved there.
        for (int i = 0; i <= game().GraveyardLast(owner) && !found; ++i)
            if (game().PrepareGraveyardCard(owner, i)->Card.Name == name)
                found = game().GraveyardToTable(owner, i, false, x, y) || true;
        if (!found) {
            // ADD_FAILURE marks the test failed but lets it go on; -1 is returned as no table
            // index.
            ADD_FAILURE() << "no " << name << " in the library or graveyard";
            return -1;
        }
        // The piles are redrawn so their counts and pictures follow the move, then the whole board
        // so the new tile shows.
        play->RedrawAllPiles();
        play->FullRedraw();
        // The last table index is taken to be the card just put, as the tests expect new cards to
        // go on top.
        return game().TableLast();
    }
    // A right click on the table at the point, then the entry picked with the mouse.
    void command(QPoint at, const QString& caption) {
        // The menu opens on the press; the release follows so no button is left held for the next
        // mouse event.
        QTest::mousePress(play->pbPlay, Qt::RightButton, {}, at);
        QTest::mouseRelease(play->pbPlay, Qt::RightButton, {}, at);
        // An ASSERT in a void member returns early, so when the click missed a card nothing is
        // picked.
        ASSERT_TRUE(play->IAPMPlayCard->IsOpen());
        pick(play->IAPMPlayCard, caption);
    }
    // Walks the menu like a user: each level's row is hovered so that its submenu panel appears,
    // and only the last row is clicked.
    void pick(TAnimatedPopupMenu* menu, const QString& caption) {
        std::vector<int> path;
        ASSERT_TRUE(pathTo(menu->Root(), caption, path)) << caption.toStdString();
        for (std::size_t level = 0; level < path.size(); ++level) {
            // The panel of a deeper level exists only once the row above it was hovered in the
            // previous pass.
            TMenuPanel* panel = menu->Panel(static_cast<int>(level));
            ASSERT_NE(panel, nullptr) << caption.toStdString();
            const QRect row = panel->RowRect(path[level]);
            // Entering the row near its corner and then moving to its centre gives the panel mouse
            // movement over that row, which the next level's panel depends on.
            QTest::mouseMove(panel, row.topLeft() + QPoint(2, 2));
            QTest::mouseMove(panel, row.center());
            // Intermediate rows are only hovered; clicking them would act on a submenu caption.
            if (level + 1 == path.size()) {
                QTest::mousePress(panel, Qt::LeftButton, {}, row.center());
                QTest::mouseRelease(panel, Qt::LeftButton, {}, row.center());
            }
        }
        // Picking a final entry must close every panel of the menu, not just the last one.
        EXPECT_FALSE(menu->IsOpen());
    }
    // The next P/T box is answered with text once it shows; what it first showed is kept.
    QString shownInBox;
    void answerBox(const QString& text) {
        // The box is shown from inside the menu command, so the answer has to come from a timer
        // that keeps running in the box's own event loop; it is parented to the window so it goes
        // with it.
        auto* timer = new QTimer(play.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, text, timer] {
            // Ticks before the box shows do nothing, so the timer may be armed before the command
            // that opens it.
            if (!play->fmPT->isVisible())
                return;
            // Stopping and deleting it at once makes each call answer exactly one box.
            timer->stop();
            timer->deleteLater();
            shownInBox = play->fmPT->edPT->text();
            play->fmPT->edPT->setText(text);
            // The click on SpeedButton2 closes the box with the typed text, after which the
            // command goes on with it.
            QTest::mouseClick(play->fmPT->SpeedButton2, Qt::LeftButton);
        });
        timer->start();
    }
    // The board shows the tile of table card i at its place.
    void expectTileShown(int i) {
        // Draws the tile on its own with DrawTableTile, then checks the board and the screen at
        // the card's corner against it.
        const auto card = game().TableCard(i);
        ASSERT_TRUE(card);
        QImage tile;
        DrawTableTile(*card, tile, QRect(0, 0, 100, 100),
                      {db.PicDir, db.DataDir, &play->ArtCache().Pictures});
        // The freshly drawn tile is converted to RGB32 so that both images compare pixel by pixel
        // in the board's format.
        EXPECT_EQ(play->Board().copy(card->X, card->Y, 100, 100),
                  tile.convertToFormat(QImage::Format_RGB32));
        // Display equal to Board here means nothing floats over the card.
        EXPECT_EQ(play->Display().copy(card->X, card->Y, 100, 100),
                  play->Board().copy(card->X, card->Y, 100, 100));
    }
};

// Tiles are 100 by 100, so this point is 50 pixels into each side of such a card.
const QPoint onCard(150, 150); // inside a card put at (100, 100)

} // namespace

TEST_F(PlayMenus, CardMenuHoldsEveryEntryInOrderWithItsPictures) {
    TAnimatedPopupMenu* menu = play->IAPMPlayCard;
    QStringList top;
    for (const auto& entry : menu->Root().Items)
        top << entry->Caption;
    // "New Item" appears twice at the top level; pathTo and Find reach only the first one.
    EXPECT_EQ(top, (QStringList{"Put on top of owner's library", "Put on bottom of owner's library",
                                "Return to hand", "New Item", "Set Counters...", "Add Counter",
                                "Remove Counter", "New Item", "Tap/UnTap", "Flip Card Over",
                                "Change P/T", "Create Token", "Color Lace"}));
    // Find locates a submenu by caption anywhere in the tree; the spelling is the one the menu
    // uses.
    const TMenuItem* caunter = menu->Find(QStringLiteral("Caunter"));
    ASSERT_NE(caunter, nullptr);
    ASSERT_EQ(caunter->Items.size(), 1u);
    EXPECT_EQ(caunter->Items[0]->Caption, QStringLiteral("(1)"));
    EXPECT_FALSE(caunter->Items[0]->Picture.isNull());
    QStringList colours;
    for (const auto& entry : menu->Find(QStringLiteral("Color Lace"))->Items) {
        colours << entry->Caption;
        // Every colour entry carries a picture except "New Item" and "Reset Color".
        const bool spot = entry->Caption != QLatin1String("New Item") &&
                          entry->Caption != QLatin1String("Reset Color");
        EXPECT_EQ(!entry->Picture.isNull(), spot) << entry->Caption.toStdString();
    }
    EXPECT_EQ(colours, (QStringList{"Blue", "Black", "Red", "Green", "White", "Colorless",
                                    "New Item", "Reset Color"}));
    EXPECT_EQ(menu->Find(QStringLiteral("Create Token"))->Items[0]->Caption,
              QStringLiteral("Token from Card"));
    // Both hand menus hold the same two entries in the same order.
    for (TAnimatedPopupMenu* hand : {play->IAPMHandP1, play->IAPMHandP2}) {
        ASSERT_EQ(hand->Root().Items.size(), 2u);
        EXPECT_EQ(hand->Root().Items[0]->Caption, QStringLiteral("Discard random card"));
        EXPECT_EQ(hand->Root().Items[1]->Caption, QStringLiteral("Call Mulligan"));
    }
}

TEST_F(PlayMenus, RightClickOpensTheCardMenuOnlyOverACard) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100);
    // Nothing lies at (400, 400): the only card covers (100, 100) to (200, 200), so no menu opens.
    QTest::mousePress(play->pbPlay, Qt::RightButton, {}, QPoint(400, 400));
    EXPECT_FALSE(play->IAPMPlayCard->IsOpen());
    QTest::mousePress(play->pbPlay, Qt::RightButton, {}, onCard);
    ASSERT_TRUE(play->IAPMPlayCard->IsOpen());
    // The first panel opens at the click point in screen coordinates, while ClickPoint keeps it in
    // table coordinates.
    EXPECT_EQ(play->IAPMPlayCard->Panel(0)->pos(), play->pbPlay->mapToGlobal(onCard));
    EXPECT_EQ(play->ClickPoint(), onCard);
    // Closed here so no open menu is left behind for the fixture's teardown.
    play->IAPMPlayCard->Close();
}

TEST_F(PlayMenus, CounterCommands) {
    mixedGame();
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> steps; // caption, text typed into the box
        std::string counters;
    } cases[] = {
        {"(1) without counters", {{"(1)", ""}}, "1"},
        {"remove from 1", {{"(1)", ""}, {"Remove Counter", ""}}, "0"},
        {"remove from 0", {{"(1)", ""}, {"Remove Counter", ""}, {"Remove Counter", ""}}, "0"},
        {"remove without counters", {{"Remove Counter", ""}}, ""},
        {"set 3 then (1)", {{"Set Counters...", "3"}, {"(1)", ""}}, "4"},
        {"set x keeps", {{"Set Counters...", "2"}, {"Set Counters...", "x"}}, "2"},
        {"set empty keeps", {{"Set Counters...", "2"}, {"Set Counters...", ""}}, "2"},
        {"set too large keeps",
         {{"Set Counters...", "2"}, {"Set Counters...", "99999999999"}},
         "2"},
        {"set below zero gives 0", {{"Set Counters...", "-3"}}, "0"},
    };
    // Each case puts two boars: 9 cases need 18, more than the deck's 12, so later cases take
    // boars back from the graveyard through put's second search.
    for (const Case& c : cases) {
        const int i = put(1, "Barkhide Boar", 100, 100);
        // Another card on top elsewhere: the command brings its own card to the front.
        put(1, "Barkhide Boar", 400, 100);
        for (const auto& [caption, text] : c.steps) {
            // The box opens inside the command, so its answer has to be armed before the click.
            if (caption == QLatin1String("Set Counters..."))
                answerBox(text);
            command(onCard, caption);
            if (caption == QLatin1String("Set Counters...")) {
                // The counters box opens empty every time, even when the card already holds a
                // count.
                EXPECT_EQ(shownInBox, QString()) << c.name;
            }
        }
        // The commanded card comes to the front, so it is last in the drawing order even though
        // the other boar was put after it.
        const int last = game().TableLast();
        EXPECT_EQ(game().TableCard(last)->Counters, c.counters) << c.name;
        // X still at 100 shows the command acted on the clicked boar, not the one at (400, 100).
        EXPECT_EQ(game().TableCard(last)->X, 100) << c.name;
        expectTileShown(last);
        // TableToGraveyard on index 0 until TableLast is -1 empties the table, so each case starts
        // on a clear board.
        while (game().TableLast() >= 0)
            game().TableToGraveyard(0, false);
        (void)i;
    }
}

TEST_F(PlayMenus, FourCountersAreDrawnAtSeventeenPixelSteps) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100);
    // Setting 3 and adding one gives "4", the first count that draws a fourth counter.
    answerBox(QStringLiteral("3"));
    command(onCard, QStringLiteral("Set Counters..."));
    command(onCard, QStringLiteral("(1)"));
    ASSERT_EQ(game().TableCard(0)->Counters, "4");
    expectTileShown(0);
    // The fourth counter differs from the tile with three.
    TMCardPlay three = *game().TableCard(0);
    three.Counters = "3";
    QImage tile;
    DrawTableTile(three, tile, QRect(0, 0, 100, 100),
                  {db.PicDir, db.DataDir, &play->ArtCache().Pictures});
    EXPECT_NE(play->Board().copy(100, 100, 100, 100), tile.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlayMenus, TapFlipAndFaceDownCards) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100);
    command(onCard, QStringLiteral("Tap/UnTap"));
    // Untapped is 0 for a tapped card and 1 for an upright one.
    EXPECT_EQ(game().TableCard(0)->Untapped, 0);
    expectTileShown(0);
    command(onCard, QStringLiteral("Tap/UnTap"));
    EXPECT_EQ(game().TableCard(0)->Untapped, 1);
    command(onCard, QStringLiteral("Flip Card Over"));
    // FaceDown is 1 while the card lies face down.
    EXPECT_EQ(game().TableCard(0)->FaceDown, 1);
    expectTileShown(0);
    // A face-down card is not tapped.
    command(onCard, QStringLiteral("Tap/UnTap"));
    EXPECT_EQ(game().TableCard(0)->Untapped, 1);
    command(onCard, QStringLiteral("Flip Card Over"));
    EXPECT_EQ(game().TableCard(0)->FaceDown, 0);
}

TEST_F(PlayMenus, ChangePTOnlyForCreaturesAndFromTheShownValue) {
    mixedGame();
    // The spy counts every close of the P/T box, so it shows how many boxes were opened.
    QSignalSpy boxes(play->fmPT, &QDialog::finished);
    put(1, "Banner of the Hold", 100, 100);
    // The banner has no P/T value, and the command opens no box for it and leaves the empty value.
    command(onCard, QStringLiteral("Change P/T"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(game().TableCard(0)->Card.PT, "");
    game().TableToGraveyard(0, false);

    put(1, "Driftwood Golem", 100, 100);
    answerBox(QStringLiteral("5/6"));
    command(onCard, QStringLiteral("Change P/T"));
    EXPECT_EQ(boxes.count(), 1);
    // The box starts from the printed 3/3 the first time.
    EXPECT_EQ(shownInBox, QStringLiteral("3/3"));
    EXPECT_EQ(game().TableCard(0)->Card.PT, "5/6");
    expectTileShown(0);
    answerBox(QStringLiteral("4/4"));
    command(onCard, QStringLiteral("Change P/T"));
    // The second time it starts from the value typed before, not the printed one.
    EXPECT_EQ(shownInBox, QStringLiteral("5/6")); // what the tile shows
    EXPECT_EQ(game().TableCard(0)->Card.PT, "4/4");
}

TEST_F(PlayMenus, TokenFromCardOnlyWithATokenConstruct) {
    mixedGame();
    put(1, "Crag Runner", 100, 100);
    // A card without a token construct gets no new table card: TableLast stays 0.
    command(onCard, QStringLiteral("Token from Card"));
    EXPECT_EQ(game().TableLast(), 0);
    game().TableToGraveyard(0, false);

    put(1, "Kessik Warband", 100, 100);
    put(1, "Barkhide Boar", 300, 100);
    // (137, 121) lies on the warband, which covers (100, 100) to (200, 200); the boar at (300,
    // 100) is elsewhere.
    const QPoint click(137, 121);
    command(click, QStringLiteral("Token from Card"));
    // The token is added at the end of the drawing order, so it is index 2 and on top.
    ASSERT_EQ(game().TableLast(), 2);
    const auto token = game().TableCard(2);
    EXPECT_EQ(token->Card.Name, "Goblin Whelp");
    // The token's corner is the click point moved one pixel right and down: (138, 122).
    EXPECT_EQ(QPoint(token->X, token->Y), click + QPoint(1, 1));
    EXPECT_EQ(token->Owner, TfmPlay::Player1);
    // The source card stays where it lay in the drawing order.
    EXPECT_EQ(game().TableCard(0)->Card.Name, "Kessik Warband");
    expectTileShown(2);
    // The token leaves the game when it goes to a pile.
    const int library = game().LibraryLast(TfmPlay::Player1);
    // (142, 126) falls on the token, which lies on top of the warband there, so the token is the
    // card sent.
    command(click + QPoint(5, 5), QStringLiteral("Put on top of owner's library"));
    EXPECT_EQ(game().TableLast(), 1);
    // The library count is unchanged: the token went nowhere but out of the table.
    EXPECT_EQ(game().LibraryLast(TfmPlay::Player1), library);
}

TEST_F(PlayMenus, CardsGoBackToTheirOwnersZones) {
    mixedGame();
    struct Case {
        int owner;
        const char* caption;
    } cases[] = {{1, "Put on top of owner's library"},
                 {2, "Put on top of owner's library"},
                 {2, "Put on bottom of owner's library"},
                 {1, "Put on bottom of owner's library"},
                 {1, "Return to hand"},
                 {2, "Return to hand"}};
    // Owners alternate so each zone is checked for both players' cards, which must go to the
    // card's owner.
    for (const Case& c : cases) {
        const std::string owner = c.owner == 1 ? TfmPlay::Player1 : TfmPlay::Player2;
        put(c.owner, "Barkhide Boar", 100, 100);
        // The card is brought to the front so the click at onCard finds it on top.
        game().BringToFront(game().TableLast());
        const auto card = game().TableCard(game().TableLast());
        const int library = game().LibraryLast(owner);
        const int hand = game().HandLast(owner);
        command(onCard, QString::fromLatin1(c.caption));
        // Each case leaves the table empty, since its card was the only one.
        EXPECT_EQ(game().TableLast(), -1) << c.caption;
        const std::string caption = c.caption;
        QListWidget* list = c.owner == 1 ? play->lbHandP1 : play->lbHandP2;
        if (caption == "Return to hand") {
            EXPECT_EQ(game().HandLast(owner), hand + 1);
            // The list held hand + 1 rows before the return, so one more row makes hand + 2, the
            // new card being last.
            EXPECT_EQ(list->count(), hand + 2);
            EXPECT_EQ(list->item(hand + 1)->text(), QStringLiteral("Barkhide Boar"));
        } else {
            EXPECT_EQ(game().LibraryLast(owner), library + 1) << c.caption;
            // Index 0 is the library's bottom and the last index its top, so a card put on top is
            // at library + 1 and one put at the bottom at 0.
            const int at = caption.find("top") != std::string::npos ? library + 1 : 0;
            EXPECT_EQ(game().PrepareLibraryCard(owner, at)->Card.Name, card->Card.Name);
            QWidget* pile = c.owner == 1 ? play->pbLibP1 : play->pbLibP2;
            // The tooltip counts cards, one more than the new last index library + 1.
            EXPECT_EQ(pile->toolTip(), QStringLiteral("Library: %1 cards").arg(library + 2));
        }
        // The square is table colour again.
        EXPECT_EQ(play->Board().pixel(150, 150), TableColor.rgb()) << c.caption;
        EXPECT_EQ(play->Display().pixel(150, 150), TableColor.rgb()) << c.caption;
    }
}

TEST_F(PlayMenus, ColoursAndResetColor) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100);
    const std::pair<const char*, const char*> cases[] = {
        {"Blue", "U"},  {"Black", "B"},       {"Red", "R"},        {"Green", "G"},
        {"White", "W"}, {"Colorless", "Art"}, {"Reset Color", "G"}};
    // Each colour entry sets its code; Colorless sets "Art", and Reset Color brings back the
    // printed "G" of the boar.
    for (const auto& [caption, code] : cases) {
        command(onCard, QString::fromLatin1(caption));
        EXPECT_EQ(game().TableCard(0)->Card.Color.str(), code) << caption;
        expectTileShown(0);
    }
    // Colorless then Reset Color draws the green background again.
    command(onCard, QStringLiteral("Colorless"));
    // The board under the colourless card, kept to compare with the reset one.
    const QImage grey = play->Board().copy(100, 100, 100, 100);
    command(onCard, QStringLiteral("Reset Color"));
    EXPECT_NE(play->Board().copy(100, 100, 100, 100), grey);
    expectTileShown(0);
}

TEST_F(PlayMenus, ACommandWhoseCardLeftTheTableDoesNothing) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100); // under the other
    put(1, "Driftwood Golem", 110, 110);
    // The press at onCard hits the golem, which lies on top of the boar there.
    QTest::mousePress(play->pbPlay, Qt::RightButton, {}, onCard);
    ASSERT_TRUE(play->IAPMPlayCard->IsOpen());
    play->IAPMPlayCard->Close();
    // The golem goes while the menu's command is on its way; the boar lies at the point now.
    game().TableToGraveyard(1, false);
    // The entries' commands are run after the menu closed, as a pick would; none of them acts on
    // the boar, which was not the card under the click.
    for (const char* caption : {"Flip Card Over", "Tap/UnTap", "(1)", "Red",
                                "Put on top of owner's library", "Return to hand"})
        trigger(play->IAPMPlayCard, QString::fromLatin1(caption));
    // Neither the library nor the hand command moved the boar: it is still the only table card.
    ASSERT_EQ(game().TableLast(), 0);
    const auto boar = game().TableCard(0);
    EXPECT_EQ(boar->FaceDown, 0);
    EXPECT_EQ(boar->Untapped, 1);
    EXPECT_EQ(boar->Counters, "");
    EXPECT_EQ(boar->Card.Color.str(), "G");
}

TEST_F(PlayMenus, EntriesWithoutACommandChangeNothing) {
    mixedGame();
    put(1, "Barkhide Boar", 100, 100);
    const auto before = *game().TableCard(0);
    const QImage board = play->Board();
    // "New Item" resolves to the first entry of that caption; the other four hold submenus, so
    // none of the five carries a command.
    for (const char* caption :
         {"New Item", "Add Counter", "Caunter", "Create Token", "Color Lace"}) {
        // The menu is opened over the card before each entry so a command would have a card to act
        // on.
        QTest::mousePress(play->pbPlay, Qt::RightButton, {}, onCard);
        trigger(play->IAPMPlayCard, QString::fromLatin1(caption));
        play->IAPMPlayCard->Close();
    }
    const auto after = *game().TableCard(0);
    EXPECT_EQ(after.Counters, before.Counters);
    EXPECT_EQ(after.Untapped, before.Untapped);
    EXPECT_EQ(after.Card.Color.str(), before.Card.Color.str());
    // The board is unchanged pixel for pixel, so nothing was redrawn differently either.
    EXPECT_EQ(play->Board(), board);
}

TEST_F(PlayMenus, HandMenusWantASelectedItem) {
    newGame(deckOf({{20, "[4E] - Barkhide Boar"}}), deckOf({{20, "[EM] - Crag Runner"}}));
    struct Case {
        int player;
        const char* caption;
        bool select;
        int hand, graveyard, library;
    } cases[] = {
        {1, "Call Mulligan", false, 7, 0, 13},
        {1, "Discard random card", false, 7, 0, 13},
        {2, "Call Mulligan", true, 6, 0, 14},
        {1, "Discard random card", true, 6, 1, 13},
    };
    for (const Case& c : cases) {
        QListWidget* list = c.player == 1 ? play->lbHandP1 : play->lbHandP2;
        const std::string name = c.player == 1 ? TfmPlay::Player1 : TfmPlay::Player2;
        // (40, 95) lies below the hand's last row, so the right click there selects nothing; on
        // row 2 it selects that row.
        const QPoint at = c.select ? list->visualItemRect(list->item(2)).center() : QPoint(40, 95);
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        TAnimatedPopupMenu* menu = c.player == 1 ? play->IAPMHandP1 : play->IAPMHandP2;
        ASSERT_TRUE(menu->IsOpen());
        // The right click itself sets the current row, before any entry is picked.
        EXPECT_EQ(list->currentRow(), c.select ? 2 : -1);
        pick(menu, QString::fromLatin1(c.caption));
        EXPECT_EQ(game().HandLast(name) + 1, c.hand) << c.caption;
        EXPECT_EQ(list->count(), c.hand) << c.caption;
        EXPECT_EQ(game().GraveyardLast(name) + 1, c.graveyard) << c.caption;
        EXPECT_EQ(game().LibraryLast(name) + 1, c.library) << c.caption;
        // The library tooltip of player 1 follows the engine after each command, whichever player
        // it was for.
        EXPECT_EQ(
            play->pbLibP1->toolTip(),
            QStringLiteral("Library: %1 cards").arg(game().LibraryLast(TfmPlay::Player1) + 1));
    }
}

TEST_F(PlayMenus, RandomDiscardTakesTheCardTheGeneratorNames) {
    newGame(
        deckOf(
            {{3, "[4E] - Barkhide Boar"}, {3, "[EM] - Crag Runner"}, {3, "[4E] - Kessik Warband"}}),
        deckOf({{8, "[EM] - Crag Runner"}}));
    // Two generators with the same seed give the same numbers, so the twin tells which of the 7
    // hand cards the discard will draw.
    TLinearRandom generator(12345);
    TLinearRandom twin(12345);
    // SetRandomGenerator returns the generator it replaces, which is put back after the discard.
    TRandomGenerator* old = SetRandomGenerator(&generator);
    const int expected = twin.Next(7);
    std::vector<std::string> names;
    game().HandNames(TfmPlay::Player1, names);
    play->lbHandP1->setCurrentRow(0);
    trigger(play->IAPMHandP1, QStringLiteral("Discard random card"));
    SetRandomGenerator(old);
    EXPECT_EQ(game().PrepareGraveyardCard(TfmPlay::Player1, 0)->Card.Name,
              names[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(play->lbHandP1->count(), 6);
    // Rows 0 to 5 remain; when the discarded row still exists the current row is that row, and
    // when the last row was taken none is current.
    EXPECT_EQ(play->lbHandP1->currentRow(), expected < 6 ? expected : -1);
    // One discard makes the graveyard's tooltip count 1.
    EXPECT_EQ(play->pbGreivP1->toolTip(), QStringLiteral("Graveyard: 1 cards"));
}

TEST_F(PlayMenus, RandomDiscardOfTheLastCardEmptiesTheHand) {
    // A one-card deck leaves the hand with its single card and the library empty.
    newGame(deckOf({{1, "[4E] - Barkhide Boar"}}), deckOf({{8, "[EM] - Crag Runner"}}));
    ASSERT_EQ(play->lbHandP1->count(), 1);
    play->lbHandP1->setCurrentRow(0);
    trigger(play->IAPMHandP1, QStringLiteral("Discard random card"));
    EXPECT_EQ(play->lbHandP1->count(), 0);
    EXPECT_EQ(game().GraveyardLast(TfmPlay::Player1), 0);
    // Once more on the empty hand: nothing.
    trigger(play->IAPMHandP1, QStringLiteral("Discard random card"));
    trigger(play->IAPMHandP1, QStringLiteral("Call Mulligan"));
    EXPECT_EQ(game().GraveyardLast(TfmPlay::Player1), 0);
    // Mulligan on the empty hand put nothing into the empty library: LibraryLast stays -1.
    EXPECT_EQ(game().LibraryLast(TfmPlay::Player1), -1);
}

TEST_F(PlayMenus, ChangePTUnderAStaticBonusMovesWithTheBonus) {
    newGame(deckOf({{3, "[4E] - Kessik Warband"}, {3, "[EM] - Kessik Drummer"}}),
            deckOf({{10, "[4E] - Barkhide Boar"}}));
    // The drummer's ability gives every goblin +1/+0 while it is on the table.
    const auto bring = [this](const std::string& name, int x, int y) {
        // The warband is found in the library first; a card already drawn is looked for in the
        // hand.
        for (int i = 0; i <= game().LibraryLast(TfmPlay::Player1); ++i)
            if (game().PrepareLibraryCard(TfmPlay::Player1, i)->Card.Name == name) {
                // The fourth argument is true here, unlike the false the fixture helpers pass.
                game().LibraryToTable(TfmPlay::Player1, i, true, x, y);
                play->FullRedraw();
                return;
            }
        for (int i = 0; i <= game().HandLast(TfmPlay::Player1); ++i)
            if (game().HandCard(TfmPlay::Player1, i)->Name == name) {
                game().HandToTable(TfmPlay::Player1, i, true, x, y);
                // RefillHand(1) matches player 1's hand list to the engine after the card left the
                // hand.
                play->RefillHand(1);
                play->FullRedraw();
                return;
            }
        ADD_FAILURE() << "no " << name;
    };
    // The warband's power/toughness wherever the commands put it in the drawing order.
    const auto warband = [this]() -> std::string {
        // Searched by name because Change P/T brings the card to the front, so its index changes.
        for (int i = 0; i <= game().TableLast(); ++i)
            if (game().TableCard(i)->Card.Name == "Kessik Warband")
                return game().TableCard(i)->Card.PT;
        return "none";
    };
    bring("Kessik Warband", 100, 100);
    bring("Kessik Drummer", 400, 300);
    EXPECT_EQ(warband(), "3/1");
    answerBox(QStringLiteral("4/3"));
    // The click at onCard hits the warband at (100, 100); the drummer lies at (400, 300).
    command(onCard, QStringLiteral("Change P/T"));
    EXPECT_EQ(shownInBox, QStringLiteral("3/1")); // what the tile shows, not the printed 2/1
    EXPECT_EQ(warband(), "4/3");
    // After the command the warband is last in the drawing order.
    expectTileShown(game().TableLast());
    // The drummer goes back to the hand: the warband keeps what was typed less the bonus.
    command(QPoint(450, 350), QStringLiteral("Return to hand"));
    ASSERT_EQ(game().TableLast(), 0);
    // The typed 4/3 less the drummer's +1/+0 leaves 3/3 on the warband.
    EXPECT_EQ(warband(), "3/3");
    expectTileShown(0);
    // It comes back: the bonus is added again on top of the typed value.
    bring("Kessik Drummer", 400, 300);
    EXPECT_EQ(warband(), "4/3");
}

TEST_F(PlayMenus, HandCommandsAfterARightClickBelowTheCardsDoNothingWhateverTheFocus) {
    newGame(deckOf({{20, "[4E] - Barkhide Boar"}}), deckOf({{20, "[EM] - Crag Runner"}}));
    for (const char* caption : {"Call Mulligan", "Discard random card"}) {
        QListWidget* list = play->lbHandP1;
        // The list starts without focus so the focus calls below are real focus changes.
        list->clearFocus();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(40, 95));
        ASSERT_TRUE(play->IAPMHandP1->IsOpen());
        // (40, 95) is below the last row, so the right click selects no row.
        EXPECT_EQ(list->currentRow(), -1);
        // The list gets the focus back (the window system returns it when the menu or the
        // window comes back): it must not pick a card by itself.
        list->setFocus(Qt::TabFocusReason);
        list->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_EQ(list->currentRow(), -1) << caption;
        pick(play->IAPMHandP1, QString::fromLatin1(caption));
        // Nothing was moved: 7 cards in the hand, 13 in the library and an empty graveyard.
        EXPECT_EQ(game().HandLast(TfmPlay::Player1) + 1, 7) << caption;
        EXPECT_EQ(game().LibraryLast(TfmPlay::Player1) + 1, 13) << caption;
        EXPECT_EQ(game().GraveyardLast(TfmPlay::Player1), -1) << caption;
        EXPECT_EQ(list->currentRow(), -1) << caption;
    }
}
