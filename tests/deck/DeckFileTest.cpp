/*
 * Tests the deck file layer: saving lines to disk, planning a save path, loading a file back with
 * its deck name and folder, renaming the edition code PR on load, converting old-format lines
 * through the edition catalogue, and the Apprentice export. Most tests use the fixture, whose
 * TTestBase holds a small card base and catalogue inside a temporary folder. Tests write raw bytes
 * there with WriteBytes and check the result with ReadBytes, so line endings are compared exactly.
 * While a TFailingWriter is alive, writes fail, which lets the tests check that a failed save
 * leaves the old file, the deck name and the deck folder unchanged.
 */
#include "core/UTextFile.h"
#include "deck/UDeckFile.h"
#include "deck/UDeckList.h"
#include "tests/deck/DeckTestBase.h"

#include <gtest/gtest.h>

#include <random>

using namespace zandor;
using namespace zandor::test;

namespace {

// The first list is the card base as name and edition pairs. The second is the catalogue's lines:
// an [Edition] section mapping codes to names, then an empty [Edition Filters] section.
struct DeckFile : ::testing::Test {
    // "Orb Garnet" exists only in the second edition of the catalogue, "Chalk Flats" in both.
    TTestBase base{{{"Orb Garnet", "QBE"}, {"Chalk Flats", "QAL"}, {"Chalk Flats", "QBE"}},
                   {"[Edition]", "QAL=Dawnquay", "QBE= Duskquay", "[Edition Filters]"}};
    // Maps a bare file name into the fixture's temporary folder.
    std::string file(const std::string& name) { return base.Dir.File(name); }
};

} // namespace

// The plan adds ".dec" to a name that lacks it and only asks before replacing once the file
// exists. The saved file ends every line, the last one included, with CR LF.
TEST_F(DeckFile, SaveAndLoadGiveBackTheLinesAndTheName) {
    const std::vector<std::string> lines{"// Red", "    4 [QBE] - Orb Garnet",
                                         "SB: 1 [QAL] - Chalk Flats"};
    const TDeckSavePlan plan = PlanDeckSave(file("Red Deck"));
    EXPECT_EQ(plan.Path, file("Red Deck.dec"));
    EXPECT_FALSE(plan.AskReplace);
    ASSERT_TRUE(SaveDeckFile(plan.Path, lines).Ok);
    EXPECT_EQ(ReadBytes(plan.Path),
              "// Red\r\n    4 [QBE] - Orb Garnet\r\nSB: 1 [QAL] - Chalk Flats\r\n");

    const TDeckSavePlan again = PlanDeckSave(file("Red Deck.dec"));
    EXPECT_TRUE(again.AskReplace);
    // The question puts a lone "\r" between its two sentences.
    EXPECT_EQ(again.Question,
              file("Red Deck.dec") + " already exists.\rDo you want to replace it?");

    // The deck name is the file name without folder or ".dec", and the deck folder is the file's
    // folder. A missing file fails with an error that quotes the path and ends with the system's
    // message.
    const TDeckFile loaded = LoadDeckFile(plan.Path, base.Db);
    ASSERT_TRUE(loaded.Ok);
    EXPECT_EQ(loaded.Lines, lines);
    EXPECT_EQ(loaded.DeckName, "Red Deck");
    EXPECT_EQ(loaded.DeckDir, base.Dir.Path());
    EXPECT_FALSE(loaded.OldFormat);
    EXPECT_FALSE(loaded.Rewritten);
    const TDeckFile missing = LoadDeckFile(file("missing.dec"), base.Db);
    EXPECT_FALSE(missing.Ok);
    EXPECT_NE(missing.Error.find("missing.dec\": No such file or directory"), std::string::npos)
        << missing.Error;
}

// SaveDeckAs and LoadDeckInto change the deck name and base.Db.DeckDir only when they succeed.
TEST_F(DeckFile, TheDeckTakesItsNameAndFolderFromTheFile) {
    TDeckList deck;
    deck.AddCard("[QAL] - Chalk Flats");
    deck.SetDeckName("typed name");
    base.Db.DeckDir = "/start";
    {
        // The block ends the failing writer before the next save, so only the first SaveDeckAs
        // fails.
        TFailingWriter failing;
        EXPECT_FALSE(SaveDeckAs(deck, base.Db, file("White.dec")).Ok);
        EXPECT_EQ(deck.DeckName(), "typed name");
        EXPECT_EQ(base.Db.DeckDir, "/start");
    }
    ASSERT_TRUE(SaveDeckAs(deck, base.Db, file("White.dec")).Ok);
    // After a successful save the deck takes its name from "White.dec", replacing the typed name.
    EXPECT_EQ(deck.DeckName(), "White");
    EXPECT_EQ(base.Db.DeckDir, base.Dir.Path());

    TDeckList loaded;
    base.Db.DeckDir = "/start";
    // A failed load leaves DeckDir at "/start".
    EXPECT_FALSE(LoadDeckInto(loaded, base.Db, file("none.dec")).Ok);
    EXPECT_EQ(base.Db.DeckDir, "/start");
    ASSERT_TRUE(LoadDeckInto(loaded, base.Db, file("White.dec")).Ok);
    EXPECT_EQ(loaded.Lines(), deck.Lines());
    EXPECT_EQ(loaded.DeckName(), "White");
    EXPECT_EQ(base.Db.DeckDir, base.Dir.Path());
}

// A path that already ends in ".dec", in any case, is kept as it is. Another extension is kept,
// and ".dec" is added after it. For a name with no folder and no ".dec", DeckNameOf gives an empty
// name.
TEST(DeckFileNames, ExtensionAndDeckName) {
    EXPECT_EQ(WithDecExtension("/d/Red"), "/d/Red.dec");
    EXPECT_EQ(WithDecExtension("/d/Red.dec"), "/d/Red.dec");
    EXPECT_EQ(WithDecExtension("/d/Red.DEC"), "/d/Red.DEC");
    EXPECT_EQ(WithDecExtension("/d/Red.txt"), "/d/Red.txt.dec");
    EXPECT_EQ(DeckNameOf("/decks/My Deck.dec"), "My Deck");
    EXPECT_EQ(DeckNameOf("a.b"), "");
}

// The file already holds a count of 1. The save of count 2 fails while the failing writer is
// alive, reports a non-empty error, and the old bytes stay on disk.
TEST_F(DeckFile, AFailedSaveKeepsTheOldFile) {
    const std::string path = file("deck.dec");
    WriteBytes(path, "    1 [QAL] - Chalk Flats\r\n");
    TFailingWriter failing;
    const TWriteResult result = SaveDeckFile(path, {"    2 [QAL] - Chalk Flats"});
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(ReadBytes(path), "    1 [QAL] - Chalk Flats\r\n");
}

// Only the code in the brackets changes. The leading empty line, the "\PR note" line and the "PR"
// at the end of "Chalk Flats PR" keep their text. Since a line changed, the file is written back
// and reads back as the loaded lines.
TEST_F(DeckFile, PRBecomesPYOnDisk) {
    const std::string path = file("prophecy.dec");
    WriteBytes(path, "\r\n\\PR note\r\n    2 [PR] - Chalk Flats PR\r\nSB: 1 [QAL] - Chalk Flats\r\n"
                     "    1 [PR] - Orb Garnet\r\n");
    const TDeckFile loaded = LoadDeckFile(path, base.Db);
    EXPECT_TRUE(loaded.Rewritten);
    EXPECT_TRUE(loaded.Rewrite.Ok);
    const std::vector<std::string> expected{"", "\\PR note", "    2 [PY] - Chalk Flats PR",
                                            "SB: 1 [QAL] - Chalk Flats", "    1 [PY] - Orb Garnet"};
    EXPECT_EQ(loaded.Lines, expected);
    EXPECT_EQ(ReadTextLines(path).value(), expected);

    // A failed write-back is reported; the changed lines are still shown.
    WriteBytes(path, "    2 [PR] - Chalk Flats\r\n");
    // The write-back fails, so Rewrite.Ok is false. Lines still hold the PY form while the bytes
    // on disk keep PR.
    TFailingWriter failing;
    const TDeckFile kept = LoadDeckFile(path, base.Db);
    EXPECT_FALSE(kept.Rewrite.Ok);
    EXPECT_EQ(kept.Lines, std::vector<std::string>{"    2 [PY] - Chalk Flats"});
    EXPECT_EQ(ReadBytes(path), "    2 [PR] - Chalk Flats\r\n");
}

// Worked conversion. "Orb Garnet" exists only in QBE, so it becomes "    3 [QBE] - Orb Garnet".
// "Chalk Flats" is in QAL and QBE, and the catalogue lists QAL first, so QAL is chosen. "Glass
// Orchid" is in no edition, so its line is commented out with the count rebuilt: "SB:1" becomes
// "//SB:  1", and the padded line becomes "//     4 Glass Orchid". The line that already has
// brackets is kept.
TEST_F(DeckFile, OldFormatIsConvertedButNotWritten) {
    const std::string path = file("old.dec");
    const std::string bytes =
        "// PRO deck\r\n  3 Orb Garnet\r\n 20 Chalk Flats\r\nSB: 2 Chalk Flats\r\n"
        "SB:1 Glass Orchid\r\n    4   Glass Orchid  \r\n\r\n    1 [PR] - x\r\n";
    WriteBytes(path, bytes);
    std::vector<std::size_t> progress;
    const TDeckFile loaded =
        LoadDeckFile(path, base.Db, [&](std::size_t n) { progress.push_back(n); });
    EXPECT_TRUE(loaded.OldFormat);
    // A comment is no card line: its "PR" stays, and the file needs no rewrite.
    EXPECT_FALSE(loaded.Rewritten);
    EXPECT_EQ(loaded.Lines,
              (std::vector<std::string>{"// PRO deck", "    3 [QBE] - Orb Garnet",
                                        "    20 [QAL] - Chalk Flats", "SB: 2 [QAL] - Chalk Flats",
                                        "//SB:  1 Glass Orchid", "//     4 Glass Orchid", "",
                                        "    1 [PR] - x"}));
    EXPECT_EQ(progress, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    // The conversion is only in memory, and the file keeps its old bytes.
    EXPECT_EQ(ReadBytes(path),
              "// PRO deck\r\n  3 Orb Garnet\r\n 20 Chalk Flats\r\nSB: 2 Chalk Flats\r\n"
              "SB:1 Glass Orchid\r\n    4   Glass Orchid  \r\n\r\n    1 [PR] - x\r\n");
    // The file's own lines are kept beside the converted ones, and the cards no edition
    // holds are named.
    EXPECT_EQ(loaded.FileLines.size(), loaded.Lines.size());
    EXPECT_EQ(loaded.FileLines[1], "  3 Orb Garnet");
    EXPECT_EQ(loaded.NotConverted, (std::vector<std::string>{"1 Glass Orchid", "4 Glass Orchid"}));
    // Cards found in no edition are comments and count nothing; the kept line counts.
    EXPECT_EQ(CountDeck(loaded.Lines, base.Db).Counts.Deck, 3 + 20 + 1);
}

// Only the edition code of a card line is renamed; comments and card names keep every "PR".
TEST_F(DeckFile, OnlyTheEditionCodePRIsRenamed) {
    // Each case pairs a line written alone to the file with the line expected after loading. Only
    // a "[PR]" code in a card line changes. "[PRX]" and "SPR:" are left alone.
    const struct {
        std::string Line;
        std::string Loaded;
    } cases[] = {
        {"    2 [PR] - Chalk Flats", "    2 [PY] - Chalk Flats"},
        {"SB: 1 [PR] - Orb Garnet", "SB: 1 [PY] - Orb Garnet"},
        {"// PRIMARY plan", "// PRIMARY plan"},
        {"/PR", "/PR"},
        {"    1 [QAL] - PRism Walker", "    1 [QAL] - PRism Walker"},
        {"    3 [QAL] - Chalk Flats PR", "    3 [QAL] - Chalk Flats PR"},
        {"    1 [PRX] - Orb Garnet", "    1 [PRX] - Orb Garnet"},
        {"SPR: x", "SPR: x"},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same file.
        const std::string path = file("pr.dec");
        WriteBytes(path, c.Line + "\r\n");
        const TDeckFile loaded = LoadDeckFile(path, base.Db);
        EXPECT_EQ(loaded.Lines, std::vector<std::string>{c.Loaded}) << c.Line;
        // The file is written back only when a line changed.
        EXPECT_EQ(loaded.Rewritten, c.Line != c.Loaded) << c.Line;
        // The file ends up holding the loaded line either way: rewritten in the first two cases
        // and untouched otherwise.
        EXPECT_EQ(ReadBytes(path), c.Loaded + "\r\n") << c.Line;
    }
}

// The catalogue lines are empty, so no edition can be found. Each card line becomes "//" plus the
// line with its count rebuilt: " 2" becomes "    2", "SB: 1" becomes "SB:  1". "/keep" is not a
// card line and stays.
TEST(ConvertOldDeck, AnEmptyCatalogueMakesEveryCardAComment) {
    TTestBase base({{"Chalk Flats", "QAL"}}, {});
    EXPECT_EQ(ConvertOldDeck({" 2 Chalk Flats", "SB: 1 Chalk Flats", "/keep"}, base.Db),
              (std::vector<std::string>{"//     2 Chalk Flats", "//SB:  1 Chalk Flats", "/keep"}));
}

// The "//NAME: " line takes its name from the path, "/decks/Burn" giving "Burn". Each card line
// loses the text from "[" through the first "-". "[QBE] -" goes, leaving two blanks before "Orb
// Garnet". In "[A-B] - Odd" the first "-" is inside the brackets, so only "[A-" goes. "[XX]
// Broken" has no "-" and stays, and comments stay whole.
TEST_F(DeckFile, ApprenticeExport) {
    const std::vector<std::string> lines{"// Burn - fast",
                                         "    3 [QBE] - Orb Garnet",
                                         "SB: 12 [QAL] - Chalk Flats",
                                         "    1 [A-B] - Odd",
                                         "// -- [sic]",
                                         "    1 [XX] Broken"};
    EXPECT_EQ(ApprenticeLines("/decks/Burn", lines),
              (std::vector<std::string>{"//NAME: Burn", "// Burn - fast", "    3  Orb Garnet",
                                        "SB: 12  Chalk Flats", "    1 B] - Odd", "// -- [sic]",
                                        "    1 [XX] Broken"}));
    const std::string path = file("app.dec");
    // The exported file holds the same lines with CR LF endings.
    ASSERT_TRUE(ExportApprentice(path, "Burn", {"    3 [QBE] - Orb Garnet"}).Ok);
    EXPECT_EQ(ReadBytes(path), "//NAME: Burn\r\n    3  Orb Garnet\r\n");
}

// The catalogue-ordered lookup in ConvertOldDeck must give the same lines as
// ConvertOldDeckByEveryCode over random old decks. The fixed seed makes every run build the same
// base and the same decks.
TEST(ConvertOldDeck, TheCatalogueLookupGivesWhatTryingEveryCodeGives) {
    // A base of invented names in a few editions, a catalogue that lists codes in another
    // order, with codes the base lacks, a repeated code and one too long to match.
    std::mt19937 random(1234);
    const std::vector<std::string> stems{"Ash", "Brim", "Cor", "Dusk", "Ember", "Fen", "Gloam"};
    const std::vector<std::string> editions{"AQ", "BV", "CX", "DZ", "EW"};
    std::vector<TCardFields> cards;
    std::vector<std::string> names;
    for (const std::string& a : stems)
        for (const std::string b : {"wing", "hold", "maw"}) {
            names.push_back(a + b);
            for (const std::string& e : editions)
                if (random() % 3 == 0)
                    cards.push_back({a + b, e});
        }
    // Catalogue order: DZ, QQ, BV, AQX, EW, BV, AQ, CX. QQ is not in the base, AQX is longer than
    // any base code, and BV appears twice.
    std::vector<std::string> ini{"[Edition]", "DZ=Dune",  "QQ=Quiet", "BV=Brine", "AQX=Long",
                                 "EW=Ember",  "BV=Again", "AQ=Aqua",  "CX=Crux"};
    TTestBase base(cards, ini);
    // A line added at the end of the list, out of order: the lookup cannot reach it.
    base.Db.CardLines.push_back(FormatCardLine(MakeCard({"Ashwing", "CX"})));
    // The index is rebuilt so it covers CardLines with the appended line.
    BuildNameIndex(base.Db.NameIndex, base.Db.CardLines);
    // There are 20 rounds of 30 lines each. About one name in five is "Nowhere Card", which is in
    // no edition. Counts run from 1 to 20, and the line has one of three shapes: sideboard, padded
    // with trailing blanks, or a single leading blank. Each deck ends with a line already in the
    // new format.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> deck{"// an old deck", ""};
        for (int n = 0; n < 30; ++n) {
            const std::string name =
                random() % 5 == 0 ? "Nowhere Card" : names[random() % names.size()];
            const std::string count = std::to_string(1 + random() % 20);
            switch (random() % 4) {
            case 0:
                deck.push_back("SB: " + count + " " + name);
                break;
            case 1:
                deck.push_back("    " + count + "   " + name + "  ");
                break;
            default:
                deck.push_back(" " + count + " " + name);
            }
        }
        deck.push_back("    2 [AQ] - Ashwing");
        EXPECT_EQ(ConvertOldDeck(deck, base.Db), ConvertOldDeckByEveryCode(deck, base.Db))
            << "round " << round;
    }
    // Spot checks of the catalogue order itself.
    TTestBase spot({{"Cormaw", "AQ"}, {"Cormaw", "EW"}, {"Cormaw", "DZ"}}, ini);
    // Cormaw is in AQ, EW and DZ. DZ comes first in the catalogue, so both the main and the
    // sideboard line get [DZ], and the main count is padded to four blanks.
    EXPECT_EQ(ConvertOldDeck({" 1 Cormaw", "SB: 2 Cormaw"}, spot.Db),
              (std::vector<std::string>{"    1 [DZ] - Cormaw", "SB: 2 [DZ] - Cormaw"}));
}
