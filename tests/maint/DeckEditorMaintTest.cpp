// The deck editor's "Add Card Prices..." and "Add Card Rulings Summary..." commands open
// the real windows; after they close, the card panel shows the new price and rulings.
#include "core/UApplication.h"
#include "core/UMain.h"
#include "deck/UBaseListView.h"
#include "deck/UDeckED.h"
#include "maint/UAddCardRull.h"
#include "maint/UAddPrice.h"
#include "tests/maint/MaintTestKit.h"
#include "tests/testkit/ShellFixture.h"
#include "widgets/UKeywordMemo.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each test starts from the shell fixture with the deck editor shown. Clicks at visual rectangles
// and the isVisible check further down only work on a widget that is on screen.
struct DeckEditorMaintenance : TShellFixture {
    void SetUp() override {
        TShellFixture::SetUp();
        ed().show();
    }
    // Clicks the base-list row whose text equals line exactly. The row number is the line's
    // position in Lines(), so the model's rows must follow that list's order. ASSERT_NE only
    // leaves this helper on a miss; the calling test keeps running and fails on its own checks.
    void clickBase(const std::string& line) {
        const auto& lines = ed().BaseList().Lines();
        const auto found = std::find(lines.begin(), lines.end(), line);
        ASSERT_NE(found, lines.end()) << line;
        const QModelIndex index = ed().BaseModel().index(static_cast<int>(found - lines.begin()));
        // Scrolling first brings the row into the viewport. The rectangle of a row out of view
        // would send the click somewhere else.
        ed().lbBase->scrollTo(index);
        QTest::mouseClick(ed().lbBase->viewport(), Qt::LeftButton, {},
                          ed().lbBase->visualRect(index).center());
    }
    // Runs what the user does in the modal window the command opens.
    template <class Window> void whenShown(std::function<void(Window&)> user, bool* seen) {
        // This has to be queued before the command is triggered. The test reads seen right after
        // trigger returns, so the lambda is expected to run from the window's own event loop while
        // trigger is still busy. user and seen are copied into the lambda, and seen points at a
        // local of the test.
        QTimer::singleShot(0, [user, seen] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            *seen = window != nullptr;
            // When the active modal widget is missing or of another type, seen stays false. Any
            // such widget is closed, so the test fails on seen instead of waiting on a window
            // nobody answers.
            if (!window) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            user(*window);
        });
    }
};

} // namespace

TEST_F(DeckEditorMaintenance, AddCardPricesPricesTheBaseAndThePanelShowsIt) {
    clickBase("[SV] - Crag Wyrm");
    // Checks the panel's price before the update, so the later check shows a change and not a
    // value that was already there.
    EXPECT_EQ(ed().lbPrice->text(), "Price: 6,00 $");
    bool seen = false;
    const QString list = QString::fromStdString(dataDir + "/import/prices.txt");
    whenShown<TfmAddPrice>(
        [list](TfmAddPrice& window) {
            // The file chooser is replaced with one that returns the sample list, so no file
            // dialog opens during the test.
            window.ChooseFile = [list](QWidget*) { return list; };
            QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
            EXPECT_EQ(window.plNum->text(), "Обновлено: 21 карт");
            QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
        },
        &seen);
    ed().AddCardPrices1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ed().lbPrice->text(), "Price: 7,50 $");
    EXPECT_TRUE(messages.empty());
    // After the command returns, no TfmAddPrice is left among the editor's children.
    EXPECT_TRUE(ed().findChildren<TfmAddPrice*>().isEmpty()); // freed after use
}

TEST_F(DeckEditorMaintenance, AddCardRulingsSummaryTakesTheChangesOver) {
    clickBase("[SV] - Crag Wyrm");
    EXPECT_FALSE(ed().mmErrata->toPlainText().contains("played yourself"));
    bool seen = false;
    const QString file = QString::fromStdString(dataDir + "/import/rulings_changes.txt");
    whenShown<TfmAddCardRull>(
        [file](TfmAddCardRull& window) {
            // The same file-chooser replacement as for prices. The clicks that follow load the
            // changes file, expect a green indicator, then press the two remaining buttons in that
            // order.
            window.ChooseFile = [file](QWidget*) { return file; };
            QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
            EXPECT_EQ(window.Indicator(), TRulingsIndicator::Green);
            QTest::mouseClick(window.SpeedButton2, Qt::LeftButton);
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        },
        &seen);
    // Reachable: the entry is shown in the editor's Tools menu.
    EXPECT_TRUE(ed().AddCardRulingsSummary1->isVisible());
    // Top-level menu entries are matched by their text with the '&' mnemonic markers removed, so
    // "&Tools" counts as "Tools".
    QMenu* tools = nullptr;
    for (QAction* top : ed().menuBar()->actions())
        if (QString(top->text()).remove('&') == "Tools")
            tools = top->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->actions().contains(ed().AddCardRulingsSummary1));
    ed().AddCardRulingsSummary1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ed().mmErrata->toPlainText().contains("played yourself"))
        << ed().mmErrata->toPlainText().toStdString();
    // The update leaves a .bak file, named after rulecards, in the data folder.
    EXPECT_TRUE(FileExists(dataDir + "/rulecards-02-05-17.bak"));
    EXPECT_TRUE(ed().findChildren<TfmAddCardRull*>().isEmpty());
}
