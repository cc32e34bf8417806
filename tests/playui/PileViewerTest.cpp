// The pile viewer of the play table on the real window under the offscreen platform: opened
// by double clicks on the pile pictures, its grid drawn and selected, every drop of a card
// dragged out of it, moving within the pile, shuffling, and piles taller than the table.
#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "deck/UDeckEDLogic.h"
#include "play/UGameArt.h"
#include "play/UNewTest.h"
#include "play/UPileViewer.h"
#include "play/USplit.h"
#include "play/UTest.h"
#include "play/UfmTest.h"
#include "render/UTableTile.h"
#include "tests/playui/PlayTableFixture.h"
#include "tests/testkit/TestKit.h"
#include "tools/UCardPictures.h"
#include "widgets/UAnimatedMenu.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace zandor;
using namespace zandor::test;

namespace {

// Shared steps for the pile-viewer tests: dealing a game, opening a pile by double click, turning
// a grid position into a cell point, dragging a cell onto any control, and reading card names by
// pile index, where index 0 is the bottom and the last index the top.
struct PileViewer : TPlayTableFixture {
    const std::string p1 = TfmPlay::Player1;
    const std::string p2 = TfmPlay::Player2;

    // Player 1's library holds 6 cards after the deal, player 2's 7.
    void newGame(int cards1 = 13, int cards2 = 14) {
        // Each deck is split between two cards; with the defaults, 13 gives 7 Barkhide Boar and 6
        // Crag Runner. Seven cards are dealt, which is why 13 and 14 leave 6 and 7 in the
        // libraries, and 7 leaves an empty library.
        PlayTestDecks().Player1Deck = deckOf(
            {{cards1 - cards1 / 2, "[4E] - Barkhide Boar"}, {cards1 / 2, "[EM] - Crag Runner"}});
        PlayTestDecks().Player2Deck = deckOf({{cards2 - cards2 / 2, "[4E] - Kessik Warband"},
                                              {cards2 / 2, "[EM] - Bellows Goblin"}});
        // The OK click on the deck loader is queued on a zero timer before the new-game click, so
        // it can fire while that click is still being handled.
        QTimer::singleShot(0, [this] { QTest::mouseClick(loadDeck->bbOk, Qt::LeftButton); });
        QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
    }
    void doubleClick(QWidget* pile) {
        // (35, 45) lies inside a pile picture; the drop tests reuse the same point to land on a
        // pile.
        QTest::mouseDClick(pile, Qt::LeftButton, {}, QPoint(35, 45));
    }
    // Mouse events for the grid go to its viewport, not to the grid widget itself.
    QWidget* grid() const { return play->sgRLG->viewport(); }
    // The grid has three columns, so position p is row p / 3, column p % 3; p = 7 is row 2, column
    // 1.
    QPoint cellCenter(int p) const { return play->sgRLG->CellRect(p / 3, p % 3).center(); }
    // The card at grid position p dragged to a point of a control.
    void dragCell(int p, QWidget* target, QPoint at) {
        const QPoint start = cellCenter(p);
        QTest::mousePress(grid(), Qt::LeftButton, {}, start);
        // This short move on the grid itself is what starts the drag; the test with the vanished
        // card asserts DragActive right after it, before the pointer reaches any target.
        QTest::mouseMove(grid(), start + QPoint(12, 8));
        QTest::mouseMove(target, at);
        // The release goes to the target control at the given point, so the drop is judged by the
        // widget under it.
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }
    std::string libraryName(const std::string& player, int i) {
        return game().PrepareLibraryCard(player, i)->Card.Name;
    }
    std::string graveName(const std::string& player, int i) {
        return game().PrepareGraveyardCard(player, i)->Card.Name;
    }
};

} // namespace

TEST_F(PileViewer, DoubleClicksOpenAndCloseIt) {
    // 7 - 7 dealt leaves player 2 with no library cards; a double click on an empty pile opens
    // nothing.
    newGame(13, 7); // player 2's library is empty after the deal
    EXPECT_FALSE(play->plRLG->isVisible());
    doubleClick(play->pbLibP2);
    EXPECT_FALSE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "");
    doubleClick(play->pbLibP1);
    ASSERT_TRUE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "LibP1");
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Library: 6 cards"));
    // Any pile closes it, even an empty one.
    doubleClick(play->pbGreivP2);
    EXPECT_FALSE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "");
    doubleClick(play->pbLibP1);
    QTest::mouseClick(play->sbEXIT, Qt::LeftButton);
    EXPECT_FALSE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "");
}

TEST_F(PileViewer, RowsAndPlaceFollowThePileSize) {
    // Player 1 starts with 12 library cards after the deal; each case shrinks the pile to its
    // size.
    newGame(7 + 12, 7 + 7);
    struct Case {
        int cards;
        int rows;
    } cases[] = {{12, 5}, {7, 3}, {6, 3}, {5, 2}, {4, 2}, {3, 2}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        // Cards leave from the bottom; the cases run from large to small, so the pile only ever
        // shrinks.
        while (game().LibraryLast(p1) + 1 > c.cards)
            game().LibraryToRemoved(p1, 0);
        doubleClick(play->pbLibP1);
        ASSERT_TRUE(play->plRLG->isVisible()) << c.cards;
        EXPECT_EQ(play->sgRLG->RowCount(), c.rows) << c.cards;
        // For 5 rows the height is 6 * 16 + 17 + 12 = 125, so player 1's viewer is placed at y =
        // 430 - 125 = 305, its bottom kept at 430.
        const int height = (c.rows + 1) * 16 + 17 + 12;
        EXPECT_EQ(play->plRLG->geometry(), QRect(0, 430 - height, 345, height)) << c.cards;
        EXPECT_EQ(play->sgRLG->height(), (c.rows + 1) * 16 + 2);
        // The second double click closes the viewer before the next size is tried.
        doubleClick(play->pbLibP1);
    }
    // Player 2's library stands at 100.
    doubleClick(play->pbLibP2);
    // Player 2's 7 cards give 7 / 3 + 1 = 3 rows, with the panel's top at 100 rather than its
    // bottom fixed.
    EXPECT_EQ(play->plRLG->y(), 100);
    EXPECT_EQ(play->sgRLG->RowCount(), 3);
}

TEST_F(PileViewer, TopCardFirstAndTheSelectedCardInTheView) {
    newGame();
    doubleClick(play->pbLibP1);
    const int h = game().LibraryLast(p1);
    for (int p : {0, 4, 5}) {
        QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCenter(p));
        EXPECT_EQ(play->sgRLG->Row() * 3 + play->sgRLG->Col(), p);
        // Grid position p shows library index h - p, so cell 0 is the top card; the card view's
        // tooltip follows the selection.
        const auto card = game().PrepareLibraryCard(p1, h - p);
        EXPECT_EQ(play->pbCardViewPlay->toolTip(), ToDisplay(PlainCardText(card->Card.Text))) << p;
    }
    // The grid's colours: a selected cell grey, an empty cell table colour.
    const QImage shot = play->sgRLG->viewport()->grab().toImage();
    // The last click selected position 5, which is row 1, column 2; the pixel is taken near the
    // cell's lower right corner.
    const QRect selected = play->sgRLG->CellRect(1, 2);
    EXPECT_EQ(shot.pixelColor(selected.right() - 1, selected.bottom() - 1), QColor(128, 128, 128));
    // Row 2, column 0 is position 6, past the 6 cards, so it draws as an empty cell.
    const QRect empty = play->sgRLG->CellRect(2, 0);
    EXPECT_EQ(shot.pixelColor(empty.center()), QColor(68, 72, 78));
}

TEST_F(PileViewer, LastCellToFirstMakesItTheTopCardAndTheNextDraw) {
    newGame();
    doubleClick(play->pbLibP1);
    const int h = game().LibraryLast(p1);
    const std::string bottom = libraryName(p1, 0);
    const std::string top = libraryName(p1, h);
    // With 6 cards h is 5, the bottom card; dropping it on cell 0 makes it the top, and the old
    // top moves down to index h - 1.
    dragCell(h, grid(), cellCenter(0));
    EXPECT_EQ(libraryName(p1, h), bottom);
    EXPECT_EQ(libraryName(p1, h - 1), top);
    // The selection follows the moved card to its new cell.
    EXPECT_EQ(play->sgRLG->Row() * 3 + play->sgRLG->Col(), 0);
    EXPECT_FALSE(play->DragActive());
    QTest::mouseClick(play->sbDrawP1, Qt::LeftButton);
    // The draw takes the new top card, which was the bottom one, and it appears last in the hand
    // while the open viewer recounts to 5.
    EXPECT_EQ(play->lbHandP1->item(play->lbHandP1->count() - 1)->text(), ToDisplay(bottom));
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Library: 5 cards"));
}

TEST_F(PileViewer, DropsInsideTheGrid) {
    newGame();
    doubleClick(play->pbLibP1);
    const int h = game().LibraryLast(p1);
    std::vector<std::string> before;
    for (int i = 0; i <= h; ++i)
        before.push_back(libraryName(p1, i));
    // On its own cell, and past the last card (lowered to the last): the order stays for
    // the first, the card goes to the bottom for the second.
    dragCell(2, grid(), cellCenter(2));
    for (int i = 0; i <= h; ++i)
        EXPECT_EQ(libraryName(p1, i), before[static_cast<std::size_t>(i)]);
    // Cell 7 is past the 6 cards, so the drop is lowered to position 5, the bottom: the card from
    // index h - 1 ends at index 0, while the top and the count stay.
    dragCell(1, grid(), cellCenter(7));
    EXPECT_EQ(libraryName(p1, 0), before[static_cast<std::size_t>(h - 1)]);
    EXPECT_EQ(libraryName(p1, h), before[static_cast<std::size_t>(h)]);
    EXPECT_EQ(game().LibraryLast(p1), h);
}

TEST_F(PileViewer, DropsOnPilesOfTheSamePlayerOnly) {
    newGame();
    struct Case {
        const char* pile;
        QWidget* target;
        int library, graveyard, removed; // counts of player 1 after the drop
    } cases[] = {
        {"LibP1", play->pbGreivP2, 6, 0, 0},  // the other player's pile: nothing
        {"LibP1", play->pbRemoveP2, 6, 0, 0}, //
        {"LibP1", play->pbGreivP1, 5, 1, 0},  //
        {"LibP1", play->pbRemoveP1, 4, 1, 1}, //
        {"GreivP1", play->pbLibP2, 4, 1, 1},  //
        {"GreivP1", play->pbLibP1, 5, 0, 1},  // back on top of the library
    };
    for (const Case& c : cases) {
        const bool library = std::string(c.pile) == "LibP1";
        doubleClick(library ? play->pbLibP1 : play->pbGreivP1);
        ASSERT_EQ(play->ViewerPile, c.pile);
        const std::string top = library ? libraryName(p1, game().LibraryLast(p1))
                                        : graveName(p1, game().GraveyardLast(p1));
        // Position 0 is always the top card of the open pile.
        dragCell(0, c.target, QPoint(35, 45));
        // A drop on a pile picture closes the viewer, moved or not.
        EXPECT_FALSE(play->plRLG->isVisible()) << c.pile;
        EXPECT_EQ(play->ViewerPile, "");
        EXPECT_EQ(game().LibraryLast(p1) + 1, c.library) << c.pile;
        EXPECT_EQ(game().GraveyardLast(p1) + 1, c.graveyard) << c.pile;
        EXPECT_EQ(game().RemovedLast(p1) + 1, c.removed) << c.pile;
        EXPECT_EQ(game().LibraryLast(p2) + 1, 7);
        EXPECT_EQ(game().GraveyardLast(p2) + 1, 0);
        EXPECT_EQ(game().RemovedLast(p2) + 1, 0);
        // After a move to the graveyard its new top is the card that was on top of the library.
        if (library && c.target == play->pbGreivP1) {
            EXPECT_EQ(graveName(p1, game().GraveyardLast(p1)), top);
        }
        if (!library && c.target == play->pbLibP1) {
            EXPECT_EQ(libraryName(p1, game().LibraryLast(p1)), top);
        }
        // The pile pictures' tooltips are recounted after every drop, including ones that move
        // nothing.
        EXPECT_EQ(play->pbLibP1->toolTip(),
                  QStringLiteral("Library: %1 cards").arg(game().LibraryLast(p1) + 1));
        EXPECT_EQ(play->pbGreivP1->toolTip(),
                  QStringLiteral("Graveyard: %1 cards").arg(game().GraveyardLast(p1) + 1));
    }
}

TEST_F(PileViewer, AGraveyardCardGoesToItsOwnersHandWhicheverListTookIt) {
    newGame();
    // Both cards come from the bottom of the library; the second lands on top of the graveyard at
    // index 1, which is grid position 0.
    game().LibraryToGraveyard(p1, 0);
    game().LibraryToGraveyard(p1, 0);
    play->RedrawAllPiles();
    doubleClick(play->pbGreivP1);
    const std::string top = graveName(p1, 1);
    // The drop is on player 2's hand list, yet the card goes to player 1, its owner.
    dragCell(0, play->lbHandP2->viewport(), QPoint(20, 20));
    // HandLast 7 is the 7 dealt plus the returned card; player 2's hand keeps its 7.
    EXPECT_EQ(game().HandLast(p1), 7);
    EXPECT_EQ(game().HandLast(p2), 6);
    EXPECT_EQ(play->lbHandP1->count(), 8);
    EXPECT_EQ(play->lbHandP2->count(), 7);
    EXPECT_EQ(play->lbHandP1->item(7)->text(), ToDisplay(top));
    EXPECT_EQ(game().GraveyardLast(p1), 0);
    // A drop on a hand leaves the viewer open and recounts its header, unlike a drop on a pile
    // picture.
    EXPECT_TRUE(play->plRLG->isVisible());
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Graveyard: 1 cards"));
}

TEST_F(PileViewer, ALibraryCardDroppedOnTheTableLandsAtTheDropPoint) {
    newGame();
    doubleClick(play->pbLibP1);
    const int h = game().LibraryLast(p1);
    const std::string name = libraryName(p1, h - 1);
    // Position 1 is library index h - 1.
    dragCell(1, play->pbPlay, QPoint(500, 300));
    ASSERT_EQ(game().TableLast(), 0);
    const auto card = game().TableCard(0);
    EXPECT_EQ(card->Card.Name, name);
    // The card's corner lands 31 pixels up and left of the drop point: (500, 300) gives (469,
    // 269).
    EXPECT_EQ(QPoint(card->X, card->Y), QPoint(469, 269));
    EXPECT_EQ(game().LibraryLast(p1), h - 1);
    QImage tile;
    // The board is compared with a tile drawn on its own at 100 by 100, so the dropped card must
    // be painted at its table position.
    DrawTableTile(*card, tile, QRect(0, 0, 100, 100),
                  {db.PicDir, db.DataDir, &play->ArtCache().Pictures});
    EXPECT_EQ(play->Board().copy(469, 269, 100, 100), tile.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Library: 5 cards"));
}

TEST_F(PileViewer, ADragWhoseCardIsGoneMovesNothing) {
    newGame();
    doubleClick(play->pbLibP1);
    const int h = game().LibraryLast(p1);
    // Position h is the bottom card, library index 0, while the pile holds 6.
    const QPoint start = cellCenter(h);
    QTest::mousePress(grid(), Qt::LeftButton, {}, start);
    QTest::mouseMove(grid(), start + QPoint(12, 8));
    ASSERT_TRUE(play->DragActive());
    // Two cards leave the library meanwhile: position h holds no card any more.
    game().LibraryToRemoved(p1, 0);
    game().LibraryToRemoved(p1, 0);
    QTest::mouseMove(play->pbPlay, QPoint(500, 300));
    QTest::mouseRelease(play->pbPlay, Qt::LeftButton, {}, QPoint(500, 300));
    // The release on the table places no card, and the drag still ends.
    EXPECT_EQ(game().TableLast(), -1);
    EXPECT_EQ(game().LibraryLast(p1), h - 2);
    EXPECT_FALSE(play->DragActive());
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Library: 4 cards"));
}

TEST_F(PileViewer, ShuffleClosesItAndKeepsTheCards) {
    // 37 - 7 dealt leaves 30 library cards, 18 Boar and 12 Runner.
    newGame(7 + 30, 14);
    doubleClick(play->pbLibP1);
    std::vector<std::string> before;
    for (int i = 0; i <= game().LibraryLast(p1); ++i)
        before.push_back(libraryName(p1, i));
    QTest::mouseClick(play->sbShuffle, Qt::LeftButton);
    EXPECT_FALSE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "");
    std::vector<std::string> after;
    for (int i = 0; i <= game().LibraryLast(p1); ++i)
        after.push_back(libraryName(p1, i));
    // Sorted copies compare as multisets: the shuffle must keep exactly the same cards.
    std::vector<std::string> a = before, b = after;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_NE(before, after); // 30 cards of two names: the same order is most unlikely
}

TEST_F(PileViewer, ATallPileStaysInsideTheTableAndScrolls) {
    // 60 library cards give 60 / 3 + 1 = 21 rows, more than fit once the window is only 330 high.
    newGame(7 + 60, 14);
    play->resize(1100, 330);
    QApplication::processEvents();
    doubleClick(play->pbLibP1);
    ASSERT_TRUE(play->plRLG->isVisible());
    EXPECT_EQ(play->sgRLG->RowCount(), 21);
    EXPECT_TRUE(play->Panel2->rect().contains(play->plRLG->geometry()));
    QScrollBar* bar = play->sgRLG->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // A delta of -120 is one wheel notch downward.
    QWheelEvent wheel(QPointF(50, 50), play->sgRLG->viewport()->mapToGlobal(QPointF(50, 50)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(play->sgRLG->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    // A cell still maps to its pile position after scrolling.
    const int h = game().LibraryLast(p1);
    // After the scroll, the cell at this viewport point is further down the pile, so its position
    // must exceed 3 and still map to index h - p.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(170, 40));
    const int p = play->sgRLG->Row() * 3 + play->sgRLG->Col();
    EXPECT_GT(p, 3);
    const auto card = game().PrepareLibraryCard(p1, h - p);
    EXPECT_EQ(play->pbCardViewPlay->toolTip(), ToDisplay(PlainCardText(card->Card.Text)));
}

TEST_F(PileViewer, AnOpenViewerFollowsCardsPutOnItsPile) {
    newGame(); // player 1: 6 cards in the library, 3 rows
    for (int i = 0; i < 3; ++i)
        game().HandToTable(p1, 0, false, 300 + 120 * i, 300);
    play->RefillHand(1);
    play->FullRedraw();
    doubleClick(play->pbLibP1);
    ASSERT_EQ(play->sgRLG->RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QPoint at(350 + 120 * i, 350);
        QTest::mousePress(play->pbPlay, Qt::RightButton, {}, at);
        // The menu opened by the press is closed and its first item's action run directly, without
        // mouse clicks on the menu.
        play->IAPMPlayCard->Close();
        play->IAPMPlayCard->Root().Items[0]->Action(); // "Put on top of owner's library"
    }
    // 6 + 3 cards make 9, so LibraryLast is 8.
    EXPECT_EQ(game().LibraryLast(p1), 8);
    EXPECT_TRUE(play->plRLG->isVisible());
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Library: 9 cards"));
    // Nine cards fill three rows: a fourth, empty one follows, and every card has a cell.
    EXPECT_EQ(play->sgRLG->RowCount(), 4);
    // Cell 8 is index 8 - 8 = 0, the bottom card.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCenter(8));
    const auto bottom = game().PrepareLibraryCard(p1, 0);
    EXPECT_EQ(play->pbCardViewPlay->toolTip(), ToDisplay(PlainCardText(bottom->Card.Text)));
}

TEST_F(PileViewer, ASplitCardComesOutOfTheGraveyardAsTheChosenHalf) {
    const struct {
        // A pointer to a member of the split dialog picks which half's picture the case clicks.
        TClickImage* TfmSplit::*Picture;
        const char* Half;
    } cases[] = {{&TfmSplit::imSp1, "Hush/Howl (Hush)"}, {&TfmSplit::imSp2, "Hush/Howl (Howl)"}};
    for (const auto& c : cases) {
        PlayTestDecks().Player1Deck = deckOf({{10, "[EM] - Crag Runner"}});
        // Player 2 keeps 3 of the 10 Hush/Howl cards in the library after the deal; two go to the
        // graveyard.
        PlayTestDecks().Player2Deck = deckOf({{10, "[EM] - Hush/Howl"}});
        QTimer::singleShot(0, [this] { QTest::mouseClick(loadDeck->bbOk, Qt::LeftButton); });
        QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
        game().LibraryToGraveyard(p2, 0);
        game().LibraryToGraveyard(p2, 0);
        play->RedrawAllPiles();
        doubleClick(play->pbGreivP2);
        ASSERT_EQ(play->ViewerPile, "GreivP2");
        // The split dialog is answered once it shows.
        auto* timer = new QTimer(play.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, &c] {
            if (!play->fmSplit->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            QTest::mouseClick(play->fmSplit->*c.Picture, Qt::LeftButton, {}, QPoint(50, 50));
        });
        timer->start();
        // Position 1 of a two-card graveyard is index 0.
        dragCell(1, play->pbPlay, QPoint(400, 300));
        ASSERT_EQ(game().TableLast(), 0);
        const auto card = game().TableCard(0);
        EXPECT_EQ(card->Card.Name, c.Half);
        EXPECT_EQ(card->Owner, p2);
        EXPECT_EQ(card->Controller, p2);
        EXPECT_EQ(card->Untapped, 1);
        EXPECT_EQ(card->Counters, "");
        // As on the table drop before, 31 is taken from the drop point: (400, 300) gives (369,
        // 269).
        EXPECT_EQ(QPoint(card->X, card->Y), QPoint(369, 269));
        EXPECT_EQ(game().GraveyardLast(p2), 0);
        // A point inside the new card's tile must not show the table colour, so the card was
        // drawn.
        EXPECT_NE(play->Board().pixel(420, 320), TableColor.rgb());
        EXPECT_EQ(play->pbGreivP2->toolTip(), QStringLiteral("Graveyard: 1 cards"));
    }
}

TEST_F(PileViewer, StaysWhereItOpenedWhileItsPileGrowsAndShrinks) {
    // 27 - 7 leaves 20 library cards, so the viewer opens with 20 / 3 + 1 = 7 rows.
    newGame(7 + 20, 14);
    doubleClick(play->pbLibP1);
    ASSERT_TRUE(play->plRLG->isVisible());
    const int top = play->plRLG->y();
    const int rows = play->sgRLG->RowCount();
    // Cards put on the pile from the table, and drawn from it with the draw button.
    for (int i = 0; i < 3; ++i)
        game().HandToTable(p1, 0, false, 300 + 120 * i, 300);
    play->RefillHand(1);
    play->FullRedraw();
    for (int i = 0; i < 3; ++i) {
        const QPoint at(350 + 120 * i, 350);
        QTest::mousePress(play->pbPlay, Qt::RightButton, {}, at);
        // Here the menu is driven by real mouse events: the press and release open it, and a click
        // on its first row picks the item.
        QTest::mouseRelease(play->pbPlay, Qt::RightButton, {}, at);
        ASSERT_TRUE(play->IAPMPlayCard->IsOpen());
        const TMenuItem& root = play->IAPMPlayCard->Root();
        ASSERT_EQ(root.Items[0]->Caption, QStringLiteral("Put on top of owner's library"));
        TMenuPanel* panel = play->IAPMPlayCard->Panel(0);
        const QRect row = panel->RowRect(0);
        QTest::mouseMove(panel, row.center());
        QTest::mouseClick(panel, Qt::LeftButton, {}, row.center());
        // Growing the pile adds rows yet leaves the viewer's top where it opened.
        EXPECT_EQ(play->plRLG->y(), top) << i;
    }
    EXPECT_GT(play->sgRLG->RowCount(), rows);
    // Eight draws take 23 cards down to 15, 6 rows, fewer than the 7 at the start.
    for (int i = 0; i < 8; ++i) {
        QTest::mouseClick(play->sbDrawP1, Qt::LeftButton);
        EXPECT_EQ(play->plRLG->y(), top) << i;
    }
    EXPECT_LT(play->sgRLG->RowCount(), rows);
    EXPECT_EQ(play->plRLGTop->text(),
              QStringLiteral("Player1 - Library: %1 cards").arg(game().LibraryLast(p1) + 1));
    // The cell under the mouse still holds the card the grid names there.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCenter(1));
    // Cell 1 shows the card just below the top.
    const auto second = game().PrepareLibraryCard(p1, game().LibraryLast(p1) - 1);
    EXPECT_EQ(play->pbCardViewPlay->toolTip(), ToDisplay(PlainCardText(second->Card.Text)));
}

TEST_F(PileViewer, TheRemovedPileOpensAndItsCardsComeBack) {
    newGame();
    for (int i = 0; i < 4; ++i)
        game().LibraryToRemoved(p1, game().LibraryLast(p1));
    play->RedrawAllPiles();
    std::vector<std::string> removed;
    for (int i = 0; i <= game().RemovedLast(p1); ++i)
        removed.push_back(game().PrepareRemovedCard(p1, i)->Card.Name);
    doubleClick(play->pbRemoveP1);
    ASSERT_TRUE(play->plRLG->isVisible());
    EXPECT_EQ(play->ViewerPile, "RemoveP1");
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Remove from game: 4 cards"));
    // The shuffle button is hidden when the viewer shows the removed pile.
    EXPECT_FALSE(play->sbShuffle->isVisibleTo(play->plRLG));
    // The top card (the last removed) to the table, the next to the hand, the next to the
    // graveyard: each leaves the removed pile.
    dragCell(0, play->pbPlay, QPoint(500, 400));
    ASSERT_EQ(game().TableLast(), 0);
    EXPECT_EQ(game().TableCard(0)->Card.Name, removed[3]);
    // (500, 400) less 31 on each axis gives (469, 369).
    EXPECT_EQ(QPoint(game().TableCard(0)->X, game().TableCard(0)->Y), QPoint(469, 369));
    EXPECT_EQ(play->plRLGTop->text(), QStringLiteral("Player1 - Remove from game: 3 cards"));
    const int hand = play->lbHandP1->count();
    // The drop on player 2's hand still gives the card to player 1, its owner.
    dragCell(0, play->lbHandP2, QPoint(20, 20));
    EXPECT_EQ(play->lbHandP1->count(), hand + 1);
    EXPECT_EQ(play->lbHandP1->item(hand)->text(), ToDisplay(removed[2]));
    // This drop is on a pile picture, so the viewer closes; hence the double click below to reopen
    // it.
    dragCell(0, play->pbGreivP1, QPoint(35, 45));
    EXPECT_EQ(game().GraveyardLast(p1), 0);
    EXPECT_EQ(graveName(p1, 0), removed[1]);
    EXPECT_EQ(game().RemovedLast(p1), 0);
    EXPECT_EQ(play->pbRemoveP1->toolTip(), QStringLiteral("Remove from game: 1 cards"));
    // Player 2's piles do not take player 1's card.
    doubleClick(play->pbRemoveP1);
    ASSERT_TRUE(play->plRLG->isVisible());
    // A pile of the other player refuses the card: the removed pile keeps one and player 2's
    // graveyard stays empty.
    dragCell(0, play->pbGreivP2, QPoint(35, 45));
    EXPECT_EQ(game().RemovedLast(p1), 0);
    EXPECT_EQ(game().GraveyardLast(p2), -1);
}
