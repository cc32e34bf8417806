// The play table, the real window under the offscreen platform, driven by mouse events: a
// new game through the load deck dialog, piles, lives, hand panels, every kind of drop,
// tapping, the drag pictures and the split choice.
#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "core/UCodePage.h"
#include "deck/UDeckEDLogic.h"
#include "play/UCardProgram.h"
#include "play/UGameArt.h"
#include "play/UNewTest.h"
#include "play/USBorad.h"
#include "play/USplit.h"
#include "play/UTest.h"
#include "play/UfmTest.h"
#include "play/Ukube.h"
#include "render/UCardFace.h"
#include "render/UTableTile.h"
#include "tests/playui/PlayTableFixture.h"
#include "tests/testkit/TestKit.h"
#include "tools/UCardPictures.h"
#include "widgets/UMessages.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace zandor;
using namespace zandor::test;

namespace {

// The zero-delay timer fires in the next event loop pass, which is the loop of the modal dialog
// the following click opens.
void whenShown(std::function<void()> user) {
    QTimer::singleShot(0, std::move(user));
}

struct PlayTable : TPlayTableFixture {

    // Each deck holds 60 cards of five names in all, so 53 stay in each library after the deal.
    void sampleGame() {
        newGame(deckOf({{20, "[EM] - Kessik Crag"},
                        {20, "[EM] - Crag Runner"},
                        {20, "[EM] - Bellows Goblin"}}),
                deckOf({{30, "[SV] - Barkhide Boar"}, {30, "[EM] - Ashroot Hulk"}}));
    }
    // A card of player's hand dragged with the mouse and released at a point of the table
    // (or over another control, given with its own coordinates).
    void dragFromHand(int player, int row, QWidget* target, QPoint at) {
        // The row is selected first, as the drag takes the current row; the 20-pixel move inside
        // the list starts the drag before the mouse goes to the target.
        QListWidget* list = player == 1 ? play->lbHandP1 : play->lbHandP2;
        list->setCurrentRow(row);
        const QPoint start = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(list->viewport(), start + QPoint(20, 0));
        QTest::mouseMove(target, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }
    void dragOnTable(QPoint from, QWidget* target, QPoint at) {
        // The 10-pixel move on the table starts the drag before the mouse goes to the target.
        QTest::mousePress(play->pbPlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(play->pbPlay, from + QPoint(10, 10));
        QTest::mouseMove(target, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }
    // Puts the first card of player's hand on the table at corner (x, y) through the engine.
    int placeCard(int player, int x, int y) {
        // The first hand card goes to the table through the engine, then the hand list and the
        // board are brought in step with it.
        const std::string name = player == 1 ? TfmPlay::Player1 : TfmPlay::Player2;
        game().HandToTable(name, 0, false, x, y);
        play->RefillHand(player);
        play->FullRedraw();
        return game().TableLast();
    }
    QRgb boardAt(int x, int y) const { return play->Board().pixel(x, y); }
};

const QRgb tableRgb = TableColor.rgb();

} // namespace

TEST_F(PlayTable, NewGameDealsBothHandsAndFillsTheArtCache) {
    sampleGame();
    EXPECT_EQ(play->lbHandP1->count(), 7);
    EXPECT_EQ(play->lbHandP2->count(), 7);
    EXPECT_EQ(play->plLifeP1->text(), QStringLiteral("20"));
    EXPECT_EQ(play->plLifeP2->text(), QStringLiteral("20"));
    // 53 cards left in the library give the lib60 picture; an empty graveyard shows grave.bmp.
    EXPECT_EQ(play->PileFile(1, TPileKind::Library), "lib60.bmp");
    EXPECT_EQ(play->pbLibP1->toolTip(), QStringLiteral("Library: 53 cards"));
    EXPECT_EQ(play->PileFile(1, TPileKind::Graveyard), "grave.bmp");
    EXPECT_EQ(play->pbGreivP2->toolTip(), QStringLiteral("Graveyard: 0 cards"));
    EXPECT_EQ(play->pbRemoveP2->toolTip(), QStringLiteral("Remove from game: 0 cards"));
    // One cached picture per card of both decks, and the cards point at them.
    EXPECT_EQ(play->ArtCache().Pictures.Count(), 5);
    const auto hand = game().PrepareHandCard(TfmPlay::Player1, 0);
    ASSERT_TRUE(hand);
    EXPECT_GE(hand->ImageIndex, 0);
    EXPECT_TRUE(messages.empty());
    // The table is empty, so these board points show the table colour.
    for (int x : {0, 500, 800})
        EXPECT_EQ(boardAt(x, 300), tableRgb);
}

TEST_F(PlayTable, CancelledOrEmptyLoadDialogStartsNothing) {
    whenShown([this] { QTest::mouseClick(loadDeck->bbCancel, Qt::LeftButton); });
    PlayTestDecks().Player1Deck = deckOf({{10, "[EM] - Crag Runner"}});
    QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
    EXPECT_EQ(play->lbHandP1->count(), 0);
    // Two empty decks also start nothing: no hand and an empty library.
    newGame({}, {});
    EXPECT_EQ(play->lbHandP1->count(), 0);
    EXPECT_EQ(game().LibraryLast(TfmPlay::Player1), -1);
}

TEST_F(PlayTable, UnreadableDeckLinesAreToldAfterNewGame) {
    // The second line has no set and the third no number, so 4 cards are dealt from the first line
    // alone.
    newGame({"    4 [EM] - Crag Runner", "    3 Crag Runner", "    ten [EM] - Kessik Crag"},
            deckOf({{8, "[EM] - Ashroot Hulk"}}));
    EXPECT_EQ(play->lbHandP1->count(), 4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, ErrorCaption);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("Player 1: 2 deck line(s)")))
        << messages[0].Text.toStdString();
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("line 2: \"    3 Crag Runner\"")));
    // The message names only the player whose deck had unreadable lines.
    EXPECT_FALSE(messages[0].Text.contains(QStringLiteral("Player 2")));
}

TEST_F(PlayTable, ADeckOfMoreCardsThanAGameHoldsIsToldAndNotDealt) {
    // Two lines of 9999 make 19998 cards, which the message names; player 1 gets no cards while
    // player 2 is dealt as usual.
    newGame({"    9999 [EM] - Crag Runner", "    9999 [EM] - Kessik Crag"},
            deckOf({{8, "[EM] - Ashroot Hulk"}}));
    EXPECT_EQ(play->lbHandP1->count(), 0);
    EXPECT_EQ(play->lbHandP2->count(), 7);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("19998")))
        << messages[0].Text.toStdString();
}

TEST_F(PlayTable, PilePictureFollowsTheLibrarySize) {
    // 53 cards less 7 dealt leave 46, the first case, so no card has to be removed for it.
    newGame(deckOf({{53, "[EM] - Crag Runner"}}), deckOf({{8, "[EM] - Ashroot Hulk"}}));
    const struct {
        int Cards;
        const char* File;
    } cases[] = {{46, "lib60.bmp"}, {45, "lib35.bmp"}, {16, "lib35.bmp"}, {15, "lib15.bmp"},
                 {6, "lib15.bmp"},  {5, "lib5.bmp"},   {1, "lib5.bmp"},   {0, "lib.bmp"}};
    // Cards leave from index 0 until the library holds the case's count; 46 and more show lib60,
    // 16 to 45 lib35, 6 to 15 lib15, 1 to 5 lib5 and 0 lib.bmp.
    for (const auto& c : cases) {
        while (game().LibraryLast(TfmPlay::Player1) + 1 > c.Cards)
            game().LibraryToRemoved(TfmPlay::Player1, 0);
        play->RedrawPiles(TPileKind::Library);
        EXPECT_EQ(play->PileFile(1, TPileKind::Library), c.File) << c.Cards;
        EXPECT_EQ(play->pbLibP1->toolTip(), QStringLiteral("Library: %1 cards").arg(c.Cards));
        // The shown pile must equal the data file itself, converted to RGB32 for the comparison.
        const QImage file(QString::fromStdString(data + c.File));
        EXPECT_EQ(play->PilePicture(1, TPileKind::Library),
                  file.convertToFormat(QImage::Format_RGB32))
            << c.Cards;
    }
}

TEST_F(PlayTable, GraveyardShowsItsTopCardAtTheOffsetOfItsSize) {
    sampleGame();
    const struct {
        int Cards;
        const char* File;
        QPoint Offset;
    } cases[] = {{1, "grave5.bmp", {15, 19}},
                 {6, "grave15.bmp", {13, 16}},
                 {16, "grave35.bmp", {8, 10}},
                 {46, "grave60.bmp", {4, 4}}};
    // Player 2's graveyard fills from its library up to each count: 1 to 5 show grave5, 6 to 15
    // grave15, 16 to 45 grave35, 46 and more grave60.
    for (const auto& c : cases) {
        while (game().GraveyardLast(TfmPlay::Player2) + 1 < c.Cards)
            game().LibraryToGraveyard(TfmPlay::Player2, 0);
        play->RedrawPiles(TPileKind::Graveyard);
        EXPECT_EQ(play->PileFile(2, TPileKind::Graveyard), c.File);
        const QImage file =
            QImage(QString::fromStdString(data + c.File)).convertToFormat(QImage::Format_RGB32);
        const QImage& shown = play->PilePicture(2, TPileKind::Graveyard);
        // The top card's thumbnail is 52 by 67 at an offset that moves up and left as the pile
        // grows.
        const QRect thumb(c.Offset, QSize(52, 67));
        int inside = 0, outside = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 70; ++x)
                if (shown.pixel(x, y) != file.pixel(x, y))
                    ++(thumb.contains(x, y) ? inside : outside);
        EXPECT_EQ(outside, 0) << c.Cards;
        // More than half of the 3484 thumbnail pixels, that is over 1742, must differ from the
        // empty pile picture.
        EXPECT_GT(inside, 52 * 67 / 2) << c.Cards;
    }
}

TEST_F(PlayTable, MissingPilePictureIsNamedOnceAndTheTableGoesOn) {
    // A data folder of its own without the empty graveyard picture.
    const std::string own = dir.Path() + "/own/";
    std::filesystem::create_directories(own);
    CopySampleData(own);
    // A copy of the sample data without grave.bmp, so only that picture is missing.
    std::filesystem::remove(own + "grave.bmp");
    db.DataDir = own;
    sampleGame();
    play->RedrawAllPiles();
    // The missing file is told once, although both players' graveyards use it.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("grave.bmp")));
    // The missing picture shows as black.
    EXPECT_EQ(play->PilePicture(1, TPileKind::Graveyard).pixel(35, 45), qRgb(0, 0, 0));
    dragFromHand(1, 0, play->pbPlay, QPoint(300, 300));
    EXPECT_EQ(game().TableLast(), 0);
}

TEST_F(PlayTable, HandCardDroppedOnTheTableLandsThirtyUpAndLeft) {
    sampleGame();
    const QString name = play->lbHandP1->item(2)->text();
    dragFromHand(1, 2, play->pbPlay, QPoint(200, 150));
    ASSERT_EQ(game().TableLast(), 0);
    const auto card = game().TableCard(0);
    // Dropped at (200, 150), the card's corner lands at (170, 120).
    EXPECT_EQ(QPoint(card->X, card->Y), QPoint(170, 120));
    // ToDisplay turns the engine's card name into the text the hand list shows.
    EXPECT_EQ(ToDisplay(card->Card.Name), name);
    EXPECT_EQ(play->lbHandP1->count(), 6);
    // The drag ends with the release.
    EXPECT_FALSE(play->DragActive());
    // The tile stands on the board and the screen shows the board.
    QImage tile;
    DrawTableTile(*card, tile, QRect(0, 0, 100, 100),
                  {db.PicDir, db.DataDir, &play->ArtCache().Pictures});
    EXPECT_EQ(play->Board().copy(170, 120, 100, 100), tile.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(play->Display(), play->Board());
}

TEST_F(PlayTable, TableCardMovesByTheDragDistanceLessOnePixel) {
    sampleGame();
    placeCard(1, 100, 100);
    // The drag covers (100, 100); the corner moves from (100, 100) to (199, 199), one pixel less
    // each way.
    dragOnTable(QPoint(130, 140), play->pbPlay, QPoint(230, 240));
    const auto card = game().TableCard(0);
    EXPECT_EQ(QPoint(card->X, card->Y), QPoint(199, 199));
    EXPECT_EQ(boardAt(101, 101), tableRgb); // the old place is cleared
    // (250, 250) lies inside the moved tile, which covers (199, 199) to (299, 299).
    EXPECT_NE(boardAt(250, 250), tableRgb);
    EXPECT_EQ(play->Display(), play->Board());
}

TEST_F(PlayTable, ErasingALiftedCardRedrawsTheCardsItCovered) {
    sampleGame();
    placeCard(1, 100, 100); // lower
    placeCard(2, 150, 150); // upper, covering the lower one's corner
    const QImage upper = play->Board().copy(150, 150, 100, 100);
    // The lower card is lifted by its free corner: it comes to the front and leaves the
    // board, and where it lay over nothing the table shows, where the upper card lay under
    // it the upper card shows again.
    QTest::mousePress(play->pbPlay, Qt::LeftButton, {}, QPoint(120, 120));
    QTest::mouseMove(play->pbPlay, QPoint(140, 130));
    ASSERT_TRUE(play->DragActive());
    EXPECT_EQ(boardAt(120, 120), tableRgb);
    EXPECT_EQ(play->Board().copy(150, 150, 100, 100), upper);
    QTest::mouseMove(play->pbPlay, QPoint(720, 140));
    QTest::mouseRelease(play->pbPlay, Qt::LeftButton, {}, QPoint(720, 140));
    EXPECT_EQ(play->Board().copy(150, 150, 100, 100), upper);
    EXPECT_EQ(boardAt(120, 120), tableRgb);
    // The lifted card came to the front, so it is now index 1; the 600 by 20 drag less one pixel
    // puts its corner at (699, 119).
    EXPECT_EQ(QPoint(game().TableCard(1)->X, game().TableCard(1)->Y), QPoint(699, 119));
    EXPECT_EQ(play->Display(), play->Board());
}

TEST_F(PlayTable, TableCardGoesToItsOwnersPilesAndHand) {
    sampleGame();
    const struct {
        const char* What;
        // Member pointers of different widget types are cast to QWidget* TfmPlay::* so they fit
        // one array.
        QWidget* TfmPlay::*Target;
        std::function<int(TPlayerTest&)> Count;
    } cases[] = {
        {"player 2's graveyard", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbGreivP2),
         [](TPlayerTest& g) { return g.GraveyardLast(TfmPlay::Player1); }},
        {"player 2's library", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbLibP2),
         [](TPlayerTest& g) { return g.LibraryLast(TfmPlay::Player1); }},
        {"player 1's removed pile", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbRemoveP1),
         [](TPlayerTest& g) { return g.RemovedLast(TfmPlay::Player1); }},
        {"player 2's hand", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::lbHandP2),
         [](TPlayerTest& g) { return g.HandLast(TfmPlay::Player1); }},
    };
    for (const auto& c : cases) {
        // Each case puts a fresh card from player 1's hand, as the one before has left the table.
        placeCard(1, 300, 200);
        const int before = c.Count(game());
        QWidget* target = play.get()->*c.Target;
        dragOnTable(QPoint(330, 230), target, QPoint(20, 20));
        EXPECT_EQ(game().TableLast(), -1) << c.What;
        EXPECT_EQ(c.Count(game()), before + 1) << c.What;
        EXPECT_EQ(boardAt(350, 250), tableRgb) << c.What;
        EXPECT_EQ(play->Display(), play->Board()) << c.What;
    }
    // The hand list follows the engine after the drop onto player 2's hand.
    EXPECT_EQ(play->lbHandP1->count(), game().HandLast(TfmPlay::Player1) + 1);
    EXPECT_EQ(play->pbGreivP1->toolTip(), QStringLiteral("Graveyard: 1 cards"));
}

TEST_F(PlayTable, TableCardDroppedElsewhereStaysWhereItWas) {
    sampleGame();
    placeCard(1, 300, 200);
    const QImage board = play->Board().copy();
    // The life panel is no drop target: the card, the board and the life stay as they were.
    dragOnTable(QPoint(330, 230), play->plLifeP1, QPoint(20, 10));
    EXPECT_EQ(game().TableLast(), 0);
    EXPECT_EQ(QPoint(game().TableCard(0)->X, game().TableCard(0)->Y), QPoint(300, 200));
    EXPECT_EQ(play->Board(), board);
    EXPECT_EQ(play->Display(), board);
    EXPECT_EQ(play->plLifeP1->text(), QStringLiteral("20"));
}

TEST_F(PlayTable, HandCardGoesOnlyToItsOwnPlayersPiles) {
    sampleGame();
    const struct {
        const char* What;
        QWidget* TfmPlay::*Target;
        int Graveyard, Library, Removed, Hand;
    } cases[] = {
        {"own graveyard", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbGreivP1), 0, 52, -1,
         5},
        {"own library", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbLibP1), 0, 53, -1, 4},
        {"own removed pile", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbRemoveP1), 0, 53, 0,
         3},
        {"other graveyard", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::pbGreivP2), 0, 53, 0,
         3},
        {"other hand", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::lbHandP2), 0, 53, 0, 3},
        {"life panel", reinterpret_cast<QWidget * TfmPlay::*>(&TfmPlay::plLifeP2), 0, 53, 0, 3},
    };
    for (const auto& c : cases) {
        dragFromHand(1, 0, play.get()->*c.Target, QPoint(10, 10));
        EXPECT_EQ(game().GraveyardLast(TfmPlay::Player1), c.Graveyard) << c.What;
        EXPECT_EQ(game().LibraryLast(TfmPlay::Player1), c.Library) << c.What;
        EXPECT_EQ(game().RemovedLast(TfmPlay::Player1), c.Removed) << c.What;
        EXPECT_EQ(game().HandLast(TfmPlay::Player1), c.Hand) << c.What;
        EXPECT_EQ(play->lbHandP1->count(), c.Hand + 1) << c.What;
    }
    // No drop put the card onto the table.
    EXPECT_EQ(game().TableLast(), -1);
}

TEST_F(PlayTable, DoubleClickTapsAndTheUntapButtonUntapsFaceDownCardsToo) {
    sampleGame();
    placeCard(1, 200, 200);
    const QImage upright = play->Board().copy(200, 200, 100, 100);
    // A click, then the double click and a release, as a mouse sends them.
    const auto doubleClick = [this](QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    };
    doubleClick(play->pbPlay, QPoint(250, 250));
    EXPECT_EQ(game().TableCard(0)->Untapped, 0);
    QImage turned = upright;
    // A tapped card is its upright tile turned a quarter.
    RotateQuarter(turned);
    EXPECT_EQ(play->Board().copy(200, 200, 100, 100), turned);
    EXPECT_EQ(play->Display(), play->Board());

    placeCard(1, 500, 200);
    // The second card is face down and tapped before the double click.
    game().ToggleFaceDown(1);
    game().ToggleTapped(1);
    play->FullRedraw();
    doubleClick(play->pbPlay, QPoint(550, 250));
    EXPECT_EQ(game().TableCard(1)->Untapped, 0); // a face-down card is left alone
    QTest::mouseClick(play->sbUntapP1, Qt::LeftButton);
    // The untap button untaps every card of player 1, the face-down one included, which stays face
    // down.
    EXPECT_EQ(game().TableCard(0)->Untapped, 1);
    EXPECT_EQ(game().TableCard(1)->Untapped, 1);
    EXPECT_EQ(game().TableCard(1)->FaceDown, 1);
    // The first card is drawn upright again.
    EXPECT_EQ(play->Board().copy(200, 200, 100, 100), upright);
}

TEST_F(PlayTable, LifePanelsCountOnlyPlainClicks) {
    sampleGame();
    const struct {
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        int Life;
    } cases[] = {{Qt::LeftButton, {}, 21},
                 {Qt::LeftButton, {}, 22},
                 {Qt::RightButton, {}, 21},
                 {Qt::LeftButton, Qt::ShiftModifier, 21},
                 {Qt::RightButton, Qt::ControlModifier, 21},
                 {Qt::LeftButton, Qt::AltModifier, 21},
                 {Qt::MiddleButton, {}, 21}};
    for (const auto& c : cases) {
        QTest::mouseClick(play->plLifeP2, c.Button, c.Modifiers, QPoint(20, 10));
        EXPECT_EQ(game().GetLife(TfmPlay::Player2), c.Life);
        EXPECT_EQ(play->plLifeP2->text(), QString::number(c.Life));
    }
    EXPECT_EQ(game().GetLife(TfmPlay::Player1), 20);
}

TEST_F(PlayTable, EveryQuickClickOnALifeTotalCounts) {
    sampleGame();
    // Through the window system, as a player clicks: two quick clicks make a double click,
    // whose second press still counts.
    QWindow* window = play->windowHandle();
    ASSERT_NE(window, nullptr);
    const struct {
        QLabel* Panel;
        Qt::MouseButton Button;
        int DoubleClicks;
        int Life1, Life2;
    } cases[] = {{play->plLifeP1, Qt::LeftButton, 1, 22, 20},
                 {play->plLifeP1, Qt::LeftButton, 3, 28, 20},
                 {play->plLifeP2, Qt::RightButton, 2, 28, 16}};
    for (const auto& c : cases) {
        // Window coordinates, since the events go through the window and find the panel from
        // there.
        const QPoint at = c.Panel->mapTo(play.get(), QPoint(20, 10));
        for (int n = 0; n < c.DoubleClicks; ++n)
            QTest::mouseDClick(window, c.Button, {}, at);
        EXPECT_EQ(game().GetLife(TfmPlay::Player1), c.Life1);
        EXPECT_EQ(game().GetLife(TfmPlay::Player2), c.Life2);
        EXPECT_EQ(c.Panel->text(), QString::number(c.Panel == play->plLifeP1 ? c.Life1 : c.Life2));
    }
    // A double click sent to the panel itself counts once for each press as well.
    QTest::mouseClick(play->plLifeP2, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseDClick(play->plLifeP2, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(play->plLifeP2, Qt::LeftButton, {}, QPoint(20, 10));
    // The click and the double click each count once more: 16 + 2 = 18.
    EXPECT_EQ(game().GetLife(TfmPlay::Player2), 18);
}

TEST_F(PlayTable, HandPanelGrowsFromTheNinthCard) {
    sampleGame();
    for (int draw = 0; draw < 1; ++draw)
        QTest::mouseClick(play->sbDrawP1, Qt::LeftButton);
    EXPECT_EQ(play->lbHandP1->count(), 8);
    // Eight cards fit the list at 100 pixels in a 120-pixel panel.
    EXPECT_EQ(play->plPlayer1->height(), 120);
    EXPECT_EQ(play->lbHandP1->height(), 100);
    QTest::mouseClick(play->sbDrawP1, Qt::LeftButton);
    EXPECT_EQ(play->lbHandP1->count(), 9);
    // The ninth card adds 8 pixels to both the list and the panel.
    EXPECT_EQ(play->plPlayer1->height(), 128);
    EXPECT_EQ(play->lbHandP1->height(), 108);
    // 60 cards less 7 dealt and 2 drawn leave 51.
    EXPECT_EQ(play->pbLibP1->toolTip(), QStringLiteral("Library: 51 cards"));
    // Discarding the selected card refills the list and fits the panel to it.
    play->lbHandP1->setCurrentRow(0);
    QTest::mouseClick(play->sbDiscardP1, Qt::LeftButton);
    EXPECT_EQ(play->lbHandP1->count(), 8);
    EXPECT_EQ(game().GraveyardLast(TfmPlay::Player1), 0);
}

TEST_F(PlayTable, RightClickBelowTheLastItemSelectsNothing) {
    sampleGame();
    play->lbHandP1->setCurrentRow(1);
    // (20, 95) lies below the last row; the right click there clears the current row.
    QTest::mouseClick(play->lbHandP1->viewport(), Qt::RightButton, {}, QPoint(20, 95));
    EXPECT_EQ(play->lbHandP1->currentRow(), -1);
    const QPoint second = play->lbHandP1->visualItemRect(play->lbHandP1->item(3)).center();
    QTest::mouseClick(play->lbHandP1->viewport(), Qt::RightButton, {}, second);
    // A right click on a row selects that row.
    EXPECT_EQ(play->lbHandP1->currentRow(), 3);
}

TEST_F(PlayTable, DraggedCardRedrawsOnlyWhereItFloatsAndLeavesNoTrace) {
    sampleGame();
    placeCard(1, 100, 100);
    const QImage board = play->Board().copy();
    QTest::mousePress(play->pbPlay, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(play->pbPlay, QPoint(170, 160));
    QTest::mouseMove(play->pbPlay, QPoint(400, 300));
    ASSERT_TRUE(play->DragActive());
    const QRect floating = play->FloatRect();
    // The floating tile's corner is the card's (100, 100) moved by the 250 by 150 drag less one
    // pixel: (349, 249).
    EXPECT_EQ(floating, QRect(349, 249, 100, 100));
    // Display is Board plus the floating tile, nothing else.
    EXPECT_EQ(play->Display().copy(floating),
              play->DragImage().convertToFormat(QImage::Format_RGB32));
    QImage expected = play->Board().copy();
    {
        QPainter p(&expected);
        p.drawImage(floating.topLeft(), play->DragImage());
    }
    EXPECT_EQ(play->Display(), expected);
    // Leaving the table takes the floating picture away once.
    QTest::mouseMove(play->plLifeP1, QPoint(10, 10));
    EXPECT_EQ(play->Display(), play->Board());
    EXPECT_TRUE(play->FloatRect().isEmpty());
    QTest::mouseRelease(play->plLifeP1, Qt::LeftButton, {}, QPoint(10, 10));
    // Dropped off the table, the card goes back and the board is as before.
    EXPECT_EQ(play->Board(), board);
    EXPECT_EQ(play->Display(), board);
}

TEST_F(PlayTable, FrameModeDrawsAFrameByExclusiveOrAndErasesItExactly) {
    db.TableDragFrame = true;
    sampleGame();
    placeCard(1, 100, 100);
    const QImage board = play->Board().copy();
    QTest::mousePress(play->pbPlay, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(play->pbPlay, QPoint(170, 160));
    // A drag to (130, 130) gives the frame corner 100 - 20 - 1 = 79 each way.
    QTest::mouseMove(play->pbPlay, QPoint(130, 130));
    ASSERT_TRUE(play->DragActive());
    EXPECT_EQ(play->Board(), board); // the card stays in place
    const QRect frame = play->FloatRect();
    EXPECT_EQ(frame, QRect(79, 79, 100, 100));
    // Only the two outlines differ, each pixel inverted.
    int changed = 0;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            if (play->Display().pixel(x, y) != board.pixel(x, y)) {
                ++changed;
                // The frame's outline is 2 pixels wide: the rectangle less its inner part 2 pixels
                // in.
                const QRect inner = frame.adjusted(2, 2, -2, -2);
                ASSERT_TRUE(frame.contains(x, y) && !inner.contains(x, y)) << x << "," << y;
                // Each changed pixel is the board pixel with its red, green and blue bits
                // inverted.
                ASSERT_EQ(play->Display().pixel(x, y) & 0xffffff, ~board.pixel(x, y) & 0xffffff);
            }
    EXPECT_GT(changed, 200);
    QTest::mouseMove(play->pbPlay, QPoint(300, 320));
    // Leaving the table erases the frame, restoring the board exactly.
    QTest::mouseMove(play->plLifeP2, QPoint(5, 5));
    EXPECT_EQ(play->Display(), board);
    QTest::mouseMove(play->pbPlay, QPoint(300, 320));
    QTest::mouseRelease(play->pbPlay, Qt::LeftButton, {}, QPoint(300, 320));
    // A drag by (150, 170) less one pixel puts the corner at (249, 269).
    EXPECT_EQ(QPoint(game().TableCard(0)->X, game().TableCard(0)->Y), QPoint(249, 269));
    EXPECT_EQ(boardAt(120, 120), tableRgb);
    EXPECT_EQ(play->Display(), play->Board());
}

TEST_F(PlayTable, SplitCardFromPlayerTwoComesIntoPlayAsTheChosenHalf) {
    const struct {
        // A member pointer to either half's picture in the split dialog.
        TClickImage* TfmSplit::*Picture;
        const char* Half;
    } cases[] = {{&TfmSplit::imSp1, "Hush/Howl (Hush)"}, {&TfmSplit::imSp2, "Hush/Howl (Howl)"}};
    for (const auto& c : cases) {
        newGame(deckOf({{10, "[EM] - Crag Runner"}}), deckOf({{10, "[EM] - Hush/Howl"}}));
        // Player 1's selection must not matter.
        play->lbHandP1->setCurrentRow(3);
        whenShown([&] {
            // Runs inside the split dialog's loop, choosing the half the case names.
            QTest::mouseClick(play->fmSplit->*c.Picture, Qt::LeftButton, {}, QPoint(50, 50));
        });
        // Row 1 of player 2's hand, dropped at (400, 300): the corner lands at (370, 270).
        dragFromHand(2, 1, play->pbPlay, QPoint(400, 300));
        ASSERT_EQ(game().TableLast(), 0);
        const auto card = game().TableCard(0);
        EXPECT_EQ(card->Card.Name, c.Half);
        EXPECT_EQ(card->Owner, TfmPlay::Player2);
        EXPECT_EQ(card->Controller, TfmPlay::Player2);
        EXPECT_EQ(QPoint(card->X, card->Y), QPoint(370, 270));
        // An ImageIndex of -1 means the card points at no cached picture.
        EXPECT_EQ(card->ImageIndex, -1);
        EXPECT_EQ(play->lbHandP2->count(), 6);
        // Player 1's hand keeps its 7 cards.
        EXPECT_EQ(play->lbHandP1->count(), 7);
        EXPECT_NE(boardAt(420, 320), tableRgb);
    }
}

TEST_F(PlayTable, CardViewShowsTheCardUnderTheMouseAndSwitchesSplitHalves) {
    newGame(deckOf({{10, "[EM] - Hush/Howl"}}), deckOf({{10, "[EM] - Bellows Goblin"}}));
    play->lbHandP1->setCurrentRow(0);
    QTest::mouseClick(play->lbHandP1->viewport(), Qt::LeftButton, {},
                      play->lbHandP1->visualItemRect(play->lbHandP1->item(0)).center());
    // The split button shows for a selected split card in the hand, and its text names the other
    // half.
    EXPECT_TRUE(play->sbSplit->isVisibleTo(play.get()));
    EXPECT_EQ(play->sbSplit->text(), QStringLiteral("Hush/Howl (Howl)"));
    const QImage first = play->CardViewImage();
    QTest::mouseClick(play->sbSplit, Qt::LeftButton);
    EXPECT_EQ(play->sbSplit->text(), QStringLiteral("Hush/Howl (Hush)"));
    // The view shows the new half, so its image changes.
    EXPECT_NE(play->CardViewImage(), first);

    game().HandToTable(TfmPlay::Player2, 0, false, 300, 300);
    play->FullRedraw();
    // The mouse over player 2's table card at (300, 300) shows that card, which is not split, so
    // the split button hides.
    QTest::mouseMove(play->pbPlay, QPoint(350, 350));
    EXPECT_FALSE(play->sbSplit->isVisibleTo(play.get()));
    EXPECT_FALSE(play->pbCardViewPlay->toolTip().isEmpty());
}

TEST_F(PlayTable, DieShowsTheRolledValueEverywhere) {
    sampleGame();
    // The die dialog is shut as soon as it shows; its rolled value remains readable afterwards.
    whenShown([this] { play->fmKube->reject(); });
    QTest::mouseClick(play->sbShowModall, Qt::LeftButton);
    const int value = play->fmKube->RxDice->Value();
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 6);
    EXPECT_EQ(play->fmKube->rxlResult->text(), QString::number(value));
    EXPECT_EQ(play->fmKube->windowTitle(), QStringLiteral("Result: %1").arg(value));
}

TEST_F(PlayTable, CloseButtonHidesTheTableAndKeepsTheGame) {
    sampleGame();
    // Player 1 loses one hand card to the table, player 2 draws one, and player 1's life goes to
    // 19.
    dragFromHand(1, 2, play->pbPlay, QPoint(400, 300));
    QTest::mouseClick(play->sbDrawP2, Qt::LeftButton);
    QTest::mouseClick(play->plLifeP1, Qt::RightButton, {}, QPoint(20, 10));
    const QImage board = play->Board().copy();
    std::vector<std::string> hand1, hand2;
    game().HandNames(TfmPlay::Player1, hand1);
    game().HandNames(TfmPlay::Player2, hand2);
    bool closed = false;
    QObject::connect(play.get(), &TfmPlay::Closed, [&] { closed = true; });
    QTest::mouseClick(play->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(play->isVisible());
    // show and processEvents bring the window back without a new game.
    play->show();
    QApplication::processEvents();
    ASSERT_NE(play->Game(), nullptr);
    std::vector<std::string> again1, again2;
    game().HandNames(TfmPlay::Player1, again1);
    game().HandNames(TfmPlay::Player2, again2);
    EXPECT_EQ(again1, hand1);
    EXPECT_EQ(again2, hand2);
    EXPECT_EQ(play->lbHandP1->count(), 6);
    EXPECT_EQ(play->lbHandP2->count(), 8);
    EXPECT_EQ(game().TableLast(), 0);
    EXPECT_EQ(play->plLifeP1->text(), QStringLiteral("19"));
    // 60 cards less 8 for player 2's hand leave 52.
    EXPECT_EQ(play->pbLibP2->toolTip(), QStringLiteral("Library: 52 cards"));
    EXPECT_EQ(play->Board(), board);
}

TEST(GameArtCache, FindsArtUnderTheFileNameTheCardFaceUses) {
    TTempDir dir;
    const std::string pics = dir.Path() + "/pics";
    std::filesystem::create_directories(pics + "/TQ");
    QImage art(120, 90, QImage::Format_RGB888);
    art.fill(Qt::darkGreen);
    // The card list is Windows-1252; the file name is the name in UTF-8, colons dropped.
    ASSERT_TRUE(art.save(QString::fromStdString(pics + "/TQ/\xC3\x86lvin Wisp.jpg"), "JPG"));
    ASSERT_TRUE(art.save(QString::fromStdString(pics + "/TQ/Wisp Lord.jpg"), "JPG"));
    TGameArtCache cache;
    // Each found picture is added to Pictures, its index returned in order; a card without a file
    // gives -1 and adds no error.
    EXPECT_EQ(cache.AddCardArt(pics, "TQ", "\xC6lvin Wisp"), 0);
    EXPECT_EQ(cache.AddCardArt(pics, "TQ", "Wisp: Lord"), 1);
    EXPECT_EQ(cache.AddCardArt(pics, "TQ", "No Such Wisp"), -1);
    EXPECT_EQ(cache.Pictures.Count(), 2);
    EXPECT_TRUE(cache.Errors.empty());
}

TEST_F(PlayTable, HandPanelsMoveWithTheMouseWithinTheirHalves) {
    sampleGame();
    // half is the middle of the table panel, the border between the two hand panels.
    const int half = play->Panel2->height() / 2;
    const struct {
        QFrame* TfmPlay::*Panel;
        QPoint Move;
        QPoint Expected;
    } cases[] = {
        {&TfmPlay::plPlayer1, {30, 20}, {454, 428}},
        {&TfmPlay::plPlayer1, {0, -200}, {454, half}},      // not above the middle
        {&TfmPlay::plPlayer1, {-600, 0}, {0, half}},        // not past the left edge
        {&TfmPlay::plPlayer2, {-20, -100}, {404, 0}},       // not above the top
        {&TfmPlay::plPlayer2, {0, 500}, {404, half - 120}}, // not below the middle
    };
    for (const auto& c : cases) {
        QFrame* panel = play.get()->*c.Panel;
        // Every case grabs the panel at (110, 4) and moves it by the case's offset.
        const QPoint grab(110, 4);
        QTest::mousePress(panel, Qt::LeftButton, {}, grab);
        QTest::mouseMove(panel, grab + c.Move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, grab + c.Move);
        EXPECT_EQ(panel->pos(), c.Expected) << c.Move.x() << "," << c.Move.y();
    }
}

TEST_F(PlayTable, FrameModeHandCardShowsAFrameAndLandsThirtyUpAndLeft) {
    db.TableDragFrame = true;
    sampleGame();
    QListWidget* list = play->lbHandP2;
    list->setCurrentRow(0);
    const QPoint start = list->visualItemRect(list->item(0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(list->viewport(), start + QPoint(20, 0));
    QTest::mouseMove(play->pbPlay, QPoint(600, 200));
    // The frame lands 30 pixels up and left of the mouse, where the card will lie.
    EXPECT_EQ(play->FloatRect(), QRect(570, 170, 100, 100));
    // The frame shows on the screen but not on the board.
    EXPECT_NE(play->Display(), play->Board());
    QTest::mouseRelease(play->pbPlay, Qt::LeftButton, {}, QPoint(600, 200));
    ASSERT_EQ(game().TableLast(), 0);
    EXPECT_EQ(QPoint(game().TableCard(0)->X, game().TableCard(0)->Y), QPoint(570, 170));
    EXPECT_EQ(game().TableCard(0)->Owner, TfmPlay::Player2);
    EXPECT_EQ(play->Display(), play->Board());
    EXPECT_NE(boardAt(620, 220), tableRgb);
}

TEST_F(PlayTable, EscapeOrClosingTheSplitDialogKeepsTheCardInTheHand) {
    const std::function<void()> answers[] = {
        [this] { QTest::keyClick(play->fmSplit, Qt::Key_Escape); },
        [this] { play->fmSplit->close(); },
    };
    for (const auto& answer : answers) {
        newGame(deckOf({{10, "[EM] - Hush/Howl"}}), deckOf({{10, "[EM] - Crag Runner"}}));
        const QImage board = play->Board().copy();
        whenShown(answer);
        dragFromHand(1, 0, play->pbPlay, QPoint(400, 300));
        EXPECT_FALSE(play->fmSplit->isVisible());
        EXPECT_EQ(game().TableLast(), -1);
        // The hand keeps all 7 cards, the last index being 6.
        EXPECT_EQ(game().HandLast(TfmPlay::Player1), 6);
        EXPECT_EQ(play->lbHandP1->count(), 7);
        EXPECT_EQ(play->Board(), board);
        EXPECT_EQ(play->Display(), play->Board());
    }
}

TEST_F(PlayTable, SideboardTradesHoldForTheNextNewGames) {
    // The SB: line is a sideboard line, not dealt.
    newGame({"    3 [EM] - Crag Runner", "    4 [EM] - Kessik Crag", "SB: 2 [EM] - Bellows Goblin"},
            deckOf({{10, "[EM] - Ashroot Hulk"}}));
    // The next New Game: one runner traded for a goblin in the sideboard dialog, then OK.
    whenShown([this] {
        whenShown([this] {
            // Row 0 of the deck grid and row 0 of the sideboard grid are the cards traded.
            loadDeck->fmSideBoard->sgDeck->setCurrentCell(0, 0);
            loadDeck->fmSideBoard->sgSB->setCurrentCell(0, 0);
            QTest::mouseClick(loadDeck->fmSideBoard->sbTrade, Qt::LeftButton);
            QTest::mouseClick(loadDeck->fmSideBoard->sbClose, Qt::LeftButton);
        });
        QTest::mouseClick(loadDeck->sbSideboard, Qt::LeftButton);
        QTest::mouseClick(loadDeck->bbOk, Qt::LeftButton);
    });
    QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
    // One runner goes to the sideboard and one goblin comes into the deck.
    const std::vector<std::string> traded{
        "    2 [EM] - Crag Runner", "    4 [EM] - Kessik Crag", "    1 [EM] - Bellows Goblin",
        "SB: 1 [EM] - Bellows Goblin", "SB: 1 [EM] - Crag Runner"};
    EXPECT_EQ(TfmLoadDeck::Lines(loadDeck->lbP1), traded);
    // And the one after, with OK alone: the same traded deck is dealt.
    std::vector<std::string> shown;
    whenShown([&] {
        shown = TfmLoadDeck::Lines(loadDeck->lbP1);
        QTest::mouseClick(loadDeck->bbOk, Qt::LeftButton);
    });
    QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
    EXPECT_EQ(shown, traded);
    std::vector<std::string> hand;
    game().HandNames(TfmPlay::Player1, hand);
    // The traded deck holds 2 + 4 + 1 = 7 cards, so all of them are dealt.
    EXPECT_EQ(hand.size(), 7u);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), "Bellows Goblin"), 1);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), "Crag Runner"), 2);
}

TEST_F(PlayTable, AnOldFormatDeckIsDealtConvertedAndItsFileKept) {
    const std::string path = dir.File("old.dec");
    // CRLF line ends, as read back unchanged afterwards.
    const std::string bytes = "    10 Crag Runner\r\n    2 Nowhere Beast\r\n";
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // The open deck file dialog is replaced so it returns this file's path.
    loadDeck->OpenDeck = [&](QWidget*, const QString&) { return QString::fromStdString(path); };
    PlayTestDecks().Player2Deck = deckOf({{10, "[EM] - Ashroot Hulk"}});
    whenShown([this] {
        QTest::mouseClick(loadDeck->sbLoadDeck, Qt::LeftButton);
        QTest::mouseClick(loadDeck->bbOk, Qt::LeftButton);
    });
    QTest::mouseClick(play->sbNewGame, Qt::LeftButton);
    const std::vector<std::string> lines = TfmLoadDeck::Lines(loadDeck->lbP1);
    ASSERT_EQ(lines.size(), 2u);
    // The converted line keeps its count and gains a set in brackets before the card name.
    EXPECT_EQ(lines[0].rfind("    10 [", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("] - Crag Runner")) << lines[0];
    // A line naming no known card is kept commented out with "//".
    EXPECT_EQ(lines[1], "//     2 Nowhere Beast");
    EXPECT_EQ(PlayTestDecks().Player1Deck, lines);
    // Player 1 gets the converted deck, not an empty library.
    EXPECT_EQ(play->lbHandP1->count(), 7);
    // 10 cards deal 7, leaving a last library index of 2.
    EXPECT_EQ(game().LibraryLast(TfmPlay::Player1), 2);
    // The file is as it was; the line that names no card is told.
    std::ifstream in(path, std::ios::binary);
    // The file holds the same bytes, so the conversion touched only the dialog's lines.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("    2 Nowhere Beast")))
        << messages[0].Text.toStdString();
    EXPECT_FALSE(messages[0].Text.contains(QStringLiteral("Crag Runner")));
}

TEST_F(PlayTable, TheCardViewForgetsCardsThatLeaveTheGameAndEveryNewGame) {
    newGame(deckOf({{10, "[4E] - Kessik Warband"}}), deckOf({{10, "[EM] - Crag Runner"}}));
    QImage blank;
    LoadBlankCard(blank);
    const int warband = placeCard(1, 100, 100);
    // The token comes from the warband's printed program.
    const auto token =
        ParseTokenProgram(game().TablePrinted(warband)->Program, *game().TablePrinted(warband));
    ASSERT_TRUE(token);
    game().CreateToken(*token, warband, 400, 300);
    play->FullRedraw();
    // (450, 350) lies on the token at (400, 300).
    QTest::mouseMove(play->pbPlay, QPoint(450, 350));
    EXPECT_NE(play->CardViewImage(), blank);
    EXPECT_FALSE(play->pbCardViewPlay->toolTip().isEmpty());
    // The token dropped on the graveyard leaves the game: the view shows no card.
    dragOnTable(QPoint(450, 350), play->pbGreivP1, QPoint(35, 45));
    EXPECT_EQ(game().TableLast(), 0);
    EXPECT_EQ(play->CardViewImage(), blank);
    EXPECT_TRUE(play->pbCardViewPlay->toolTip().isEmpty());
    // A card shown before a New Game is gone after it.
    QTest::mouseMove(play->pbPlay, QPoint(150, 150));
    EXPECT_NE(play->CardViewImage(), blank);
    newGame(deckOf({{10, "[4E] - Kessik Warband"}}), deckOf({{10, "[EM] - Crag Runner"}}));
    EXPECT_EQ(play->CardViewImage(), blank);
    EXPECT_TRUE(play->pbCardViewPlay->toolTip().isEmpty());
}
