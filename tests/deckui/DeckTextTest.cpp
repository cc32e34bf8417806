// The deck editor's plain-text deck commands on a copy of the sample data: a list pasted
// from the clipboard through the real File menu, a text file imported, and the deck copied
// back out as text.
#include "core/UApplication.h"
#include "deck/UDeckED.h"
#include "tests/deckui/SaveChangesAnswer.h"
#include "tests/testkit/ShellFixture.h"
#include "tests/testkit/TestKit.h"
#include "widgets/UMessages.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each test gets the shell fixture's editor, with the open-text dialog replaced, the window shown
// and exposed, and a watcher for save-changes boxes. The messages and dir used below come from
// TShellFixture.
struct DeckText : TShellFixture {
    // The path the replaced open-text dialog hands back. Left empty, it plays a cancelled dialog.
    QString textChoice;
    // The folder the editor last asked the open-text dialog to start in, kept for the import test
    // to check.
    QString textFolder;
    // Built with the fixture, its 2 ms timer clicks Discard on any visible box named
    // SaveChangesBox that is the active modal widget. It answers each box once, so a question from
    // the editor never blocks a test.
    TSaveChangesAnswer saveChanges;

    void SetUp() override {
        TShellFixture::SetUp();
        // The lambda takes the place of the real file dialog, so no native window opens and the
        // test decides the answer.
        ed().FileDialogs.OpenText = [this](QWidget*, const QString& folder) {
            textFolder = folder;
            return textChoice;
        };
        ed().show();
        // Mouse clicks on the menu bar need real geometry, which only a shown and exposed window
        // has.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed()));
    }

    // The deck list's rows as displayed and in order, comment rows and "SB:" rows included.
    QStringList deckLines() {
        QStringList lines;
        for (int i = 0; i < ed().lbDeck->count(); ++i)
            lines << ed().lbDeck->item(i)->text();
        return lines;
    }
    // The five counter labels in a fixed order: mana, creatures, spells, whole deck, sideboard.
    QStringList counters() {
        return {ed().lbMana->text(), ed().lbCreatures->text(), ed().lbSpells->text(),
                ed().lbDecks->text(), ed().lbSB->text()};
    }
    // Opens "File" on the menu bar with the mouse and clicks the entry.
    void chooseFromFileMenu(QAction* entry) {
        QMenuBar* bar = ed().menuBar();
        QAction* file = nullptr;
        // The caption is compared with its ampersand. If several actions match, the last one wins.
        for (QAction* a : bar->actions())
            if (a->text() == QStringLiteral("&File"))
                file = a;
        ASSERT_NE(file, nullptr);
        // Clicking the bar opens the menu the way a user does, rather than triggering the action
        // directly.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // A fatal assertion here ends only this helper. The test body goes on and reports its own
        // failures.
        ASSERT_TRUE(menu->actions().contains(entry));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
};

} // namespace

TEST_F(DeckText, TheFileMenuHoldsTheTextEntries) {
    // The captions as shown, their mnemonics aside.
    const auto shown = [](QAction* a) { return a->text().remove(QLatin1Char('&')); };
    EXPECT_EQ(shown(ed().ImportTextDeck1), QStringLiteral("Import Text Deck..."));
    EXPECT_EQ(shown(ed().PasteDeck1), QStringLiteral("Paste Deck"));
    EXPECT_EQ(shown(ed().CopyDeckAsText1), QStringLiteral("Copy Deck as Text"));
}

TEST_F(DeckText, APastedListBecomesTheDeckAndUnmatchedLinesAreNamed) {
    QGuiApplication::clipboard()->setText(QStringLiteral("// Shoal knights\r\n"
                                                         "4x Gull Herald (4E)\r\n"
                                                         "2 \u00C6rnhold Sentinel\r\n"
                                                         "Mend // Rend x2\r\n"
                                                         "3 Glimmer Moth\r\n"
                                                         "10 orren plateau\r\n"
                                                         "\r\n"
                                                         "3 Kelp Tangle\r\n"));
    ed().edDName->setText(QStringLiteral("Old name"));
    chooseFromFileMenu(ed().PasteDeck1);
    EXPECT_EQ(deckLines(),
              (QStringList{"// Shoal knights", "    4 [4E] - Gull Herald",
                           "    2 [4E] - \u00C6rnhold Sentinel", "    2 [SV] - Mend/Rend",
                           "    10 [4E] - Orren Plateau", "SB: 3 [SV] - Kelp Tangle"}));
    // The sums: 4 Gull Herald plus 2 Ærnhold Sentinel make 6, Mend/Rend makes 2 and Orren Plateau
    // 10. That gives 10+6+2 = 18 in the deck and 3 in the sideboard.
    EXPECT_EQ(counters(), (QStringList{"10 cards", "6 cards", "2 cards", "18 cards", "3 cards"}));
    // The paste clears the deck name that was set just before it.
    EXPECT_EQ(ed().edDName->text(), QString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(messages[0].Text,
              QStringLiteral("1 line(s) of the text match no card and were left out:\n"
                             "line 5: \"3 Glimmer Moth\": no card of that name in the base"));

    // Text that names no card leaves the deck as it was.
    messages.clear();
    // Neither line names a card, so the six rows stay. The message quotes each unmatched line with
    // its number.
    QGuiApplication::clipboard()->setText(QStringLiteral("Dear all,\nhere is my list!\n"));
    ed().PasteDeck1->trigger();
    EXPECT_EQ(deckLines().size(), 6);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("No line of the text names a card")));
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("line 2: \"here is my list!\"")));

    messages.clear();
    // Text of whitespace only counts as no list at all, which gives a different message from
    // unmatched text.
    QGuiApplication::clipboard()->setText(QStringLiteral("  \n"));
    ed().PasteDeck1->trigger();
    EXPECT_EQ(deckLines().size(), 6);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("The clipboard holds no deck list."));
}

TEST_F(DeckText, CopyAsTextAndPasteAgainGiveTheSameDeck) {
    textChoice = QString::fromStdString(dir.File("Fen List.txt"));
    // Lines after the "Sideboard" header go to the sideboard with or without "SB:", and the 41
    // after the edition is dropped.
    WriteBytes(dir.File("Fen List.txt"), "4 Gull Herald\n2 Mend/Rend (SV)\nSideboard\n"
                                         "SB: 1 Orren Plateau\n3 Kelp Tangle (SV) 41\n");
    chooseFromFileMenu(ed().ImportTextDeck1);
    // With no deck used yet, the import starts among the data folder's decks.
    EXPECT_EQ(textFolder, QString::fromStdString(dir.File("data/decks")));
    // The deck name is the file's name without its folder and its ".txt".
    EXPECT_EQ(ed().edDName->text(), QStringLiteral("Fen List"));
    const QStringList deck = deckLines();
    EXPECT_EQ(deck, (QStringList{"    4 [4E] - Gull Herald", "    2 [SV] - Mend/Rend",
                                 "SB: 1 [4E] - Orren Plateau", "SB: 3 [SV] - Kelp Tangle"}));
    EXPECT_TRUE(messages.empty());

    chooseFromFileMenu(ed().CopyDeckAsText1);
    // Copying writes the split card as "Mend // Rend" and every line with its edition. A blank
    // line comes before the "Sideboard" header, six newlines in all.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("4 Gull Herald (4E)\n2 Mend // Rend (SV)\n\nSideboard\n"
                             "1 Orren Plateau (4E)\n3 Kelp Tangle (SV)\n"));
    QTest::mouseClick(ed().sbNew, Qt::LeftButton);
    EXPECT_TRUE(deckLines().isEmpty());
    // An empty deck puts nothing on the clipboard.
    ed().CopyDeckAsText1->trigger();
    // Six newlines are the copy made above, so the empty deck's copy left the clipboard untouched.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 6);
    ed().PasteDeck1->trigger();
    // Pasting that text back gives exactly the rows read from the file, so copy and paste
    // round-trip.
    EXPECT_EQ(deckLines(), deck);
    EXPECT_TRUE(messages.empty());

    // A cancelled dialog and a file that cannot be read change nothing.
    textChoice.clear();
    // An empty choice does nothing and sends no message. The single message counted below
    // therefore comes from the missing file.
    ed().ImportTextDeck1->trigger();
    textChoice = QString::fromStdString(dir.File("missing.txt"));
    ed().ImportTextDeck1->trigger();
    EXPECT_EQ(deckLines(), deck);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.startsWith(QStringLiteral("Cannot read the file")));
}
