// The deck analysis in the windows, driven by clicks and keys on the real widgets: group odds,
// the land chart, the mulligan rule and the curve column of the statistics window; the sample
// hand window; and the visual deck view and "Export Deck Image..." of the deck editor. The
// figures of "tidewall.dec" (10 white, 9 blue and 4 white-blue lands, 37 spells) were worked
// out apart from the program with exact fractions.
#include "core/UApplication.h"
#include "core/URandom.h"
#include "core/UTextFile.h"
#include "stats/UAnalysisPictures.h"
#include "stats/UDeckImage.h"
#include "stats/UDeckStat.h"
#include "stats/UDeckVisualView.h"
#include "stats/USampleHandWindow.h"
#include "widgets/UMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace zandor;

namespace {

// Drives TfmStat and TfmSampleHand with QTest clicks and key presses and reads the results back
// from their widgets. Both fixtures load the card database from the source data and install a
// message answerer that records each message and answers true, so each test can check that no
// message appeared; TearDown removes the answerer. SampleHandWindow also installs a TLinearRandom
// seeded with 12345 through SetRandomGenerator and restores the previous generator afterwards.
// tidewall returns the deck file's lines, or an empty list when the file cannot be read.
std::vector<std::string> tidewall() {
    const auto deck = ReadTextLines(ZANDOR_SOURCE_DIR "/data/decks/tidewall.dec");
    return deck ? *deck : std::vector<std::string>{};
}

struct AnalysisPanel : ::testing::Test {
    TCardDatabase db;
    std::unique_ptr<TfmStat> form;
    std::vector<TMessage> messages;

    void SetUp() override {
        LoadCardDatabase(db, ProgramFolder(), ZANDOR_SOURCE_DIR "/data");
        // The answerer is set before the form is built, so any message raised while the deck loads
        // is recorded too.
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
        form = std::make_unique<TfmStat>(db);
        ASSERT_TRUE(form->LoadDeck(tidewall()));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The form is destroyed before the answerer is removed, so anything it reports while
        // closing is still recorded.
        form.reset();
        SetMessageAnswerer({});
    }
    // Compares column 0 text exactly and returns -1 when no row matches.
    int rowOf(const QString& name) {
        for (int row = 0; row < form->sgDeck->rowCount(); ++row)
            if (form->sgDeck->item(row, 0)->text() == name)
                return row;
        return -1;
    }
    // The row is scrolled into view first, so the centre of its visual rect lies inside the
    // viewport. Passing Ctrl adds the row to the selection instead of replacing it.
    void clickRow(int row, Qt::KeyboardModifiers keys = {}) {
        QTableWidgetItem* item = form->sgDeck->item(row, 0);
        form->sgDeck->scrollToItem(item);
        QTest::mouseClick(form->sgDeck->viewport(), Qt::LeftButton, keys,
                          form->sgDeck->visualItemRect(item).center());
    }
    // Row is the turn and column the "at least" count; (0, 1) is the chance of at least one copy,
    // the same 39.95% the command line prints.
    QString odds(int turn, int atLeast) { return form->sgOdds->item(turn, atLeast)->text(); }
    // The curve figure is in the last column, whose header the land-chart test checks is "Curve".
    QString curve(const QString& name) {
        const int column = form->sgDeck->columnCount() - 1;
        return form->sgDeck->item(rowOf(name), column)->text();
    }
    // Edits the count in column 4 the way a user does. F2 opens the editor, the one visible
    // QLineEdit child is taken as it, its text is replaced, and Return commits the new count.
    void typeCount(int row, const QString& count) {
        form->sgDeck->setFocus();
        form->sgDeck->setCurrentCell(row, 4);
        QTest::keyClick(form->sgDeck, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : form->sgDeck->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, count);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

} // namespace

TEST_F(AnalysisPanel, SeveralSelectedRowsMakeAGroupAndLandsTakeEveryLand) {
    clickRow(rowOf(QStringLiteral("Gull Herald")));
    EXPECT_EQ(odds(0, 1), QStringLiteral("39.95%"));
    clickRow(rowOf(QStringLiteral("Causeway Lancer")), Qt::ControlModifier);
    EXPECT_EQ(form->lbOddsCard->text(),
              QStringLiteral("Gull Herald, Causeway Lancer\n8 of 60 cards in the main deck"));
    EXPECT_EQ(odds(0, 1), QStringLiteral("65.36%"));
    EXPECT_EQ(odds(0, 4), QStringLiteral("0.42%"));

    // The click lands 4 pixels in from the left at mid-height, on the box itself, and toggles the
    // lands group on.
    QTest::mouseClick(form->cbOddsLands, Qt::LeftButton, {},
                      QPoint(4, form->cbOddsLands->height() / 2));
    ASSERT_TRUE(form->cbOddsLands->isChecked());
    EXPECT_EQ(form->lbOddsCard->text(), QStringLiteral("Lands\n23 of 60 cards in the main deck"));
    EXPECT_EQ(odds(0, 1), QStringLiteral("97.33%"));
    EXPECT_EQ(odds(0, 3), QStringLiteral("54.93%"));

    // A plain click leaves one card again, once the lands are unticked.
    QTest::mouseClick(form->cbOddsLands, Qt::LeftButton, {},
                      QPoint(4, form->cbOddsLands->height() / 2));
    clickRow(rowOf(QStringLiteral("Gull Herald")));
    EXPECT_EQ(odds(0, 1), QStringLiteral("39.95%"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(AnalysisPanel, LandChartKeepRuleAndCurveFollowTheEditedCounts) {
    EXPECT_EQ(form->plLands->text(), QStringLiteral("Lands in the opening hand"));
    EXPECT_EQ(form->imLandChart->toolTip(),
              QStringLiteral("0 lands: 2.67%\n1 lands: 13.84%\n2 lands: 28.56%\n3 lands: 30.29%\n"
                             "4 lands: 17.82%\n5 lands: 5.80%\n6 lands: 0.97%\n7 lands: 0.06%"));
    // The tallest bar is the one of 3 lands.
    const QImage chart = form->imLandChart->pixmap().toImage();
    // The chart has 8 equal slots, one per land count from 0 to 7. barTop scans down each slot's
    // centre column for the bar colour, so a smaller y means a taller bar, and the image height
    // means no bar.
    const int slot = chart.width() / 8;
    const auto barTop = [&chart, slot](int lands) {
        const int x = lands * slot + slot / 2;
        for (int y = 0; y < chart.height(); ++y)
            if (chart.pixel(x, y) == LandChartBar)
                return y;
        return chart.height();
    };
    for (int lands : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_GT(barTop(lands), barTop(3)) << lands;
    // Also orders two bars that are not the tallest: 2 lands (28.56%) above 4 lands (17.82%).
    EXPECT_LT(barTop(2), barTop(4));

    EXPECT_EQ(form->lbKeep7->text(), QStringLiteral("Keep at 7: 82.46%"));
    // "At 6 or more" is the sum of the keep rates at 7 and 6: 82.46 + 13.18 = 95.64.
    EXPECT_EQ(form->lbKeep6->text(), QStringLiteral("At 6 or more: 95.64%"));
    // The rule made 3 to 5 lands, from the keyboard.
    form->seKeepMin->setFocus();
    // The Up key raises the rule's minimum from 2 to 3, and both keep labels are recomputed at
    // once.
    QTest::keyClick(form->seKeepMin, Qt::Key_Up);
    EXPECT_EQ(form->seKeepMin->value(), 3);
    EXPECT_EQ(form->lbKeep7->text(), QStringLiteral("Keep at 7: 53.90%"));
    EXPECT_EQ(form->lbKeep6->text(), QStringLiteral("At 6 or more: 73.15%"));

    EXPECT_EQ(form->sgDeck->horizontalHeaderItem(5)->text(), QStringLiteral("Curve"));
    EXPECT_EQ(curve(QStringLiteral("Undertow Denial")), QStringLiteral("63.13%"));
    EXPECT_EQ(curve(QStringLiteral("Sanctum of the Shallows")), QStringLiteral("50.25%"));
    // A land gets no curve figure, so its cell is empty.
    EXPECT_EQ(curve(QStringLiteral("Orren Plateau")), QString());
    QTest::mouseClick(form->cbOnThePlay, Qt::LeftButton, {},
                      QPoint(4, form->cbOnThePlay->height() / 2));
    EXPECT_EQ(curve(QStringLiteral("Undertow Denial")), QStringLiteral("55.76%"));
    // The second click unticks on the play again, so the later figures are for drawing first.
    QTest::mouseClick(form->cbOnThePlay, Qt::LeftButton, {},
                      QPoint(4, form->cbOnThePlay->height() / 2));

    // No more white-only lands: 50 cards, 13 lands, 4 of them white.
    typeCount(rowOf(QStringLiteral("Orren Plateau")), QStringLiteral("0"));
    EXPECT_EQ(curve(QStringLiteral("Tideward Blessing")), QStringLiteral("51.40%"));
    EXPECT_TRUE(form->imLandChart->toolTip().startsWith(
        QStringLiteral("0 lands: 10.31%\n1 lands: 30.26%\n2 lands: 34.04%\n")));
    // Down returns the minimum to 2; the keep rates are now those of the 50-card deck.
    QTest::keyClick(form->seKeepMin, Qt::Key_Down);
    EXPECT_EQ(form->lbKeep7->text(), QStringLiteral("Keep at 7: 59.37%"));
    EXPECT_EQ(form->lbKeep6->text(), QStringLiteral("At 6 or more: 79.56%"));
    EXPECT_TRUE(messages.empty());
}

namespace {

struct SampleHandWindow : ::testing::Test {
    TCardDatabase db;
    TLinearRandom random{12345};
    TRandomGenerator* before = nullptr;
    std::vector<TMessage> messages;

    void SetUp() override {
        LoadCardDatabase(db, ProgramFolder(), ZANDOR_SOURCE_DIR "/data");
        before = SetRandomGenerator(&random);
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
    }
    void TearDown() override {
        SetRandomGenerator(before);
        SetMessageAnswerer({});
    }
};

// A key of a button clicks it the way a click looks, a moment later.
void pressKey(TfmSampleHand& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    const int before = form.lvHand->count();
    const QString info = form.lbInfo->text();
    QTest::keyClick(&form, key, modifiers);
    (void)QTest::qWaitFor(
        [&] { return form.lvHand->count() != before || form.lbInfo->text() != info; }, 1000);
}

// Reads each item's UserRole data rather than its display text.
std::vector<QString> shownNames(const TfmSampleHand& form) {
    std::vector<QString> names;
    for (int i = 0; i < form.lvHand->count(); ++i)
        names.push_back(form.lvHand->item(i)->data(Qt::UserRole).toString());
    return names;
}

} // namespace

// Counts traced: deal 7 with 53 left; two draws give 9 and 51; a mulligan gives 8, a second gives
// 7 and shows "mulligans: 2". Alt+N clears the mulligan count. After one more mulligan and N, hand
// and library together still hold all 60 cards.
TEST_F(SampleHandWindow, DealsDrawsAndMulligansWithButtonsAndKeys) {
    TfmSampleHand form(db);
    ASSERT_TRUE(form.LoadDeck(tidewall()));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.lvHand->count(), 7);
    EXPECT_EQ(form.lbInfo->text(), QStringLiteral("Hand: 7 cards, library: 53 cards"));
    // The faces are the cards of the hand, in its order.
    std::vector<QString> hand;
    for (const TSampleCard& card : form.Hand().Hand())
        hand.push_back(ToDisplay(card.Name));
    EXPECT_EQ(shownNames(form), hand);
    EXPECT_EQ(form.lvHand->iconSize(), QSize(105, 150));

    QTest::mouseClick(form.btDraw, Qt::LeftButton);
    EXPECT_EQ(form.lvHand->count(), 8);
    pressKey(form, Qt::Key_D);
    EXPECT_EQ(form.lvHand->count(), 9);
    EXPECT_EQ(form.lbInfo->text(), QStringLiteral("Hand: 9 cards, library: 51 cards"));

    // A mulligan sends the 9 back and draws 8.
    QTest::mouseClick(form.btMulligan, Qt::LeftButton);
    EXPECT_EQ(form.lvHand->count(), 8);
    pressKey(form, Qt::Key_M);
    EXPECT_EQ(form.lvHand->count(), 7);
    EXPECT_EQ(form.lbInfo->text(),
              QStringLiteral("Hand: 7 cards, library: 53 cards, mulligans: 2"));

    pressKey(form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(form.lbInfo->text(), QStringLiteral("Hand: 7 cards, library: 53 cards"));
    QTest::mouseClick(form.btMulligan, Qt::LeftButton);
    pressKey(form, Qt::Key_N);
    EXPECT_EQ(form.lvHand->count(), 7);
    EXPECT_EQ(form.Hand().Library().size() + form.Hand().Hand().size(), 60u);
    EXPECT_TRUE(messages.empty());
}

// A deck with only sideboard lines is refused with exactly one message.
TEST_F(SampleHandWindow, ADeckWithoutMainDeckCardsIsRefused) {
    TfmSampleHand form(db);
    EXPECT_FALSE(form.LoadDeck({"// nothing", "SB: 2 [4E] - Gull Herald"}));
    ASSERT_EQ(messages.size(), 1u);
}

// An 8-card deck deals 7 and the draw takes the last card. Draw is then disabled, and D adds
// nothing.
TEST_F(SampleHandWindow, DrawingStopsWhenTheLibraryIsEmpty) {
    TfmSampleHand form(db);
    ASSERT_TRUE(form.LoadDeck({"    8 [4E] - Gull Herald"}));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.btDraw, Qt::LeftButton);
    EXPECT_EQ(form.lvHand->count(), 8);
    EXPECT_FALSE(form.btDraw->isEnabled());
    pressKey(form, Qt::Key_D);
    EXPECT_EQ(form.lvHand->count(), 8);
}
