// The deck as a document: undo and redo of every kind of change, the unsaved mark, loading
// and saving through the document, the recent decks and the Apprentice file name.
#include "core/UTextFile.h"
#include "deck/UDeckDocument.h"
#include "tests/deck/DeckTestBase.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// A comment, a sideboard line between two main-deck lines; the tests select lines by these
// indexes, 0 to 3.
const std::vector<std::string> startLines{"// Plan", "    2 [QAL] - Ashen Crossing",
                                          "SB: 1 [QAL] - Glass Orchid", "    1 [QBE] - Orb Garnet"};

// Starts a document with the deck name Ember and a path. A started document is unmodified and has
// nothing to undo, which each case checks before changing it.
TDeckDocument startedDocument() {
    TDeckDocument doc;
    doc.Start(startLines, "Ember", "/decks/Ember.dec");
    return doc;
}

} // namespace

// Each kind of change: what it leaves, the name the menu shows, and that undo brings back
// the deck before it and redo the deck after it.
TEST(DeckDocument, EveryChangeCanBeUndoneAndRedone) {
    // Each case names the change, applies it, and gives the lines and deck name it must leave and
    // the undo name the menu shows. DeckName defaults to Ember, so only renaming and pasting set
    // it. Adding one half of a split card adds a line for the whole card, and the undo name uses
    // the whole card's name.
    const struct {
        const char* Title;
        std::function<void(TDeckDocument&)> Change;
        std::string Name;
        std::vector<std::string> After;
        std::string DeckName = "Ember";
    } cases[] = {
        {"add main",
         [](TDeckDocument& d) { d.AddCard("[QAL] - Ashen Crossing"); },
         "Add Ashen Crossing",
         {"// Plan", "    3 [QAL] - Ashen Crossing", "SB: 1 [QAL] - Glass Orchid",
          "    1 [QBE] - Orb Garnet"}},
        {"add new main line",
         [](TDeckDocument& d) { d.AddCard("[QAL] - Fire/Ice (Fire)"); },
         "Add Fire/Ice",
         {"// Plan", "    2 [QAL] - Ashen Crossing", "SB: 1 [QAL] - Glass Orchid",
          "    1 [QBE] - Orb Garnet", "    1 [QAL] - Fire/Ice"}},
        {"add sideboard",
         [](TDeckDocument& d) { d.AddSideboardCard("[QAL] - Glass Orchid"); },
         "Add Glass Orchid to Sideboard",
         {"// Plan", "    2 [QAL] - Ashen Crossing", "SB: 2 [QAL] - Glass Orchid",
          "    1 [QBE] - Orb Garnet"}},
        {"remove one",
         [](TDeckDocument& d) {
             d.Select(1);
             d.RemoveCard();
         },
         "Remove Ashen Crossing",
         {"// Plan", "    1 [QAL] - Ashen Crossing", "SB: 1 [QAL] - Glass Orchid",
          "    1 [QBE] - Orb Garnet"}},
        {"remove last sideboard copy",
         [](TDeckDocument& d) {
             d.Select(2);
             // Removing the last copy drops the line instead of leaving a count of 0.
             d.RemoveCard();
         },
         "Remove Glass Orchid",
         {"// Plan", "    2 [QAL] - Ashen Crossing", "    1 [QBE] - Orb Garnet"}},
        {"remove whole line",
         [](TDeckDocument& d) {
             d.Select(1);
             d.RemoveLine();
         },
         "Remove All Ashen Crossing",
         {"// Plan", "SB: 1 [QAL] - Glass Orchid", "    1 [QBE] - Orb Garnet"}},
        {"comment",
         [](TDeckDocument& d) {
             d.Select(3);
             // The comment goes in before the selected line.
             d.InsertComment("late game");
         },
         "Add Comment",
         {"// Plan", "    2 [QAL] - Ashen Crossing", "SB: 1 [QAL] - Glass Orchid", "// late game",
          "    1 [QBE] - Orb Garnet"}},
        {"move up",
         [](TDeckDocument& d) {
             d.Select(3);
             d.MoveUp();
         },
         "Move Orb Garnet Up",
         {"// Plan", "    2 [QAL] - Ashen Crossing", "    1 [QBE] - Orb Garnet",
          "SB: 1 [QAL] - Glass Orchid"}},
        {"move down",
         [](TDeckDocument& d) {
             d.Select(0);
             // A comment line's undo name uses the word Comment in place of a card name.
             d.MoveDown();
         },
         "Move Comment Down",
         {"    2 [QAL] - Ashen Crossing", "// Plan", "SB: 1 [QAL] - Glass Orchid",
          "    1 [QBE] - Orb Garnet"}},
        {"rename", [](TDeckDocument& d) { d.Rename("Cinder"); }, "Rename Deck", startLines,
         "Cinder"},
        {"paste",
         [](TDeckDocument& d) { d.Replace({"    4 [QAL] - Glass Orchid"}, "", "Paste Deck"); },
         "Paste Deck",
         {"    4 [QAL] - Glass Orchid"},
         ""},
        {"clear", [](TDeckDocument& d) { d.Clear(); }, "Clear Deck", {}},
    };
    // Every case starts from a fresh document, so one change's history never reaches the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TDeckDocument doc = startedDocument();
        EXPECT_FALSE(doc.Modified());
        c.Change(doc);
        EXPECT_EQ(doc.Lines(), c.After);
        EXPECT_EQ(doc.Deck().DeckName(), c.DeckName);
        EXPECT_TRUE(doc.Modified());
        EXPECT_EQ(doc.History().UndoName(), c.Name);
        EXPECT_FALSE(doc.History().CanRedo());

        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Lines(), startLines);
        EXPECT_EQ(doc.Deck().DeckName(), "Ember");
        // Undoing back to the started state clears the unsaved mark, since that state counts as
        // saved.
        EXPECT_FALSE(doc.Modified());
        EXPECT_FALSE(doc.History().CanUndo());
        EXPECT_EQ(doc.History().RedoName(), c.Name);
        // With the one step undone, there is nothing left to undo.
        EXPECT_FALSE(doc.Undo());

        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Lines(), c.After);
        EXPECT_EQ(doc.Deck().DeckName(), c.DeckName);
        EXPECT_TRUE(doc.Modified());
        // Redo is spent after one use.
        EXPECT_FALSE(doc.Redo());
    }
}

// What changes nothing leaves no step to undo.
TEST(DeckDocument, ChangesThatChangeNothingAreNotRecorded) {
    // Calls that would leave the deck as it was record nothing: removals and moves with no
    // selection, a blank comment, renaming to the same name, moving the first line up, and pasting
    // the same lines and name. RemoveCard with nothing selected still reports Ok.
    TDeckDocument doc = startedDocument();
    EXPECT_FALSE(doc.MoveUp());       // nothing selected
    EXPECT_TRUE(doc.RemoveCard().Ok); // nothing selected
    EXPECT_FALSE(doc.RemoveLine());   // nothing selected
    EXPECT_FALSE(doc.InsertComment(" "));
    EXPECT_FALSE(doc.Rename("Ember"));
    doc.Select(0);
    EXPECT_FALSE(doc.MoveUp());
    EXPECT_FALSE(doc.Replace(startLines, "Ember", "Paste Deck"));
    // A line whose count is broken refuses the add, and nothing is recorded.
    doc.Start({"    x [QAL] - Ashen Crossing"}, "Broken", "");
    EXPECT_FALSE(doc.AddCard("[QAL] - Ashen Crossing").Ok);
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_FALSE(doc.Modified());
}

// A new document's title is Untitled. Two adds of one card go into one line counted 2, and two
// undos take back the sideboard add and then the second add.
TEST(DeckDocument, UndoStepsBackThroughSeveralChangesAndANewChangeDropsTheRedo) {
    TDeckDocument doc;
    doc.New();
    EXPECT_EQ(doc.Title(), "Untitled");
    doc.AddCard("[QAL] - Ashen Crossing");
    doc.AddCard("[QAL] - Ashen Crossing");
    doc.AddSideboardCard("[QAL] - Glass Orchid");
    EXPECT_EQ(doc.Lines(), (std::vector<std::string>{"    2 [QAL] - Ashen Crossing",
                                                     "SB: 1 [QAL] - Glass Orchid"}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Lines(), std::vector<std::string>{"    1 [QAL] - Ashen Crossing"});
    // The selection comes back with the lines.
    EXPECT_EQ(doc.Deck().Selected(), 0);
    // A change made after undoing drops the steps that could be redone.
    doc.AddCard("[QBE] - Orb Garnet");
    EXPECT_FALSE(doc.History().CanRedo());
    EXPECT_EQ(doc.History().UndoName(), "Add Orb Garnet");
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Lines().empty());
    // Back at the state New made, the document is unmodified.
    EXPECT_FALSE(doc.Modified());
}

// The unsaved mark follows the saved state through undo and redo; a change after undoing
// past the save leaves the saved state out of reach.
TEST(DeckDocument, TheSavedStateIsRememberedInTheHistory) {
    TDeckDocument doc;
    doc.Rename("Cinder");
    doc.AddCard("[QAL] - Ashen Crossing");
    // Saved takes the deck name from the file name without folder and extension, replacing the
    // name set by Rename. It also marks this history position as the saved one.
    doc.Saved("/decks/Cinder deck.dec");
    EXPECT_EQ(doc.Deck().DeckName(), "Cinder deck");
    EXPECT_EQ(doc.Path(), "/decks/Cinder deck.dec");
    EXPECT_FALSE(doc.Modified());
    doc.AddCard("[QAL] - Ashen Crossing");
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_FALSE(doc.Modified());
    // An undo of a change that did not touch the name keeps the saved file's name.
    doc.Undo();
    EXPECT_EQ(doc.Deck().DeckName(), "Cinder deck");
    // This state lies before the save, so it counts as unsaved.
    EXPECT_TRUE(doc.Modified());
    doc.Redo();
    EXPECT_FALSE(doc.Modified());
    doc.Undo();
    doc.AddCard("[QBE] - Orb Garnet");
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_TRUE(doc.Modified()); // the saved state is gone from the history
    // New starts a fresh document with an empty history and no path.
    doc.New();
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_TRUE(doc.Path().empty());
}

// Adding Limit + 5 times keeps only the newest Limit steps. Undoing all of them still leaves the
// first 5 adds, so the line reads 5. The document stays modified, since the empty start is out of
// reach.
TEST(DeckDocument, TheHistoryKeepsItsNewestChanges) {
    TDeckDocument doc;
    for (std::size_t i = 0; i < TDeckHistory::Limit + 5; ++i)
        doc.AddCard("[QAL] - Ashen Crossing");
    EXPECT_EQ(doc.History().Size(), TDeckHistory::Limit);
    std::size_t undone = 0;
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, TDeckHistory::Limit);
    EXPECT_EQ(doc.Lines(), std::vector<std::string>{"    5 [QAL] - Ashen Crossing"});
    EXPECT_TRUE(doc.Modified());
}

struct DeckDocumentFiles : ::testing::Test {
    // A base of two cards and a catalogue of two editions, enough to convert an old deck and to
    // find the deck folder on save.
    TTestBase base{{{"Orb Garnet", "QBE"}, {"Chalk Flats", "QAL"}},
                   {"[Edition]", "QAL=Dawnquay", "QBE= Duskquay", "[Edition Filters]"}};
    std::string file(const std::string& name) { return base.Dir.File(name); }
};

// Loading replaces the lines, takes the name and path from the file, and drops the history,
// including the add made before. An old-format deck is converted as one undoable step: Orb Garnet
// gets its edition, and Lost Lantern, which the base lacks, becomes a comment and is reported in
// NotConverted. Undo gives back the file's lines as read.
TEST_F(DeckDocumentFiles, LoadingStartsAFreshHistoryAndAConversionIsAChange) {
    WriteBytes(file("new.dec"), "    2 [QAL] - Chalk Flats\r\n");
    WriteBytes(file("old.dec"), "  3 Orb Garnet\r\n  1 Lost Lantern\r\n");
    TDeckDocument doc;
    doc.AddCard("[QBE] - Orb Garnet");

    const TDeckFile loaded = LoadDeckInto(doc, base.Db, file("new.dec"));
    ASSERT_TRUE(loaded.Ok);
    EXPECT_EQ(doc.Lines(), std::vector<std::string>{"    2 [QAL] - Chalk Flats"});
    EXPECT_EQ(doc.Deck().DeckName(), "new");
    EXPECT_EQ(doc.Path(), file("new.dec"));
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.History().CanUndo());

    const TDeckFile old = LoadDeckInto(doc, base.Db, file("old.dec"));
    ASSERT_TRUE(old.OldFormat);
    EXPECT_EQ(old.NotConverted, std::vector<std::string>{"1 Lost Lantern"});
    EXPECT_EQ(doc.Lines(),
              (std::vector<std::string>{"    3 [QBE] - Orb Garnet", "//     1 Lost Lantern"}));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.History().UndoName(), "Convert Old Deck");
    doc.Undo();
    EXPECT_EQ(doc.Lines(), (std::vector<std::string>{"  3 Orb Garnet", "  1 Lost Lantern"}));

    // A file that cannot be read changes nothing.
    doc.Redo();
    // A failed load keeps the path and the history of the deck already open.
    EXPECT_FALSE(LoadDeckInto(doc, base.Db, file("missing.dec")).Ok);
    EXPECT_EQ(doc.Path(), file("old.dec"));
    EXPECT_TRUE(doc.History().CanUndo());
}

// While writes fail, SaveDeckAs changes nothing: the document stays modified, and the typed name
// and the empty path remain. After a save that works, the name comes from the file, the deck
// folder becomes the one saved into, and lines are written with four leading spaces and CRLF.
TEST_F(DeckDocumentFiles, SavingMarksTheDeckSavedOnlyWhenTheWriteWorked) {
    TDeckDocument doc;
    doc.AddCard("[QAL] - Chalk Flats");
    doc.Rename("typed");
    {
        TFailingWriter failing;
        EXPECT_FALSE(SaveDeckAs(doc, base.Db, file("White.dec")).Ok);
        EXPECT_TRUE(doc.Modified());
        EXPECT_EQ(doc.Deck().DeckName(), "typed");
        EXPECT_TRUE(doc.Path().empty());
    }
    ASSERT_TRUE(SaveDeckAs(doc, base.Db, file("White.dec")).Ok);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Deck().DeckName(), "White");
    EXPECT_EQ(base.Db.DeckDir, base.Dir.Path());
    EXPECT_EQ(ReadBytes(file("White.dec")), "    1 [QAL] - Chalk Flats\r\n");
}

// WithRecentDeck puts the path first and keeps at most RecentDeckLimit: adding 1 to 10 leaves 10
// down to 3. Adding a path already listed moves it to the front instead of repeating it.
TEST(RecentDecks, NewestFirstEachOnceAtMostEight) {
    std::vector<std::string> recent;
    for (int i = 1; i <= 10; ++i)
        recent = WithRecentDeck(recent, "/d/" + std::to_string(i) + ".dec");
    EXPECT_EQ(recent.size(), RecentDeckLimit);
    EXPECT_EQ(recent.front(), "/d/10.dec");
    EXPECT_EQ(recent.back(), "/d/3.dec");
    recent = WithRecentDeck(recent, "/d/5.dec");
    EXPECT_EQ(recent.front(), "/d/5.dec");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "/d/5.dec"), 1);
    EXPECT_EQ(recent.size(), RecentDeckLimit);

    // The list survives a write and a read through the settings file. Writing a shorter list
    // leaves none of the longer list's entries behind.
    TTempDir dir;
    TIniFile ini(dir.File("Zandor.ini"));
    ASSERT_TRUE(WriteRecentDecks(ini, recent).Ok);
    TIniFile again(dir.File("Zandor.ini"));
    EXPECT_EQ(ReadRecentDecks(again), recent);
    ASSERT_TRUE(WriteRecentDecks(again, {"/d/only.dec"}).Ok);
    EXPECT_EQ(ReadRecentDecks(TIniFile(dir.File("Zandor.ini"))),
              std::vector<std::string>{"/d/only.dec"});
}

// The folder is chosen in order: the current deck's folder first. Otherwise it is the folder of
// the first recent deck whose folder exists, skipping the gone one. Failing both, it is the decks
// folder inside the data folder.
TEST(DeckDialogFolder, TheCurrentDeckThenTheLastUsedThenTheDataDecks) {
    TTempDir dir;
    std::filesystem::create_directories(dir.File("data/decks"));
    std::filesystem::create_directories(dir.File("mine"));
    TCardDatabase db;
    db.DataDir = dir.File("data") + "/";
    db.DeckDir = dir.Path();
    const std::string mine = dir.File("mine");
    const struct {
        std::string Current;
        std::vector<std::string> Recent;
        std::string Folder;
    } cases[] = {
        {mine + "/a.dec", {dir.File("gone/b.dec")}, mine},
        {"", {dir.File("gone/b.dec"), mine + "/c.dec"}, mine},
        {"", {dir.File("gone/b.dec")}, dir.File("data/decks")},
        {"", {}, dir.File("data/decks")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeckDialogFolder(db, c.Current, c.Recent), c.Folder) << c.Current;
    // With that decks folder removed as well, the dialog falls back to the temporary folder, which
    // is also the deck folder set above.
    std::filesystem::remove(dir.File("data/decks"));
    EXPECT_EQ(DeckDialogFolder(db, "", {}), dir.Path());
}

// The proposed file sits beside the deck, named after it with -apprentice.dec. A trailing slash is
// not doubled, and an empty name becomes Untitled. SameDeckFile treats a path through ./ as the
// same file, and a path compared with itself counts as the same even when no file exists there.
TEST(ApprenticeFile, ProposedBesideTheDeckAndNeverTheDeckItself) {
    EXPECT_EQ(ApprenticeFileName("/decks", "Ember"), "/decks/Ember-apprentice.dec");
    EXPECT_EQ(ApprenticeFileName("/decks/", ""), "/decks/Untitled-apprentice.dec");
    TTempDir dir;
    WriteBytes(dir.File("Ember.dec"), "x\r\n");
    EXPECT_TRUE(SameDeckFile(dir.File("Ember.dec"), dir.File("Ember.dec")));
    EXPECT_TRUE(SameDeckFile(dir.File("Ember.dec"), dir.Path() + "/./Ember.dec"));
    EXPECT_FALSE(SameDeckFile(dir.File("Ember.dec"), dir.File("Ember-apprentice.dec")));
    EXPECT_TRUE(SameDeckFile(dir.File("new.dec"), dir.File("new.dec")));
}
