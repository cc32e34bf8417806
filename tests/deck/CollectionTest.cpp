// The player's collection: its file, its counts, what a deck still needs, and the
// "zandor collection" commands, on a small base in a temporary data folder.
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "deck/UCollection.h"
#include "deck/UCollectionCommands.h"
#include "tests/deck/DeckTestBase.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

using namespace zandor;
using namespace zandor::test;

namespace {

// Gull Herald is in 4E and SV: the card list holds 4E first, the catalogue names SV first.
struct Collection : ::testing::Test {
    // Eight card rows and an edition catalogue listing SV, then 4E, then EM. The last field of a
    // row is the price with a comma as decimal mark: the value test below takes 0,25 as 0.25 per
    // copy. Orren Plateau has no price field, and Hush/Howl is one card split into two rows. No
    // row holds Cinderling or the edition ZZ, which the tests use as a printing the base lacks.
    TTestBase base{
        {{"Gull Herald", "4E", "W", "C", "Summon Bird", "1W", "", "", "1/1", "0,25"},
         {"Gull Herald", "SV", "W", "C", "Summon Bird", "1W", "", "", "1/1", "0,40"},
         {"Hush/Howl (Hush)", "EM", "U", "R", "Instant", "U", "", "", "", "1,50"},
         {"Hush/Howl (Howl)", "EM", "R", "R", "Instant", "1R", "", "", "", "1,50"},
         {"Kelp Tangle", "SV", "U", "C", "Enchantment", "U", "", "", "", "0,10"},
         {"Orren Plateau", "4E", "Lnd", "C", "Land"},
         {"Brine Colossus", "SV", "U", "R", "Summon Giant", "5UU", "", "", "7/7", "12,00"},
         {"\xC6rnhold Sentinel", "4E", "W", "U", "Summon Knight", "2WW", "", "", "2/3", "2,5"}},
        {"[Edition]", "SV=Saltveil", "4E=Fourth Codex", "EM=Emberhold"}};
    // Path of the collection file inside the temporary data folder. Tests write it directly with
    // WriteBytes and compare its bytes after saves.
    std::string file() const { return base.Dir.File("collection.dat"); }
    // Builds a new TCollection and loads it from the data folder, so each call sees the file as it
    // is on disk at that moment rather than any earlier collection object.
    TCollection loaded() {
        TCollection collection;
        collection.Load(base.Dir.Path());
        return collection;
    }
};

// Turns a braced list into a vector for EXPECT_EQ. Written inline, the commas inside the braces
// would split the macro's arguments.
std::vector<TOwnedPrinting> printings(std::initializer_list<TOwnedPrinting> list) {
    return list;
}

} // namespace

// Each case sets up the file, loads it and checks the state, the printings and a piece of the
// problem message. An empty problem matches any message, since find of an empty string returns 0,
// so the wording for good files is not checked.
TEST_F(Collection, ReadsItsFileOrSaysWhyNot) {
    const struct {
        const char* bytes; // nullptr: no file
        TCollectionState state;
        std::vector<TOwnedPrinting> printings;
        const char* problem; // a part of the message of a broken file
    } cases[] = {
        {nullptr, TCollectionState::NoFile, {}, ""},
        {"", TCollectionState::Loaded, {}, ""},
        {"    2 [4E] - Gull Herald\r\n    1 [EM] - Hush/Howl\r\n",
         TCollectionState::Loaded,
         {{"[4E] - Gull Herald", 2}, {"[EM] - Hush/Howl", 1}},
         ""},
        // Lone line ends, empty lines and a last line without its end.
        {"\n    3 [SV] - Kelp Tangle\n\n  9999 [SV] - Brine Colossus",
         TCollectionState::Loaded,
         {{"[SV] - Kelp Tangle", 3}, {"[SV] - Brine Colossus", 9999}},
         ""},
        // A printing on two lines counts once with both counts.
        {"    2 [SV] - Kelp Tangle\r\n    5 [SV] - Kelp Tangle\r\n",
         TCollectionState::Loaded,
         {{"[SV] - Kelp Tangle", 7}},
         ""},
        // A printing the base does not hold (an edition deleted) is kept.
        {"    1 [ZZ] - Cinderling\r\n", TCollectionState::Loaded, {{"[ZZ] - Cinderling", 1}}, ""},
        {"SB: 2 [4E] - Gull Herald\r\n", TCollectionState::Broken, {}, "line 1"},
        {"    2 [4E] - Gull Herald\r\n// mine\r\n", TCollectionState::Broken, {}, "line 2"},
        {"    0 [4E] - Gull Herald\r\n", TCollectionState::Broken, {}, "outside 1 to 9999"},
        {"    -3 [4E] - Gull Herald\r\n", TCollectionState::Broken, {}, "outside 1 to 9999"},
        {"    10000 [4E] - Gull Herald\r\n", TCollectionState::Broken, {}, "outside 1 to 9999"},
        {"    5000 [4E] - Gull Herald\r\n    5000 [4E] - Gull Herald\r\n",
         TCollectionState::Broken,
         {},
         "line 2"},
        {"    two [4E] - Gull Herald\r\n", TCollectionState::Broken, {}, "is not a count"},
        {"    2 Gull Herald\r\n", TCollectionState::Broken, {}, "is not a count and a card"},
        {"    2 [] - Gull Herald\r\n", TCollectionState::Broken, {}, "line 1"},
        {"    2 [4E] - \r\n", TCollectionState::Broken, {}, "line 1"},
        {"\x89PNG\r\n\x1a\n", TCollectionState::Broken, {}, "line 1"},
    };
    for (const auto& c : cases) {
        // Removing first keeps the previous case's file from standing in for the no-file case;
        // remove on a missing path just returns false.
        std::filesystem::remove(file());
        if (c.bytes)
            WriteBytes(file(), c.bytes);
        const TCollection collection = loaded();
        // The raw bytes are printed with each failure, so the failing row of the table can be
        // found.
        const std::string label = c.bytes ? c.bytes : "(no file)";
        EXPECT_EQ(collection.State(), c.state) << label;
        EXPECT_EQ(collection.Printings(), c.printings) << label;
        EXPECT_NE(collection.Problem().find(c.problem), std::string::npos)
            << label << " said: " << collection.Problem();
        // A broken file's message must also name the file's full path, not only the line.
        if (c.state == TCollectionState::Broken) {
            EXPECT_NE(collection.Problem().find(file()), std::string::npos) << label;
        }
    }
}

// A directory at the file's path exists but cannot be read as a file. That must give Broken with a
// reason, not NoFile.
TEST_F(Collection, AFileThatCannotBeReadIsBroken) {
    std::filesystem::create_directory(file());
    const TCollection collection = loaded();
    EXPECT_EQ(collection.State(), TCollectionState::Broken);
    EXPECT_NE(collection.Problem().find("cannot read"), std::string::npos);
}

// Steps run in order on one collection, so each expected count follows from the step before.
// Adding keeps a printing within 1 to 9999: 4 + 9996 would make 10000 and is refused with the
// count left at 4, while 4 + 9995 reaches 9999. Removing clamps at 0 instead of failing, so 9 − 20
// gives 0 with Ok true. Removing from 0 is Ok but not Changed. A part without the edition prefix,
// or a count of 0, is refused.
TEST_F(Collection, AddAndRemoveStayWithinOneTo9999) {
    TCollection collection;
    const struct {
        bool add;
        const char* part;
        long long count;
        bool ok;
        bool changed;
        long long after;
    } steps[] = {
        {true, "[4E] - Gull Herald", 1, true, true, 1},
        {true, "[4E] - Gull Herald", 3, true, true, 4},
        {true, "[SV] - Gull Herald", 2, true, true, 2},
        {true, "[4E] - Gull Herald", 9996, false, false, 4}, // 10,000 in all
        {true, "[4E] - Gull Herald", 9995, true, true, 9999},
        {true, "[4E] - Gull Herald", 1, false, false, 9999},
        {false, "[4E] - Gull Herald", 9990, true, true, 9},
        {false, "[4E] - Gull Herald", 20, true, true, 0}, // never below 0
        {false, "[4E] - Gull Herald", 1, true, false, 0},
        {false, "[SV] - Kelp Tangle", 1, true, false, 0},
        {true, "Gull Herald", 1, false, false, 0}, // no card part
        {true, "[SV] - Kelp Tangle", 0, false, false, 0},
    };
    for (const auto& s : steps) {
        const TOwnedChange change =
            s.add ? collection.Add(s.part, s.count) : collection.Remove(s.part, s.count);
        const std::string label =
            std::string(s.add ? "add " : "remove ") + s.part + " " + std::to_string(s.count);
        EXPECT_EQ(change.Ok, s.ok) << label;
        EXPECT_EQ(change.Changed, s.changed) << label;
        EXPECT_EQ(change.Count, s.after) << label;
        // Owned must agree with the count the change reports, so the reported count is the stored
        // one.
        EXPECT_EQ(collection.Owned(s.part), s.after) << label;
        // An error text is given exactly when the change is refused.
        EXPECT_EQ(change.Error.empty(), s.ok) << label;
    }
    // The printing at 0 has left; the other edition still counts for the name.
    EXPECT_EQ(collection.Printings(), printings({{"[SV] - Gull Herald", 2}}));
    // OwnedByName sums every edition of the name. Only the SV printing is left, at 2, and it is
    // also the whole total.
    EXPECT_EQ(collection.OwnedByName("Gull Herald"), 2);
    EXPECT_EQ(collection.TotalCount(), 2);
}

// Counts by name add up the editions, 2 + 3 = 5. Names are compared case-sensitively, so the
// lower-case name finds nothing. Removing printings must keep lookups of the other printings
// working.
TEST_F(Collection, CountsByNameJoinEveryEdition) {
    WriteBytes(file(), "    2 [4E] - Gull Herald\r\n    3 [SV] - Gull Herald\r\n"
                       "    1 [EM] - Hush/Howl\r\n");
    TCollection collection = loaded();
    EXPECT_EQ(collection.OwnedByName("Gull Herald"), 5);
    EXPECT_EQ(collection.OwnedByName("Hush/Howl"), 1);
    EXPECT_EQ(collection.OwnedByName("gull herald"), 0);
    collection.Remove("[SV] - Gull Herald", 3);
    EXPECT_EQ(collection.OwnedByName("Gull Herald"), 2);
    collection.Remove("[4E] - Gull Herald", 2);
    EXPECT_EQ(collection.OwnedByName("Gull Herald"), 0);
    EXPECT_EQ(collection.Owned("[EM] - Hush/Howl"), 1); // its index survived the removals
}

TEST_F(Collection, FileKeepsTheCardListOrderAndItsLineForm) {
    TCollection collection;
    for (const char* part :
         {"[4E] - \xC6rnhold Sentinel", "[ZZ] - Cinderling", "[SV] - Kelp Tangle",
          "[EM] - Hush/Howl", "[SV] - Gull Herald", "[4E] - Gull Herald", "[SV] - Brine Colossus"})
        ASSERT_TRUE(collection.Add(part, 1).Ok) << part;
    // Raises Kelp Tangle to 1 + 11 = 12, so the file shows a count of more than one digit.
    collection.Add("[SV] - Kelp Tangle", 11);
    // Saving takes the card base because the order of lines comes from its card list, not from the
    // order of the adds.
    ASSERT_TRUE(SaveCollection(base.Db, collection).Ok);
    // The card list's order; a printing the base lacks after the others.
    EXPECT_EQ(ReadBytes(file()), "    1 [SV] - Brine Colossus\r\n"
                                 "    1 [4E] - Gull Herald\r\n"
                                 "    1 [SV] - Gull Herald\r\n"
                                 "    1 [EM] - Hush/Howl\r\n"
                                 "    12 [SV] - Kelp Tangle\r\n"
                                 "    1 [4E] - \xC6rnhold Sentinel\r\n"
                                 "    1 [ZZ] - Cinderling\r\n");
    // Read back, it is the same collection.
    const TCollection again = loaded();
    EXPECT_EQ(again.State(), TCollectionState::Loaded);
    // Comparing FileLines from both objects checks the read-back collection against the saved one,
    // line by line.
    EXPECT_EQ(again.FileLines(base.Db), collection.FileLines(base.Db));
    // Six printings at 1 and Kelp Tangle at 12 give 18.
    EXPECT_EQ(again.TotalCount(), 18);
}

TEST_F(Collection, BrokenFileIsSaidAndNeverWritten) {
    const std::string bytes = "    2 [4E] - Gull Herald\r\n    lots [SV] - Kelp Tangle\r\n";
    WriteBytes(file(), bytes);
    TCollection collection = loaded();
    ASSERT_TRUE(collection.Broken());
    EXPECT_FALSE(collection.Add("[SV] - Kelp Tangle", 1).Ok);
    EXPECT_FALSE(collection.Remove("[4E] - Gull Herald", 1).Ok);
    const TWriteResult saved = SaveCollection(base.Db, collection);
    EXPECT_FALSE(saved.Ok);
    EXPECT_NE(saved.Error.find("line 2"), std::string::npos) << saved.Error;
    // The bytes on disk are exactly those written before the load.
    EXPECT_EQ(ReadBytes(file()), bytes);
}

// While a TFailingWriter lives, a save fails after a single write attempt. Once it is destroyed at
// the end of the block, saving works again.
TEST_F(Collection, SaveGoesThroughTheAtomicWriterAndAFailureKeepsTheOldFile) {
    WriteBytes(file(), "    2 [4E] - Gull Herald\r\n");
    TCollection collection = loaded();
    collection.Add("[SV] - Kelp Tangle", 1);
    {
        TFailingWriter failing;
        EXPECT_FALSE(SaveCollection(base.Db, collection).Ok);
        EXPECT_EQ(failing.Attempts, 1);
    }
    EXPECT_EQ(ReadBytes(file()), "    2 [4E] - Gull Herald\r\n");
    ASSERT_TRUE(SaveCollection(base.Db, collection).Ok);
    // Kelp Tangle follows Gull Herald because the card list puts it later, whatever the order of
    // the adds.
    EXPECT_EQ(ReadBytes(file()), "    2 [4E] - Gull Herald\r\n    1 [SV] - Kelp Tangle\r\n");
    // Nothing but the file itself is left in the folder.
    for (const std::string& name : ListFolder(base.Dir.Path()))
        EXPECT_EQ(name.find("collection.dat."), std::string::npos) << name;
}

// OwnedCounts returns one count per line given, in the same order. Counts go by printing: 4E Gull
// Herald shows 0 though the SV one is owned. The owned ZZ printing has no base line, so its count
// shows nowhere.
TEST_F(Collection, OwnedCountsOfABaseListLineByLine) {
    WriteBytes(file(), "    2 [SV] - Gull Herald\r\n    3 [EM] - Hush/Howl\r\n"
                       "    1 [ZZ] - Cinderling\r\n");
    const TCollection collection = loaded();
    const std::vector<std::string> lines = AllBaseLines(base.Db.CardLines);
    const std::vector<int> counts = collection.OwnedCounts(lines);
    ASSERT_EQ(counts.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Both halves of a split card show the whole card's count.
        const int expected = lines[i] == "[SV] - Gull Herald"               ? 2
                             : lines[i].rfind("[EM] - Hush/Howl (", 0) == 0 ? 3
                                                                            : 0;
        EXPECT_EQ(counts[i], expected) << lines[i];
    }
    // An empty collection gives a zero for every line rather than an empty vector.
    EXPECT_EQ(TCollection().OwnedCounts(lines), std::vector<int>(lines.size(), 0));
}

// The collection holds 3 Gull Herald in 4E, 1 Kelp Tangle in SV and 2 Hush/Howl. Missing copies
// are counted per name over every edition but priced at the edition the deck names. The summary
// prints the value with trailing zeros dropped, as in 0.4 and 1.
TEST_F(Collection, MissingCardsCountOwnedCopiesOfEveryEdition) {
    WriteBytes(file(), "    3 [4E] - Gull Herald\r\n    1 [SV] - Kelp Tangle\r\n"
                       "    2 [EM] - Hush/Howl\r\n");
    const TCollection collection = loaded();
    // Second case: Kelp Tangle needs 4 + 3 = 7 and has 1, so 6 are missing; Gull Herald needs 2 +
    // 2 = 4 and has 3, so 1; value 6 × 0.10 + 0.40 = 1. Third case: 4 Brine Colossus at 12 plus 2
    // Hush/Howl at 1.50 give 48 + 3 = 51. In the fifth, comment and empty lines are skipped and
    // every count is met.
    const struct {
        std::vector<std::string> deck;
        std::vector<std::pair<std::string, long long>> missing;
        long long total;
        std::string summary;
    } cases[] = {
        // Owned in another edition: 4 needed, 3 owned in 4E; priced as the deck's SV.
        {{"    4 [SV] - Gull Herald"}, {{"[SV] - Gull Herald", 1}}, 1, "value 0.4 $"},
        // Main deck and sideboard together, each name once, in deck order, with the
        // edition of the first line.
        {{"// blue", "    4 [SV] - Kelp Tangle", "    2 [SV] - Gull Herald",
          "SB: 3 [4E] - Kelp Tangle", "SB: 2 [4E] - Gull Herald"},
         {{"[SV] - Kelp Tangle", 6}, {"[SV] - Gull Herald", 1}},
         7,
         "value 1 $"},
        {{"    4 [SV] - Brine Colossus", "    4 [EM] - Hush/Howl"},
         {{"[SV] - Brine Colossus", 4}, {"[EM] - Hush/Howl", 2}},
         6,
         "value 51 $"},
        // A card without a price, and one the base lacks: missing at no known value.
        {{"    2 [4E] - Orren Plateau", "    1 [ZZ] - Cinderling"},
         {{"[4E] - Orren Plateau", 2}, {"[ZZ] - Cinderling", 1}},
         3,
         "value 0 $"},
        // Fully owned.
        {{"    3 [SV] - Gull Herald", "SB: 1 [SV] - Kelp Tangle", "", "    2 [EM] - Hush/Howl"},
         {},
         0,
         "value 0 $"},
        {{}, {}, 0, "value 0 $"},
    };
    for (const auto& c : cases) {
        const TMissingCards missing = MissingCards(c.deck, collection, base.Db);
        const std::string label = c.deck.empty() ? "(empty)" : c.deck.front();
        // Every deck here is well formed, so MissingCards must succeed; otherwise its error text
        // is printed.
        ASSERT_TRUE(missing.Ok) << label << missing.Error;
        std::vector<std::pair<std::string, long long>> got;
        for (const TMissingCard& card : missing.Cards)
            got.emplace_back(card.CardPart, card.Count);
        EXPECT_EQ(got, c.missing) << label;
        EXPECT_EQ(missing.Total, c.total) << label;
        // The summary wraps the total and the value in fixed text, rebuilt here from the table.
        EXPECT_EQ(MissingSummary(missing),
                  "Missing: " + std::to_string(c.total) + " cards, " + c.summary)
            << label;
    }
    // InBase tells a printing the base lacks from one that merely has no price. LineNumber counts
    // deck lines from 1, so Cinderling on the second line gives 2.
    const TMissingCards unknown = MissingCards(
        {"    2 [4E] - Orren Plateau", "    1 [ZZ] - Cinderling"}, collection, base.Db);
    EXPECT_TRUE(unknown.Cards[0].InBase);
    EXPECT_FALSE(unknown.Cards[1].InBase);
    EXPECT_EQ(unknown.Cards[1].LineNumber, 2u);
}

// An empty collection is enough here. One malformed deck line fails the whole call, and the error
// names the line or the kind of problem, such as a negative count or a line without an edition
// part.
TEST_F(Collection, MissingCardsRefuseABrokenDeckLine) {
    const TCollection collection;
    const struct {
        std::vector<std::string> deck;
        const char* said;
    } cases[] = {
        {{"    4 [SV] - Gull Herald", "    four [SV] - Kelp Tangle"}, "line 2"},
        {{"SB: x [SV] - Kelp Tangle"}, "line 1"},
        {{"    -2 [SV] - Kelp Tangle"}, "below 0"},
        {{"    2 Kelp Tangle"}, "no card"},
    };
    for (const auto& c : cases) {
        const TMissingCards missing = MissingCards(c.deck, collection, base.Db);
        EXPECT_FALSE(missing.Ok) << c.deck.back();
        EXPECT_NE(missing.Error.find(c.said), std::string::npos) << missing.Error;
    }
}

// 3 × 0.25 + 2 × 1.50 + 2.5 = 0.75 + 3 + 2.5 = 6.25. The card count includes the unpriced and the
// unknown printings, 3 + 2 + 5 + 1 + 1 = 12, while their value adds nothing.
TEST_F(Collection, TotalValueIsPriceTimesCountSummed) {
    TCollection collection;
    collection.Add("[4E] - Gull Herald", 3);         // 0.75
    collection.Add("[EM] - Hush/Howl", 2);           // 3
    collection.Add("[4E] - Orren Plateau", 5);       // no price
    collection.Add("[ZZ] - Cinderling", 1);          // not in the base
    collection.Add("[4E] - \xC6rnhold Sentinel", 1); // 2.5
    const TCollectionTotal total = CollectionTotal(base.Db, collection);
    EXPECT_EQ(total.Cards, 12);
    EXPECT_EQ(CollectionSummary(total), "Total: 12 cards, value 6.25 $");
    // INT64_MAX / 2 units times 9999 copies does not fit in 64 bits, so the result must stay at
    // INT64_MAX.
    EXPECT_EQ(AddValue({TCurrency::Scale}, {INT64_MAX / 2}, 9999).Units, INT64_MAX);
}

// ---- the commands ------------------------------------------------------------------------

namespace {

// Runs a command as the command line would, against the same base and data folder, and keeps what
// went to standard output and standard error for the checks. Steps within one test build on each
// other only through the collection file on disk.
struct CollectionCommand : Collection {
    std::string out, err;
    int run(std::vector<std::string> words, std::optional<std::string> edition = {},
            std::optional<std::string> count = {}) {
        std::ostringstream o, e;
        // The edition and count stay unset unless a step gives them. That is how the command is
        // told to choose the edition itself and to use one copy.
        const int code = RunCollectionCommand(base.Db, {std::move(words), edition, count}, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
};

} // namespace

// Steps share one collection file. Without an edition, the first catalogue edition holding the
// name is used, so Gull Herald goes to SV. Names and edition codes match regardless of case, and a
// split card may be written with " // ". Output lines drop the file's leading spaces and line
// ends. For Gull Herald, SV goes to 1 and then to 0 when 5 are removed. 4E holds 3, and adding
// 9997 would make 10000, so that step fails with 9999 in the message.
TEST_F(CollectionCommand, AddRemoveListAndExportWithExactLines) {
    const struct {
        std::vector<std::string> words;
        std::optional<std::string> edition, count;
        int code;
        const char* out;
        const char* err;
    } steps[] = {
        // Without an edition the catalogue's first that holds the card, as a text list.
        {{"add", "Gull Herald"}, {}, {}, 0, "1 [SV] - Gull Herald\n", ""},
        {{"add", "gull herald"}, "4e", "3", 0, "3 [4E] - Gull Herald\n", ""},
        {{"add", "Hush // Howl"}, {}, "2", 0, "2 [EM] - Hush/Howl\n", ""},
        {{"add", "\xC3\x86rnhold Sentinel"}, {}, {}, 0, "1 [4E] - \xC3\x86rnhold Sentinel\n", ""},
        {{"add", "Gull Herald"},
         "EM",
         {},
         1,
         "",
         "zandor: the card base has no Gull Herald [EM]\n"},
        {{"add", "Nothing Here"}, {}, {}, 1, "", "zandor: the card base has no Nothing Here\n"},
        {{"remove", "Nothing Here"}, {}, {}, 1, "", "zandor: the card base has no Nothing Here\n"},
        {{"remove", "Gull Herald"}, {}, "5", 0, "0 [SV] - Gull Herald\n", ""},
        {{"remove", "Kelp Tangle"}, {}, {}, 0, "0 [SV] - Kelp Tangle\n", ""},
        {{"remove", "\xC3\x86rnhold Sentinel"},
         "4E",
         {},
         0,
         "0 [4E] - \xC3\x86rnhold Sentinel\n",
         ""},
        {{"add", "Gull Herald"}, "4E", "9997", 1, "", "9999"},
        {{"list"},
         {},
         {},
         0,
         "3 [4E] - Gull Herald\n2 [EM] - Hush/Howl\nTotal: 5 cards, value 3.75 $\n",
         ""},
        {{"export-text"}, {}, {}, 0, "3 Gull Herald (4E)\n2 Hush // Howl (EM)\n", ""},
    };
    for (const auto& s : steps) {
        const std::string label = s.words[0] + (s.words.size() > 1 ? " " + s.words[1] : "");
        EXPECT_EQ(run(s.words, s.edition, s.count), s.code) << label << err;
        EXPECT_EQ(out, s.out) << label;
        // A success must print nothing else to standard error; a failure need only mention the
        // expected piece.
        if (s.code == 0) {
            EXPECT_EQ(err, s.err) << label;
        } else {
            EXPECT_NE(err.find(s.err), std::string::npos) << label << ": " << err;
        }
    }
    // Printings brought to 0 are dropped from the file, leaving only the two still owned. The list
    // valued them at 3 × 0.25 + 2 × 1.50 = 3.75.
    EXPECT_EQ(ReadBytes(file()), "    3 [4E] - Gull Herald\r\n    2 [EM] - Hush/Howl\r\n");
}

// With no collection file, removing a never-owned card succeeds and writes no file. List prints
// only the zero total, and export prints nothing.
TEST_F(CollectionCommand, AnEmptyCollectionListsNothingAndARemoveWritesNoFile) {
    EXPECT_EQ(run({"remove", "Kelp Tangle"}), 0);
    EXPECT_FALSE(FileExists(file()));
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(out, "Total: 0 cards, value 0 $\n");
    EXPECT_EQ(run({"export-text"}), 0);
    EXPECT_EQ(out, "");
}

// The file starts with 1 Kelp Tangle. An unplaced name goes to standard error with its line, and
// any such line makes the exit code 1, yet placed lines are still added. Kelp Tangle gets 1 + 4 +
// 1 = 6, in SV as the catalogue's first edition. The blank line and the Sideboard heading pass
// without a message. Standard output gives each changed printing once, with its final count, in
// order of first mention, while the file keeps card-list order.
TEST_F(CollectionCommand, ImportAddsEveryPlacedLineAndNamesTheOthers) {
    WriteBytes(file(), "    1 [SV] - Kelp Tangle\r\n");
    WriteBytes(base.Dir.File("mine.txt"), "4 Kelp Tangle\n2 Gull Herald (4E)\nthree Glass Owls\n"
                                          "\nSideboard\n1 Kelp Tangle\n1 Brine Colossus\n");
    EXPECT_EQ(run({"import", base.Dir.File("mine.txt")}), 1);
    EXPECT_EQ(out, "6 [SV] - Kelp Tangle\n2 [4E] - Gull Herald\n1 [SV] - Brine Colossus\n");
    EXPECT_EQ(err, "zandor: line 3: \"three Glass Owls\": no card of that name in the base\n");
    EXPECT_EQ(ReadBytes(file()), "    1 [SV] - Brine Colossus\r\n    2 [4E] - Gull Herald\r\n"
                                 "    6 [SV] - Kelp Tangle\r\n");
    // A list every line of which is placed gives 0.
    WriteBytes(base.Dir.File("more.txt"), "Kelp Tangle x2\n");
    // The form "name x2" is read as a count too: 6 + 2 = 8.
    EXPECT_EQ(run({"import", base.Dir.File("more.txt")}), 0) << err;
    EXPECT_EQ(out, "8 [SV] - Kelp Tangle\n");
    // An import file that cannot be read fails with exit code 1.
    EXPECT_EQ(run({"import", base.Dir.File("none.txt")}), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

// Owned: 3 Gull Herald in 4E and 4 Kelp Tangle. The deck needs 4 + 2 = 6 Gull Herald, so 3 are
// missing, shown in SV as on the deck's first line. Kelp Tangle is covered, and Brine Colossus
// adds 1. Value: 3 × 0.40 + 12 = 13.2.
TEST_F(CollectionCommand, MissingPrintsWhatTheDeckStillNeeds) {
    WriteBytes(file(), "    3 [4E] - Gull Herald\r\n    4 [SV] - Kelp Tangle\r\n");
    WriteBytes(base.Dir.File("deck.dec"), "// tide\r\n    4 [SV] - Gull Herald\r\n"
                                          "    4 [SV] - Kelp Tangle\r\n"
                                          "    1 [SV] - Brine Colossus\r\n"
                                          "SB: 2 [4E] - Gull Herald\r\n");
    EXPECT_EQ(run({"missing", base.Dir.File("deck.dec")}), 0) << err;
    EXPECT_EQ(out, "3 [SV] - Gull Herald\n1 [SV] - Brine Colossus\n"
                   "Missing: 4 cards, value 13.2 $\n");
    EXPECT_EQ(err, "");
    WriteBytes(base.Dir.File("owned.dec"),
               "    3 [SV] - Gull Herald\r\nSB: 4 [SV] - Kelp Tangle\r\n");
    // Sideboard copies count toward the need, and all 4 Kelp Tangle are owned.
    EXPECT_EQ(run({"missing", base.Dir.File("owned.dec")}), 0) << err;
    EXPECT_EQ(out, "Missing: 0 cards, value 0 $\n");
    // An old deck without editions is read as the deck editor converts it.
    WriteBytes(base.Dir.File("old.dec"), "    5 Gull Herald\r\n");
    // The edition-less line becomes SV Gull Herald; 5 − 3 = 2 copies at 0.40 give 0.8.
    EXPECT_EQ(run({"missing", base.Dir.File("old.dec")}), 0) << err;
    EXPECT_EQ(out, "2 [SV] - Gull Herald\nMissing: 2 cards, value 0.8 $\n");
    WriteBytes(base.Dir.File("lost.dec"), "    2 [ZZ] - Cinderling\r\n");
    // A printing the base lacks is still listed and counted, with exit code 0, but a warning on
    // standard error names its deck line.
    EXPECT_EQ(run({"missing", base.Dir.File("lost.dec")}), 0);
    EXPECT_EQ(out, "2 [ZZ] - Cinderling\nMissing: 2 cards, value 0 $\n");
    EXPECT_NE(err.find("line 1 of the deck"), std::string::npos) << err;
    WriteBytes(base.Dir.File("bad.dec"), "    x [SV] - Gull Herald\r\n");
    // A bad count in the deck fails the command before anything reaches standard output.
    EXPECT_EQ(run({"missing", base.Dir.File("bad.dec")}), 1);
    EXPECT_EQ(out, "");
    // A deck file that does not exist also exits with 1.
    EXPECT_EQ(run({"missing", base.Dir.File("absent.dec")}), 1);
}

TEST_F(CollectionCommand, ABrokenCollectionFileStopsEveryJobAndIsLeftAlone) {
    const std::string bytes = "    2 [4E] - Gull Herald\r\nSB: 1 [SV] - Kelp Tangle\r\n";
    WriteBytes(file(), bytes);
    WriteBytes(base.Dir.File("deck.dec"), "    4 [SV] - Gull Herald\r\n");
    WriteBytes(base.Dir.File("list.txt"), "4 Kelp Tangle\n");
    const std::vector<std::vector<std::string>> jobs = {{"add", "Kelp Tangle"},
                                                        {"remove", "Gull Herald"},
                                                        {"list"},
                                                        {"export-text"},
                                                        {"import", base.Dir.File("list.txt")},
                                                        {"missing", base.Dir.File("deck.dec")}};
    for (const auto& words : jobs) {
        EXPECT_EQ(run(words), 1) << words[0];
        EXPECT_EQ(out, "") << words[0];
        EXPECT_NE(err.find("line 2"), std::string::npos) << words[0] << ": " << err;
        EXPECT_NE(err.find("left as it is"), std::string::npos) << words[0] << ": " << err;
    }
    EXPECT_EQ(ReadBytes(file()), bytes);
}

// Each case misuses the command line: an unknown or absent command, a wrong number of words, an
// empty name, a count that is not a whole number from 1 to 9999, a blank edition, or an edition or
// count given to a command that takes none. All must exit with 2 and a message starting with the
// program prefix.
TEST_F(CollectionCommand, UsageMistakesExitWith2AndChangeNothing) {
    const struct {
        std::vector<std::string> words;
        std::optional<std::string> edition, count;
    } cases[] = {
        {{}, {}, {}},
        {{"frob"}, {}, {}},
        {{"add"}, {}, {}},
        {{"add", "Gull Herald", "Kelp Tangle"}, {}, {}},
        {{"add", ""}, {}, {}},
        {{"add", "Gull Herald"}, {}, "0"},
        {{"add", "Gull Herald"}, {}, "-1"},
        {{"add", "Gull Herald"}, {}, "10000"},
        {{"add", "Gull Herald"}, {}, "two"},
        {{"add", "Gull Herald"}, {}, "2x"},
        {{"remove", "Gull Herald"}, " ", {}},
        {{"list", "all"}, {}, {}},
        {{"list"}, {}, "2"},
        {{"export-text"}, "SV", {}},
        {{"import"}, {}, {}},
        {{"missing"}, {}, {}},
        {{"missing", "a.dec"}, "SV", {}},
    };
    for (const auto& c : cases) {
        const std::string label = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(run(c.words, c.edition, c.count), 2) << label;
        // CollectionMisuse judges the arguments alone, so it gives a reason for each case without
        // running the command.
        EXPECT_FALSE(CollectionMisuse({c.words, c.edition, c.count}).empty()) << label;
        EXPECT_EQ(err.rfind("zandor: ", 0), 0u) << label;
    }
    // No case got as far as writing the collection file.
    EXPECT_FALSE(FileExists(file()));
}

// FilterOwned keeps the given lines in their order and decides per printing. 4E Gull Herald counts
// as not owned though the SV one is, while both halves of Hush/Howl count as owned because the
// whole card is.
TEST_F(Collection, OwnedFilterKeepsOwnedOrOtherLinesInTheirOrder) {
    WriteBytes(file(), "    2 [SV] - Gull Herald\r\n    3 [EM] - Hush/Howl\r\n");
    const TCollection collection = loaded();
    const std::vector<std::string> lines = {"[SV] - Brine Colossus",   "[4E] - Gull Herald",
                                            "[SV] - Gull Herald",      "[EM] - Hush/Howl (Howl)",
                                            "[EM] - Hush/Howl (Hush)", "[SV] - Kelp Tangle"};
    const struct {
        TOwnedFilter filter;
        std::vector<std::string> kept;
    } cases[] = {
        {TOwnedFilter::All, lines},
        {TOwnedFilter::OwnedOnly,
         {"[SV] - Gull Herald", "[EM] - Hush/Howl (Howl)", "[EM] - Hush/Howl (Hush)"}},
        {TOwnedFilter::NotOwned,
         {"[SV] - Brine Colossus", "[4E] - Gull Herald", "[SV] - Kelp Tangle"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterOwned(lines, collection, c.filter), c.kept) << static_cast<int>(c.filter);
    // With an empty collection nothing is owned, so OwnedOnly keeps no lines.
    EXPECT_TRUE(FilterOwned(lines, TCollection(), TOwnedFilter::OwnedOnly).empty());
}

// The two tick boxes act as one three-way choice. Ticking either selects it and drops the other.
// Unticking the current choice goes back to All, while unticking the one that is not current
// changes nothing.
TEST_F(Collection, OwnedFilterIsKeptInTheSettingsAndItsTwoChoicesExcludeEachOther) {
    TFilterDialogModel model;
    model.Load(base.Db.Settings);
    EXPECT_EQ(model.Owned, TOwnedFilter::All);
    const struct {
        TOwnedFilter which;
        bool ticked;
        TOwnedFilter after;
    } steps[] = {
        {TOwnedFilter::OwnedOnly, true, TOwnedFilter::OwnedOnly},
        {TOwnedFilter::NotOwned, true, TOwnedFilter::NotOwned},
        {TOwnedFilter::OwnedOnly, false, TOwnedFilter::NotOwned}, // it was not ticked
        {TOwnedFilter::NotOwned, false, TOwnedFilter::All},
        {TOwnedFilter::OwnedOnly, true, TOwnedFilter::OwnedOnly},
    };
    for (const auto& s : steps) {
        model.SetOwnedTicked(s.which, s.ticked);
        EXPECT_EQ(model.Owned, s.after);
    }
    // A player who never used it keeps a settings file without the section.
    TFilterDialogModel untouched;
    untouched.Load(base.Db.Settings);
    ASSERT_TRUE(untouched.Save(base.Db.Settings).Ok);
    EXPECT_EQ(ReadBytes(base.Dir.File("Zandor.ini")).find("Owned Filters"), std::string::npos);
    // Confirm writes the current choice to the settings, and LoadOwnedFilter reads it back. The
    // model goes from OwnedOnly to NotOwned, then to All after the untick.
    ASSERT_TRUE(model.Confirm(base.Db.Settings).Ok);
    EXPECT_EQ(LoadOwnedFilter(base.Db.Settings), TOwnedFilter::OwnedOnly);
    model.SetOwnedTicked(TOwnedFilter::NotOwned, true);
    ASSERT_TRUE(model.Confirm(base.Db.Settings).Ok);
    EXPECT_EQ(LoadOwnedFilter(base.Db.Settings), TOwnedFilter::NotOwned);
    model.SetOwnedTicked(TOwnedFilter::NotOwned, false);
    ASSERT_TRUE(model.Confirm(base.Db.Settings).Ok);
    EXPECT_EQ(LoadOwnedFilter(base.Db.Settings), TOwnedFilter::All);
}

// A collection part is mapped to the line the base list shows. A split card goes to the line of
// its first half in the card list. A printing the base lacks, whether by edition or by name, comes
// back unchanged.
TEST_F(Collection, PrintingBaseLineIsTheLineTheBaseListShows) {
    const struct {
        const char* part;
        const char* line;
    } cases[] = {
        {"[SV] - Gull Herald", "[SV] - Gull Herald"},
        {"[EM] - Hush/Howl", "[EM] - Hush/Howl (Hush)"},
        {"[ZZ] - Cinderling", "[ZZ] - Cinderling"},
        {"[EM] - Gull Herald", "[EM] - Gull Herald"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintingBaseLine(base.Db, c.part), c.line) << c.part;
}
