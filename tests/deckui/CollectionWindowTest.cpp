// The player's collection in the deck editor: owned counts drawn beside the lines, the
// collection commands on their keys, the owned filter, and the missing cards sent to the
// proxy list; the real windows made by the shell on a copy of the sample data.
#include "core/UApplication.h"
#include "deck/UBaseListView.h"
#include "deck/UCollectionED.h"
#include "deck/UDeckED.h"
#include "deck/UFilters.h"
#include "deck/UMissingCards.h"
#include "deck/UOwnedCountDelegate.h"
#include "render/UPrintProxy.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UHelpViewer.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Queues the callback on a zero-delay timer, so it runs from the event loop once the dialog opened
// by the next call is running modally.
void whenShown(std::function<void()> user) {
    QTimer::singleShot(0, std::move(user));
}

// Each test gets its own temporary data folder filled with the sample data. Every message shown is
// recorded in messages and answered with true. Tests write collection.dat before calling start(),
// which loads the database and makes the windows.
struct CollectionWindow : ::testing::Test {
    TTempDir dir;
    std::string dataDir;
    TCardDatabase db;
    std::unique_ptr<TZandorShell> shell;
    std::vector<TMessage> messages;

    void SetUp() override {
        dataDir = dir.File("data");
        std::filesystem::create_directories(dataDir);
        CopySampleData(dataDir);
        SetMessageAnswerer([this](const TMessage& m) {
            messages.push_back(m);
            return true;
        });
    }
    // Waits until the deck editor is active so that clicks and key presses reach it. The ASSERT
    // only leaves start(), so a failure here leaves shell set.
    void start() {
        LoadCardDatabase(db, dir.Path(), dataDir);
        shell = std::make_unique<TZandorShell>(db);
        shell->CreateWindows();
        ed().show();
        ed().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ed()));
    }
    // The shell is destroyed before the message answerer is cleared.
    void TearDown() override {
        shell.reset();
        SetMessageAnswerer({});
        HelpViewer().hide();
    }
    TfmDeckED& ed() { return *static_cast<TfmDeckED*>(shell->fmDeckED.data()); }
    TCollectionED& collection() { return ed().Collection(); }
    std::string collectionFile() const { return dataDir + "/collection.dat"; }

    // Gives the line's index in the base list as it is now, or -1 when a filter hides it or it
    // does not exist.
    int baseRow(const std::string& line) {
        const auto& lines = ed().BaseList().Lines();
        const auto at = std::find(lines.begin(), lines.end(), line);
        return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
    }
    // The row is scrolled into view first, so its visual rectangle lies in the viewport where the
    // click lands.
    void clickBase(const std::string& line) {
        const int row = baseRow(line);
        ASSERT_GE(row, 0) << line;
        const QModelIndex index = ed().BaseModel().index(row);
        ed().lbBase->scrollTo(index);
        QTest::mouseClick(ed().lbBase->viewport(), Qt::LeftButton, {},
                          ed().lbBase->visualRect(index).center());
    }
    // Whether the owned badge is drawn at the right end of a line's rectangle.
    static bool badgeDrawn(QAbstractItemView* list, const QRect& line, int count) {
        const auto* delegate = qobject_cast<TOwnedCountDelegate*>(list->itemDelegate());
        if (!delegate)
            return false;
        const QImage picture = list->viewport()->grab().toImage();
        // Where the badge of this count stands, and the same place with any count.
        QRect badge = delegate->BadgeRect(line, list->font(), count > 0 ? count : 1);
        const QPoint inside(badge.left() + 2, badge.center().y());
        return picture.pixelColor(inside) == TOwnedCountDelegate::BadgeFill;
    }
    bool baseBadge(const std::string& line, int count) {
        const int row = baseRow(line);
        const QModelIndex index = ed().BaseModel().index(row);
        ed().lbBase->scrollTo(index);
        return badgeDrawn(ed().lbBase, ed().lbBase->visualRect(index), count);
    }
    bool deckBadge(int row, int count) {
        QListWidgetItem* item = ed().lbDeck->item(row);
        return badgeDrawn(ed().lbDeck, ed().lbDeck->visualItemRect(item), count);
    }
    TfmPrintProxy& proxy() { return *static_cast<TfmPrintProxy*>(shell->fmPrintProxy.data()); }
};

} // namespace

// Owned counts in the base list are per edition: the 4E Anchor Chain shows 2, the SV one 0. Both
// halves of Hush/Howl show the split card's 3.
TEST_F(CollectionWindow, OwnedCountsAreDrawnBesideBaseAndDeckLines) {
    WriteBytes(collectionFile(),
               "    2 [4E] - Anchor Chain\r\n    3 [EM] - Hush/Howl\r\n    1 [SV] - Crag Wyrm\r\n");
    start();
    const struct {
        std::string line;
        int owned;
    } lines[] = {
        {"[4E] - Anchor Chain", 2},     {"[SV] - Anchor Chain", 0}, {"[EM] - Hush/Howl (Howl)", 3},
        {"[EM] - Hush/Howl (Hush)", 3}, {"[SV] - Crag Wyrm", 1},    {"[4E] - Crag Wyrm", 0},
        {"[EM] - Ashen Crossing", 0},
    };
    for (const auto& l : lines) {
        const int row = baseRow(l.line);
        ASSERT_GE(row, 0) << l.line;
        EXPECT_EQ(collection().BaseOwned(row), l.owned) << l.line;
        EXPECT_EQ(baseBadge(l.line, l.owned), l.owned > 0) << l.line;
        // The list draws the count; the line's text stays the base line.
        EXPECT_EQ(ed().BaseModel().index(row).data().toString(), QString::fromStdString(l.line));
    }
    // The deck list shows the copies owned in every edition of the card.
    clickBase("[SV] - Anchor Chain");
    // bbAdd adds the selected base line to the deck with a count of 1.
    QTest::mouseClick(ed().bbAdd, Qt::LeftButton);
    clickBase("[EM] - Ashen Crossing");
    QTest::mouseClick(ed().bbAdd, Qt::LeftButton);
    ASSERT_EQ(ed().lbDeck->count(), 2);
    EXPECT_EQ(ed().lbDeck->item(0)->text(), "    1 [SV] - Anchor Chain");
    // The SV Anchor Chain line shows 2 because the 4E copies count for the deck list.
    EXPECT_EQ(collection().DeckOwned(0), 2);
    EXPECT_TRUE(deckBadge(0, 2));
    EXPECT_EQ(collection().DeckOwned(1), 0);
    EXPECT_FALSE(deckBadge(1, 0));
}

// Ctrl+K adds one copy of the selected base card to collection.dat, and Ctrl+Shift+K removes one.
// Two adds give a count of 2.
TEST_F(CollectionWindow, AddAndRemoveTheSelectedBaseCardWithTheirKeys) {
    start();
    clickBase("[SV] - Crag Wyrm");
    ed().lbBase->setFocus();
    EXPECT_FALSE(baseBadge("[SV] - Crag Wyrm", 0));
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(collectionFile()), "    2 [SV] - Crag Wyrm\r\n");
    EXPECT_EQ(collection().BaseOwned(baseRow("[SV] - Crag Wyrm")), 2);
    EXPECT_TRUE(baseBadge("[SV] - Crag Wyrm", 2));
    // A split half adds its whole card; the file keeps the card list's order.
    clickBase("[EM] - Hush/Howl (Hush)");
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(collectionFile()), "    2 [SV] - Crag Wyrm\r\n    1 [EM] - Hush/Howl\r\n");
    EXPECT_TRUE(baseBadge("[EM] - Hush/Howl (Howl)", 1));
    clickBase("[SV] - Crag Wyrm");
    // Three removals from 2 copies drop the line. The third removal shows no message.
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadBytes(collectionFile()), "    1 [EM] - Hush/Howl\r\n");
    EXPECT_FALSE(baseBadge("[SV] - Crag Wyrm", 0));
    EXPECT_TRUE(messages.empty());
    // Both commands stand in the "Database" menu and the base list's pop-up.
    EXPECT_TRUE(ed().pmBase->actions().contains(collection().AddToCollection1));
    EXPECT_TRUE(ed().pmBase->actions().contains(collection().RemoveFromCollection1));
    bool inDatabaseMenu = false;
    // Menu titles are compared with their '&' accelerator markers removed.
    for (QAction* menu : ed().menuBar()->actions())
        if (QString(menu->text()).remove('&') == "Database" && menu->menu())
            inDatabaseMenu = menu->menu()->actions().contains(collection().AddToCollection1);
    EXPECT_TRUE(inDatabaseMenu);
}

TEST_F(CollectionWindow, ABrokenCollectionIsSaidAndLeftAlone) {
    const std::string bytes = "    2 [4E] - Anchor Chain\r\n    many [SV] - Crag Wyrm\r\n";
    WriteBytes(collectionFile(), bytes);
    start();
    EXPECT_TRUE(shell->StartProblems().contains("line 2")) << shell->StartProblems().toStdString();
    EXPECT_FALSE(baseBadge("[4E] - Anchor Chain", 2));
    clickBase("[4E] - Anchor Chain");
    QTest::keyClick(ed().lbBase, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(messages[0].Text.contains("left as it is"));
    EXPECT_EQ(ReadBytes(collectionFile()), bytes);
}

TEST_F(CollectionWindow, OwnedOnlyAndNotOwnedFilterTheBaseList) {
    WriteBytes(collectionFile(), "    2 [4E] - Anchor Chain\r\n    3 [EM] - Hush/Howl\r\n");
    start();
    // Queues the dialog's clicks, then opens the filter dialog with sbFilter. With nullptr only OK
    // is pressed, which gives the unfiltered list.
    const auto filterWith = [this](QCheckBox* TfmFilters::*box) {
        whenShown([this, box] {
            TfmFilters& dialog = *shell->fmFilters;
            if (box)
                QTest::mouseClick(dialog.*box, Qt::LeftButton);
            QTest::mouseClick(dialog.bbOk, Qt::LeftButton);
        });
        QTest::mouseClick(ed().sbFilter, Qt::LeftButton);
    };
    filterWith(nullptr);
    const std::size_t all = ed().BaseList().size();
    // More than 100 lines shows the sample data was loaded.
    ASSERT_GT(all, 100u);
    // Only the three base lines of owned cards remain: the 4E Anchor Chain and both halves of
    // Hush/Howl. The SV Anchor Chain is filtered out because it is not owned in that edition.
    filterWith(&TfmFilters::cbOwnedOnly);
    EXPECT_EQ(ed().BaseList().Lines(),
              std::vector<std::string>(
                  {"[4E] - Anchor Chain", "[EM] - Hush/Howl (Howl)", "[EM] - Hush/Howl (Hush)"}));
    EXPECT_TRUE(baseBadge("[4E] - Anchor Chain", 2));
    // "Not owned" unticks "Owned only" and lets the others through.
    filterWith(&TfmFilters::cbNotOwned);
    EXPECT_FALSE(shell->fmFilters->cbOwnedOnly->isChecked());
    EXPECT_TRUE(shell->fmFilters->cbNotOwned->isChecked());
    // The three owned base lines are the only ones removed.
    EXPECT_EQ(ed().BaseList().size(), all - 3);
    EXPECT_EQ(baseRow("[4E] - Anchor Chain"), -1);
    EXPECT_GE(baseRow("[SV] - Anchor Chain"), 0);
    // Unticked again, every card is back.
    filterWith(&TfmFilters::cbNotOwned);
    EXPECT_EQ(ed().BaseList().size(), all);
}

// The collection holds 3 Anchor Chain in 4E and 1 Crag Wyrm in SV. The deck needs Anchor Chain 2
// in the main deck plus 2 in the sideboard, Crag Wyrm 3, and Hush/Howl 2, which is not owned at
// all.
TEST_F(CollectionWindow, MissingCardsAreListedWithTheirValueAndSentToTheProxyList) {
    WriteBytes(collectionFile(), "    3 [4E] - Anchor Chain\r\n    1 [SV] - Crag Wyrm\r\n");
    start();
    ed().SetDeckLines({"// fliers", "    2 [SV] - Anchor Chain", "    3 [4E] - Crag Wyrm",
                       "SB: 2 [4E] - Anchor Chain", "    2 [EM] - Hush/Howl"});
    bool shown = false;
    QStringList rows;
    QString total;
    // Runs while the missing-cards window is open. It reads the count, card and value columns of
    // each row, sends the cards to the proxy list, and closes the window. The Proxy button is
    // disabled after one click.
    whenShown([&] {
        auto* window = ed().findChild<TfmMissingCards*>("fmMissingCards");
        ASSERT_NE(window, nullptr);
        shown = window->isVisible();
        for (int r = 0; r < window->sgMissing->rowCount(); ++r)
            rows << window->sgMissing->item(r, 0)->text() + " " +
                        window->sgMissing->item(r, 1)->text() + " " +
                        window->sgMissing->item(r, 2)->text();
        total = window->lbTotal->text();
        QTest::mouseClick(window->bbProxy, Qt::LeftButton);
        EXPECT_FALSE(window->bbProxy->isEnabled());
        QTest::mouseClick(window->bbClose, Qt::LeftButton);
    });
    // "Missing Cards..." stands in the "Deck" menu.
    bool inDeckMenu = false;
    for (QAction* menu : ed().menuBar()->actions())
        if (QString(menu->text()).remove('&') == "Deck" && menu->menu())
            inDeckMenu = menu->menu()->actions().contains(collection().MissingCards1);
    EXPECT_TRUE(inDeckMenu);
    // Triggering the action opens the window, and the queued callback runs inside it.
    collection().MissingCards1->trigger();
    EXPECT_TRUE(shown);
    // Anchor Chain: 4 needed, 3 owned in 4E; Crag Wyrm: 3 needed, 1 owned.
    EXPECT_EQ(rows, QStringList({"1 [SV] - Anchor Chain 0.1", "2 [4E] - Crag Wyrm 12",
                                 "2 [EM] - Hush/Howl 3"}));
    // The total is 1+2+2 = 5 cards, and the value is the row values summed, 0.1+12+3 = 15.1.
    EXPECT_EQ(total, "Missing: 5 cards, value 15.1 $");
    // One proxy entry per missing copy. The split card is sent as its "(Hush)" half.
    EXPECT_EQ(
        proxy().ProxyList(),
        std::vector<std::string>({"[SV] - Anchor Chain", "[4E] - Crag Wyrm", "[4E] - Crag Wyrm",
                                  "[EM] - Hush/Howl (Hush)", "[EM] - Hush/Howl (Hush)"}));
}
