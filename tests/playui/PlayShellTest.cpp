// The play table reached as a user reaches it: the launcher's "Test Play", the deck
// editor's test command into the table or into the load deck dialog, and "X" going back.
#include "core/UApplication.h"
#include "core/UCardDatabase.h"
#include "core/UMain.h"
#include "deck/UDeckED.h"
#include "deck/UDeckEDLogic.h"
#include "play/UNewTest.h"
#include "play/UTest.h"
#include "play/UfmTest.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UMessages.h"
#include "widgets/UPictureButton.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace zandor;
using namespace zandor::test;

namespace {

// The zero-delay timer fires in the next event loop pass, which is the loop of the modal dialog
// the following click opens, so the callback acts on the dialog while it is shown.
void whenShown(std::function<void()> user) {
    QTimer::singleShot(0, std::move(user));
}

// PlayTestDecks is cleared before and after each test so decks stored there by one test do not
// reach the next; the launcher window is shown as the starting point.
struct PlayShell : TShellFixture {
    void SetUp() override {
        PlayTestDecks() = {};
        TShellFixture::SetUp();
        shell->fmMain->show();
    }
    void TearDown() override {
        TShellFixture::TearDown();
        PlayTestDecks() = {};
    }
    TfmPlay& table() { return *shell->fmPlay; }
    TfmLoadDeck& loadDeck() { return *shell->fmLoadDeck; }
    TfmDeckED& editor() { return ed(); }
};

} // namespace

TEST_F(PlayShell, TestPlayOpensTheTableAndXGoesBackToTheLauncher) {
    // qobject_cast checks that the shell's play window is a TfmPlay.
    ASSERT_NE(qobject_cast<TfmPlay*>(shell->fmPlay.data()), nullptr);
    QTest::mouseClick(shell->fmMain->iabTestPlay, Qt::LeftButton);
    EXPECT_TRUE(table().isVisible());
    EXPECT_FALSE(shell->fmMain->isVisible());
    // PlayOrigin names the window the table was opened from, which "X" returns to.
    EXPECT_EQ(db.PlayOrigin, "Main");
    QTest::mouseClick(table().SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(table().isVisible());
    EXPECT_TRUE(shell->fmMain->isVisible());
}

TEST_F(PlayShell, EditorTestCommandFillsPlayerOneAndXGoesBackToTheEditor) {
    editor().SetDeckLines({"    12 [EM] - Crag Runner"});
    editor().show();
    shell->fmMain->hide();
    QTest::mouseClick(editor().sbTest, Qt::LeftButton);
    EXPECT_TRUE(table().isVisible());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(db.PlayOrigin, "DeckED");
    // The editor's test command stores the edited lines as player 1's deck, leading spaces and
    // all.
    EXPECT_EQ(PlayTestDecks().Player1Deck, std::vector<std::string>{"    12 [EM] - Crag Runner"});
    // New Game takes the deck through the load deck dialog.
    whenShown([this] { QTest::mouseClick(loadDeck().bbOk, Qt::LeftButton); });
    QTest::mouseClick(table().sbNewGame, Qt::LeftButton);
    // 12 cards deal 7 into the hand and leave 5 in the library.
    EXPECT_EQ(table().lbHandP1->count(), 7);
    EXPECT_EQ(table().pbLibP1->toolTip(), QStringLiteral("Library: 5 cards"));
    QTest::mouseClick(table().SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(shell->fmMain->isVisible());
}

TEST_F(PlayShell, DeckEditionSendsTheEditedDeckBackToTheActivePage) {
    // The line of blanks is not shown in the editor, which lists only the real deck line.
    PlayTestDecks().Player2Deck = {"    3 [EM] - Crag Runner", "   "};
    QTest::mouseClick(shell->fmMain->iabTestPlay, Qt::LeftButton);
    std::vector<std::string> inEditor;
    bool editorWasModal = false;
    // Runs inside the load deck dialog's loop: page 1 is player 2's deck, then the editor is
    // opened from there.
    whenShown([&] {
        loadDeck().pcDeck->setCurrentIndex(1);
        // Queued before the editor opens, so it runs inside the editor's modal loop and sends the
        // edited deck back with the test command.
        whenShown([&] {
            editorWasModal = editor().isVisible() && editor().isModal();
            for (int i = 0; i < editor().lbDeck->count(); ++i)
                inEditor.push_back(editor().lbDeck->item(i)->text().toStdString());
            editor().SetDeckLines({"    5 [EM] - Bellows Goblin"});
            QTest::mouseClick(editor().sbTest, Qt::LeftButton);
        });
        QTest::mouseClick(loadDeck().sbDeckEd, Qt::LeftButton);
        // The editor's test command fills the active page's list of the load dialog instead of
        // opening the table.
        EXPECT_EQ(TfmLoadDeck::Lines(loadDeck().lbP2),
                  std::vector<std::string>{"    5 [EM] - Bellows Goblin"});
        QTest::mouseClick(loadDeck().bbOk, Qt::LeftButton);
    });
    QTest::mouseClick(table().sbNewGame, Qt::LeftButton);
    EXPECT_TRUE(editorWasModal);
    EXPECT_EQ(inEditor, std::vector<std::string>{"    3 [EM] - Crag Runner"});
    EXPECT_FALSE(editor().isVisible());
    // OK stores the edited deck as player 2's, and 5 goblins deal a hand of 5.
    EXPECT_EQ(PlayTestDecks().Player2Deck, std::vector<std::string>{"    5 [EM] - Bellows Goblin"});
    EXPECT_EQ(table().lbHandP2->count(), 5);
    EXPECT_TRUE(table().isVisible());
    // PlayOrigin stays "Main", since the table was reached from the launcher this time.
    EXPECT_EQ(db.PlayOrigin, "Main");
}

TEST_F(PlayShell, TheGameWaitsBehindXUntilTheNextNewGame) {
    PlayTestDecks().Player1Deck = {"    20 [EM] - Crag Runner"};
    PlayTestDecks().Player2Deck = {"    20 [EM] - Bellows Goblin"};
    QTest::mouseClick(shell->fmMain->iabTestPlay, Qt::LeftButton);
    whenShown([this] { QTest::mouseClick(loadDeck().bbOk, Qt::LeftButton); });
    QTest::mouseClick(table().sbNewGame, Qt::LeftButton);
    QTest::mouseClick(table().sbDrawP1, Qt::LeftButton);
    // A right click on player 2's life lowers it from 20 to 19.
    QTest::mouseClick(table().plLifeP2, Qt::RightButton, {}, QPoint(20, 10));
    ASSERT_EQ(table().lbHandP1->count(), 8);
    // Closed with "X" and opened again from the launcher: the game is where it was.
    QTest::mouseClick(table().SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(shell->fmMain->isVisible());
    QTest::mouseClick(shell->fmMain->iabTestPlay, Qt::LeftButton);
    ASSERT_TRUE(table().isVisible());
    EXPECT_EQ(table().lbHandP1->count(), 8);
    EXPECT_EQ(table().lbHandP2->count(), 7);
    EXPECT_EQ(table().plLifeP2->text(), QStringLiteral("19"));
    // 20 cards less 7 dealt and 1 drawn leave 12 in the library.
    EXPECT_EQ(table().pbLibP1->toolTip(), QStringLiteral("Library: 12 cards"));
    // And from the deck editor's test command.
    QTest::mouseClick(table().SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(shell->fmMain->iabDeckED, Qt::LeftButton);
    ASSERT_TRUE(editor().isVisible());
    editor().SetDeckLines({"    12 [EM] - Kessik Crag"});
    // The test command with a new deck keeps the running game: the hand of 8 and life 19 stay.
    QTest::mouseClick(editor().sbTest, Qt::LeftButton);
    ASSERT_TRUE(table().isVisible());
    EXPECT_EQ(table().lbHandP1->count(), 8);
    EXPECT_EQ(table().plLifeP2->text(), QStringLiteral("19"));
    EXPECT_EQ(table().Game()->GetLife(TfmPlay::Player2), 19);
    // Only New Game ends it, with the editor's deck.
    whenShown([this] { QTest::mouseClick(loadDeck().bbOk, Qt::LeftButton); });
    // New Game deals the editor's 12 cards: 7 in the hand, 5 in the library, and life back at 20.
    QTest::mouseClick(table().sbNewGame, Qt::LeftButton);
    EXPECT_EQ(table().lbHandP1->count(), 7);
    EXPECT_EQ(table().pbLibP1->toolTip(), QStringLiteral("Library: 5 cards"));
    EXPECT_EQ(table().plLifeP2->text(), QStringLiteral("20"));
}
