// Reading text spoilers, adding editions with their cards and programs, deleting editions,
// and the all-or-nothing saves of both, on small data folders in temporary directories.
#include "core/UChangeJournal.h"
#include "maint/UEditCardLogic.h"
#include "maint/UEditionLogic.h"
#include "maint/UPriceList.h"
#include "maint/URulingsUpdate.h"
#include "tests/maint/MaintTestKit.h"
#include "tests/testkit/TestKit.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace zandor;
using namespace zandor::test;

namespace {

// Three cards: a creature, a spell with a three-line text and no P/T, a gold card with a
// special rarity; then a program section.
const char* const threeCards = "Thornmere -- text spoiler\r\n"
                               "\r\n"
                               "Card Title:   Quillback Warden\r\n"
                               "Card Color:   Green\r\n"
                               "Type & Class: Summon Warden\r\n"
                               "Casting Cost: 2GG\r\n"
                               "Pow/Tgh:      3/4\r\n"
                               "Card Text:    Trample\r\n"
                               "Flavor Text:  It guards the mere\r\n"
                               "              from dusk to dusk.\r\n"
                               "Artist:       Hale Wintour\r\n"
                               "Rarity:       Uncommon\r\n"
                               "Card #:       3/40\r\n"
                               "\r\n"
                               "Card Title:   Brackish Tide\r\n"
                               "Card Color:   Blue\r\n"
                               "Type & Class: Sorcery\r\n"
                               "Casting Cost: 3U\r\n"
                               "Pow/Tgh:      n/a\r\n"
                               "Card Text:    Return all tapped creatures\r\n"
                               "              to their owners'\r\n"
                               "\thands.\r\n"
                               "Flavor Text:  \r\n"
                               "Artist:       Ines Morrow\r\n"
                               "Rarity:       Common\r\n"
                               "Card #:       11/40\r\n"
                               "\r\n"
                               "Card Title:   Mirefire Sage\r\n"
                               "Card Color:   Multi (Red/Blue)\r\n"
                               "Type & Class: Summon Sage\r\n"
                               "Casting Cost: 1UR\r\n"
                               "Pow/Tgh:      1/1\r\n"
                               "Rarity:       Special\r\n"
                               "Card #:       40/40\r\n";

// Builds an expected record with the edition fixed to "TM" and every field not passed left at its
// default, so a whole TZandorCard can be compared at once.
TZandorCard card(std::string name, std::string color, std::string type, std::string cost,
                 std::string pt, std::string text, std::string flavor, std::string artist,
                 std::string rarity, std::string seq) {
    TZandorCard c;
    c.Name = name;
    c.Edition = "TM";
    c.Color = color;
    c.CardType = type;
    c.Cost = cost;
    c.PT = pt;
    c.Text = text;
    c.Flavor = flavor;
    c.Artist = artist;
    c.Rarity = rarity;
    c.Seq = seq;
    return c;
}

// Splits text with the library's own SplitLines, so the parser gets lines cut the way the program
// cuts a file it reads.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> split;
    SplitLines(text, split);
    return split;
}

// A minimal card line in the stored format. Only the name and the edition vary; colour R and
// rarity C are the same for all.
std::string cardLine(const std::string& name, const std::string& edition) {
    TZandorCard c;
    c.Name = name;
    c.Edition = edition;
    c.Color = "R";
    c.Rarity = "C";
    return FormatCardLine(c);
}

// A small data folder: three editions, a few cards, two programs.
struct DataFolder : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    // Byte copies of the three files, taken at each reload. They are the baseline for
    // expectNothingChanged.
    std::string ini, cards, programs;

    void SetUp() override {
        // "Cinder Whelp" appears under both "ab" and "AB", so deletion tests can tell an exact key
        // match from one that ignores case.
        std::vector<std::string> list = {
            cardLine("Ashen Vow", "EM"),     cardLine("Cinder Whelp", "ab"),
            cardLine("Cinder Whelp", "AB"),  cardLine("Dune Lurker", "AB"),
            cardLine("Dusk Harrier", "AB"),  cardLine("Fen Crawler", "SV"),
            cardLine("Rookwing Scout", "EM")};
        // Sorted with the library's own order before writing, as the card list is kept sorted.
        SortCardLines(list);
        WriteBytes(dir.File("cardlist.dat"), JoinLines(list));
        // "Brackish Tide=OLD" is a program that the Thornmere spoiler can overwrite, and Fen
        // Crawler's entry is one it can repeat.
        WriteBytes(dir.File("programm.dat"),
                   JoinLines({"Brackish Tide=OLD", "Fen Crawler=KEYWORLD[_WB_]"}));
        WriteBytes(dir.File("rulecards.dat"), "");
        // The SV filter is 0 while EM and AB are 1, and [Edition] lists EM, AB, SV in that order,
        // so the tests can check where a new edition lands.
        WriteBytes(dir.File("Zandor.ini"),
                   JoinLines({"[Edition]", "EM=Emberhold", "AB=Ashbrook", "SV=Saltveil", "",
                              "[Edition Filters]", "EM=1", "AB=1", "SV=0", "", "[Type Filters]",
                              "Key=1"}));
        WriteBytes(dir.File("thornmere.txt"), threeCards);
        reload();
    }
    // Re-reads the database and retakes the snapshots. It is used after a test rewrites the files
    // itself.
    void reload() {
        LoadCardDatabase(db, dir.Path(), dir.Path());
        ini = ReadBytes(dir.File("Zandor.ini"));
        cards = ReadBytes(dir.File("cardlist.dat"));
        programs = ReadBytes(dir.File("programm.dat"));
    }
    // Compares both the files and the lists in memory with the snapshots. A failed operation has
    // to undo its changes in memory too.
    void expectNothingChanged() {
        EXPECT_EQ(ReadBytes(dir.File("Zandor.ini")), ini);
        EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards);
        EXPECT_EQ(ReadBytes(dir.File("programm.dat")), programs);
        EXPECT_EQ(JoinLines(db.Settings.Lines()), ini);
        EXPECT_EQ(JoinLines(db.CardLines), cards);
        EXPECT_EQ(JoinLines(db.ProgramLines), programs);
        // No temporary or kept file is left behind either; the lock file stays.
        for (const std::string& name : ListFolder(dir.Path()))
            if (name != DataLockFile) {
                EXPECT_NE(name.front(), '.') << name;
            }
    }
    // The disk and the lists in memory tell the same story.
    void expectMemoryMatchesDisk() {
        EXPECT_EQ(JoinLines(db.Settings.Lines()), ReadBytes(dir.File("Zandor.ini")));
        EXPECT_EQ(JoinLines(db.CardLines), ReadBytes(dir.File("cardlist.dat")));
        EXPECT_EQ(JoinLines(db.ProgramLines), ReadBytes(dir.File("programm.dat")));
        // Rebuilding the name index from the current lines and comparing it shows the index was
        // updated along with the card list.
        TNameIndex fresh;
        BuildNameIndex(fresh, db.CardLines);
        EXPECT_EQ(fresh.Lines(), db.NameIndex.Lines());
    }
    // The name and key are padded on purpose, so every add also checks trimming: the edition
    // appears as "TM - Thornmere".
    TAddEditionRequest thornmere() {
        TAddEditionRequest request;
        request.Name = "  Thornmere ";
        request.Key = " TM ";
        request.SpoilerPath = dir.File("thornmere.txt");
        return request;
    }
};

// Fails the writes of files whose name ends with `failing`, after letting the others
// through to the real writer.
class TPickyWriter final : public TFileWriter {
public:
    explicit TPickyWriter(std::string failing)
        : m_failing(std::move(failing)), m_real(CurrentFileWriter()),
          m_previous(SetFileWriter(this)) {}
    // Puts back the writer that was active before, so the next test writes for real.
    ~TPickyWriter() override { SetFileWriter(m_previous); }
    TWriteResult WriteFile(const std::string& path, std::string_view data) override {
        Written.push_back(ExtractFileName(path));
        // The path must end with the failing name. A path shorter than that name never matches.
        if (path.size() >= m_failing.size() &&
            path.compare(path.size() - m_failing.size(), m_failing.size(), m_failing) == 0)
            return {false, "no space left (test)"};
        // Writes that do not fail go to the real writer, so the files on disk change as they would
        // without this writer.
        return m_real.WriteFile(path, data);
    }
    std::vector<std::string> Written;

private:
    std::string m_failing;
    TFileWriter& m_real;
    TFileWriter* m_previous;
};

} // namespace

// The flavour's second line is joined with a space, and so are the tab-led text lines. Only the
// card that has a flavour gets " ^" after its text. "n/a" becomes an empty P/T and "Multi
// (Red/Blue)" becomes "Gld". Rarity words become their first letter, and the artist gets a leading
// space.
TEST(Spoiler, ThreeCardsBecomeThreeRecords) {
    const TSpoiler spoiler = ParseSpoiler(lines(threeCards), TSpoilerKeys{}, "TM");
    ASSERT_EQ(spoiler.Cards.size(), 3u);
    EXPECT_EQ(spoiler.Cards[0],
              card("Quillback Warden", "G", "Summon Warden", "2GG", "3/4", "Trample ^",
                   "It guards the mere from dusk to dusk.", " Hale Wintour", "U", "3/40"));
    EXPECT_EQ(spoiler.Cards[1], card("Brackish Tide", "U", "Sorcery", "3U", "",
                                     "Return all tapped creatures to their owners' hands.", "",
                                     " Ines Morrow", "C", "11/40"));
    EXPECT_EQ(spoiler.Cards[2],
              card("Mirefire Sage", "Gld", "Summon Sage", "1UR", "1/1", "", "", "", "S", "40/40"));
    // No "///PROG" line appears, so no program section is reported.
    EXPECT_FALSE(spoiler.HasProgramSection);
}

// Colour words, rarities and power/toughness are read against the golden folder
// tests/fixtures/spoiler.

TEST(Spoiler, ChangedKeysLongEditionsAndNoTitles) {
    // A key is trimmed before matching, so "  Name: " reads "Name: …" lines. "Card Title:" is no
    // longer a key here, so that line adds nothing. The edition "THRN" is cut to "THR".
    TSpoilerKeys keys;
    keys.Name = "  Name: ";
    keys.Artist = "Illus:";
    keys.Seq = ""; // a cleared key matches nothing
    const TSpoiler spoiler = ParseSpoiler(
        {"Name: Gale Kestrel", "Illus: Tam Orrin", "Card #: 9", "Card Title: Not A Card"}, keys,
        "THRN");
    ASSERT_EQ(spoiler.Cards.size(), 1u);
    EXPECT_EQ(spoiler.Cards[0].Name, "Gale Kestrel");
    EXPECT_EQ(spoiler.Cards[0].Artist, " Tam Orrin");
    EXPECT_EQ(spoiler.Cards[0].Seq, "");
    EXPECT_EQ(spoiler.Cards[0].Edition, "THR");

    // With no title line there is no card, even when other fields are present.
    EXPECT_TRUE(ParseSpoiler({"Rarity: Rare", "Card Text: nothing"}, {}, "TM").Cards.empty());

    // A card without a title is dropped with all its fields.
    const TSpoiler untitled = ParseSpoiler(
        {"Card Title:", "Card Color: Red", "Rarity: Rare", "Card Title: Dim Kestrel"}, {}, "TM");
    ASSERT_EQ(untitled.Cards.size(), 1u);
    EXPECT_EQ(untitled.Cards[0].Name, "Dim Kestrel");
    EXPECT_EQ(untitled.Cards[0].Color, "");
    EXPECT_EQ(untitled.Cards[0].Rarity, "");
}

// Tabs inside values become spaces and tabs at either end go. A card line is tab-separated, so
// formatting and reading the card back must give the same record.
TEST(Spoiler, TabsInsideValuesCannotBreakTheCardLine) {
    const TSpoiler spoiler = ParseSpoiler({"Card Title:\tGale\tKestrel\t", "Card Text: Fly\ting",
                                           "\tand\tmore", "Artist:\tTam\tOrrin"},
                                          TSpoilerKeys{}, "TM");
    ASSERT_EQ(spoiler.Cards.size(), 1u);
    EXPECT_EQ(spoiler.Cards[0].Name, "Gale Kestrel");
    EXPECT_EQ(spoiler.Cards[0].Text, "Fly ing and more");
    EXPECT_EQ(spoiler.Cards[0].Artist, " Tam Orrin");
    EXPECT_EQ(ParseCardLine(FormatCardLine(spoiler.Cards[0])), spoiler.Cards[0]);
}

// The marker line is still found with spaces around it. Entries are trimmed around "=" and names
// keep their spelling. A line with no "=", or with nothing before it, is skipped. "Ash Imp=" stays
// as an entry with an empty program.
TEST(Spoiler, ProgramSectionSkipsLinesWithoutEquals) {
    const TSpoiler spoiler =
        ParseSpoiler(lines("Card Title: Gale Kestrel\r\n  ///PROG CARD CODE\\\\\\  \r\n"
                           "gale kestrel = KEYWORLD[_FL_]\r\n\r\nno equals here\r\n"
                           "=orphan\r\nAsh Imp=\r\n"),
                     TSpoilerKeys{}, "TM");
    EXPECT_TRUE(spoiler.HasProgramSection);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"gale kestrel", "KEYWORLD[_FL_]"}, {"Ash Imp", ""}};
    EXPECT_EQ(spoiler.Programs, expected);
    ASSERT_EQ(spoiler.Cards.size(), 1u);
}

// "fen CRAWLER" replaces Fen Crawler's program, and the stored spelling is kept. A new name is
// inserted in order. An empty program for an absent name, or the same program again, changes
// nothing and gives false. An empty program for a present name removes it.
TEST(Programs, MergeReplacesAddsSortedAndRemoves) {
    std::vector<std::string> programs{"Ash Imp=A", "Fen Crawler=B", "Rook=C"};
    EXPECT_TRUE(MergeProgram(programs, "fen CRAWLER", "NEW"));
    EXPECT_TRUE(MergeProgram(programs, "Dune Lurker", "D"));
    EXPECT_FALSE(MergeProgram(programs, "Zed", ""));
    EXPECT_FALSE(MergeProgram(programs, "Dune Lurker", "D"));
    EXPECT_TRUE(MergeProgram(programs, "rook", ""));
    EXPECT_EQ(programs,
              (std::vector<std::string>{"Ash Imp=A", "Dune Lurker=D", "Fen Crawler=NEW"}));
}

// Names are one name when they differ only in letter case, the accented capitals of the
// Western code page included ("\xCF" is the capital of "\xEF"), as the order counts them; the
// order looks at the name only, so entries of one name already in the file keep their order
// and the first still counts; a name holding "=" gets no entry.
TEST(Programs, MergeKeepsOneEntryPerNameAndTheOrder) {
    // The order MergeProgram must keep, checked with the library's ProgramLineLess.
    const auto sorted = [](const std::vector<std::string>& lines) {
        return std::is_sorted(lines.begin(), lines.end(),
                              [](const auto& a, const auto& b) { return ProgramLineLess(a, b); });
    };
    struct Case {
        std::vector<std::string> before;
        std::string name, program;
        bool changed;
        std::vector<std::string> after;
    } const cases[] = {
        {{"Ash Imp=A", "\xCFvory Skiff=B"},
         "\xEFVORY skiff",
         "C",
         true,
         {"Ash Imp=A", "\xCFvory Skiff=C"}},
        {{"Rook=D", "\xCFx=C"}, "\xEFx", "A", true, {"Rook=D", "\xCFx=A"}},
        {{"\xCFx=C"}, "\xEFX", "", true, {}},
        {{"Foo=Z", "foo=B"}, "Dune Lurker", "D", true, {"Dune Lurker=D", "Foo=Z", "foo=B"}},
        {{"Foo=Z", "foo=B"}, "FOO", "A", true, {"Foo=A", "foo=B"}},
        {{"Gale=B"}, "Gale Kestrel", "A", true, {"Gale Kestrel=A", "Gale=B"}},
        {{"Foo=A"}, "Foo=Bar", "X", false, {"Foo=A"}},
        // A list edited by hand out of order is sorted, and entries of one name keep theirs.
        {{"Zed=Z", "foo=B", "Ash Imp=A", "Foo=Z"},
         "Kite",
         "K",
         true,
         {"Ash Imp=A", "foo=B", "Foo=Z", "Kite=K", "Zed=Z"}},
    };
    // Each case checks the return value, the exact list afterwards and its order. When a program
    // was set, the name must also read it back.
    for (const Case& c : cases) {
        std::vector<std::string> programs = c.before;
        EXPECT_EQ(MergeProgram(programs, c.name, c.program), c.changed) << c.name;
        EXPECT_EQ(programs, c.after) << c.name;
        EXPECT_TRUE(sorted(programs)) << c.name;
        if (!c.program.empty() && c.changed) {
            EXPECT_EQ(CardProgram(programs, c.name), c.program) << c.name;
        }
    }
    // Of two entries whose names differ only in case, CardProgram reads the first.
    EXPECT_EQ(CardProgram({"Foo=Z", "foo=B"}, "FOO"), "Z");
    EXPECT_TRUE(SameCardName("\xC9mber Wisp", "\xE9MBER wisp"));
    // "\xD7" and "\xF7" differ by the same bit as the letter pairs, but they are not treated as
    // one name.
    EXPECT_FALSE(SameCardName("\xD7", "\xF7")); // the signs are no letters
}

// The section's blank line is skipped, and "brackish tide" replaces the base's "Brackish Tide=OLD"
// while the stored spelling stays. The three new lines join the seven already there, and the whole
// list stays in CardLineLess order.
TEST_F(DataFolder, ImportAddsCardsProgramsAndPutsTheEditionFirst) {
    WriteBytes(dir.File("thornmere.txt"), std::string(threeCards) +
                                              "///PROG CARD CODE\\\\\\\r\n"
                                              "brackish tide=BOUNCE\r\n"
                                              "\r\n"
                                              "Quillback Warden=KEYWORLD[_TR_]\r\n");
    const TMaintResult result = AddEdition(db, thornmere());
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 3);

    std::vector<std::string> added;
    for (const std::string_view line : db.CardLines)
        if (ParseCardLine(line).Edition == "TM")
            added.emplace_back(line);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(db.CardLines.size(), 10u);
    EXPECT_TRUE(std::is_sorted(db.CardLines.begin(), db.CardLines.end(),
                               [](const auto& a, const auto& b) { return CardLineLess(a, b); }));
    EXPECT_EQ(FindCard(db, "Mirefire Sage", "TM").Color, "Gld");

    // The new edition is listed before those already in the catalogue, which keep their order.
    EXPECT_EQ(EditionListLines(db.Settings),
              (std::vector<std::string>{"TM - Thornmere", "EM - Emberhold", "AB - Ashbrook",
                                        "SV - Saltveil"}));
    // Ticked in the filter, so that the base list shows the new cards at once.
    EXPECT_EQ(db.Settings.ReadString(ini::EditionFilters, "TM", "x"), "1");
    // The spoiler gave Brackish Tide another program than the base's, and Quillback
    // Warden its first; the report says so.
    EXPECT_EQ(result.Programs.Added, std::vector<std::string>{"Quillback Warden"});
    // Changed gives the name as the spoiler spells it, while the file keeps the base's spelling.
    EXPECT_EQ(result.Programs.Changed, std::vector<std::string>{"brackish tide"});
    EXPECT_TRUE(result.KeptPrograms.empty());
    EXPECT_EQ(ImportReportLines(result),
              (std::vector<std::string>{"Добавлено: 3 карт", "Программ добавлено: 1, изменено: 1",
                                        "Изменены программы карт из базы: brackish tide"}));
    EXPECT_EQ(db.ProgramLines,
              (std::vector<std::string>{"Brackish Tide=BOUNCE", "Fen Crawler=KEYWORLD[_WB_]",
                                        "Quillback Warden=KEYWORLD[_TR_]"}));
    expectMemoryMatchesDisk();
}

// Fen Crawler's entry equals the base's, so only Brackish Tide counts as changed. With
// KeepBasePrograms its old program stays and is reported as kept, while the new card's program is
// still added.
TEST_F(DataFolder, ChangedProgramsArePreviewedAndCanBeKept) {
    WriteBytes(dir.File("thornmere.txt"), std::string(threeCards) +
                                              "///PROG CARD CODE\\\\\\\r\n"
                                              "Brackish Tide=BOUNCE\r\n"
                                              "Fen Crawler=KEYWORLD[_WB_]\r\n"
                                              "Quillback Warden=KEYWORLD[_TR_]\r\n");
    // The preview reads the spoiler and writes nothing.
    const TMaintResult preview = PreviewAddEdition(db, thornmere());
    ASSERT_TRUE(preview.Ok) << preview.Error;
    EXPECT_EQ(preview.Count, 3);
    EXPECT_EQ(preview.Programs.Changed, std::vector<std::string>{"Brackish Tide"});
    // The preview counts three cards and finds the change, but the files and the lists in memory
    // stay as they were.
    expectNothingChanged();

    TAddEditionRequest request = thornmere();
    request.KeepBasePrograms = true;
    const TMaintResult result = AddEdition(db, request);
    ASSERT_TRUE(result.Ok) << result.Error;
    // The base's own program stays; the new card's program is still added.
    EXPECT_EQ(db.ProgramLines,
              (std::vector<std::string>{"Brackish Tide=OLD", "Fen Crawler=KEYWORLD[_WB_]",
                                        "Quillback Warden=KEYWORLD[_TR_]"}));
    EXPECT_TRUE(result.Programs.Changed.empty());
    EXPECT_EQ(result.KeptPrograms, std::vector<std::string>{"Brackish Tide"});
    EXPECT_EQ(ImportReportLines(result),
              (std::vector<std::string>{"Добавлено: 3 карт", "Программ добавлено: 1, изменено: 0",
                                        "Оставлены прежние программы карт: Brackish Tide"}));
    expectMemoryMatchesDisk();
}

// Quillback Warden appears two more times after the three cards. The count stays 3, the name is
// reported once as a duplicate, and one line carries it.
TEST_F(DataFolder, ACardListedTwiceIsImportedOnce) {
    std::string twice = threeCards;
    twice += "\r\nCard Title:   Quillback Warden\r\nCard Text:    Another text\r\n"
             "\r\nCard Title:   Quillback Warden\r\n";
    WriteBytes(dir.File("thornmere.txt"), twice);
    const TMaintResult result = AddEdition(db, thornmere());
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 3);
    EXPECT_EQ(result.Duplicates, std::vector<std::string>{"Quillback Warden"});
    EXPECT_EQ(
        std::count_if(db.CardLines.begin(), db.CardLines.end(),
                      [](std::string_view line) { return line.starts_with("Quillback Warden\t"); }),
        1);
    // The first listing is the one kept.
    EXPECT_EQ(FindCard(db, "Quillback Warden", "TM").Text, "Trample ^");
    // The duplicate report is the last line of the import report.
    EXPECT_EQ(ImportReportLines(result).back(),
              "Повторены в спойлере, добавлены один раз: Quillback Warden");
}

// " ^" is added unless the text already ends in a "^" standing after a space or a tab. Blank text
// becomes "^" alone.
TEST(Spoiler, FlavourGetsItsMarker) {
    const std::pair<std::string, std::string> cases[] = {
        {"Trample", "Trample ^"},   {"", "^"}, {"   ", "^"}, {"Flying ^", "Flying ^"}, {"^", "^"},
        {"Pay 2^", "Pay 2^ ^"}, // a caret inside a word is no marker
        {"Flying\t^", "Flying\t^"},
    };
    for (const auto& [text, marked] : cases)
        EXPECT_EQ(WithFlavorMarker(text), marked) << text;
    // Only a card with a flavour text gets the marker.
    const TSpoiler spoiler = ParseSpoiler(lines(threeCards), TSpoilerKeys{}, "TM");
    EXPECT_EQ(spoiler.Cards[0].Text, "Trample ^");
    // Brackish Tide has no flavour, so its text still ends with its own full stop. Mirefire Sage
    // has neither text nor flavour and stays empty.
    EXPECT_EQ(spoiler.Cards[1].Text.back(), '.');
    EXPECT_EQ(spoiler.Cards[2].Text, "");
}

// Changes are judged against the base's programs, with names compared regardless of case. A new
// name with a program is added. A different or empty program for a present name is changed. An
// empty program for a new name is nothing. A name listed twice is reported once, and a new name
// later changed in the same spoiler counts only as added.
TEST(Spoiler, ProgramChangesAgainstTheBase) {
    struct Case {
        const char* What;
        std::vector<std::string> Base;
        std::vector<std::pair<std::string, std::string>> Programs;
        std::vector<std::string> Added, Changed;
    };
    const std::vector<Case> cases{
        {"new", {"Ash Imp=A"}, {{"Kite", "K"}}, {"Kite"}, {}},
        {"same program", {"Ash Imp=A"}, {{"ash imp", "A"}}, {}, {}},
        {"other program", {"Ash Imp=A"}, {{"Ash Imp", "B"}}, {}, {"Ash Imp"}},
        {"removed", {"Ash Imp=A"}, {{"Ash Imp", ""}}, {}, {"Ash Imp"}},
        {"empty for a new card", {}, {{"Kite", ""}}, {}, {}},
        {"named twice", {"Ash Imp=A"}, {{"Ash Imp", "B"}, {"ASH IMP", "C"}}, {}, {"Ash Imp"}},
        {"new, then changed", {}, {{"Kite", "K"}, {"Kite", "L"}}, {"Kite"}, {}},
    };
    // SCOPED_TRACE prints the case's name with any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TSpoiler spoiler;
        spoiler.HasProgramSection = true;
        spoiler.Programs = c.Programs;
        const TProgramChanges changes = SpoilerProgramChanges(c.Base, spoiler);
        EXPECT_EQ(changes.Added, c.Added);
        EXPECT_EQ(changes.Changed, c.Changed);
    }
}

// Blank names and keys, and a missing spoiler without OnlyCatalogue, give NotAllFields. Keys are
// compared regardless of case, even when only the catalogue is added. Four characters give
// KeyTooLong, and "=" gives BadKeyCharacter. Every case leaves everything unchanged.
TEST_F(DataFolder, RefusedRequestsChangeNothing) {
    const struct {
        const char* name;
        const char* key;
        bool hasSpoiler;
        bool onlyCatalogue;
        std::string_view message;
    } cases[] = {
        {"", "TM", true, false, maint::NotAllFields},
        {"Thornmere", "  ", true, false, maint::NotAllFields},
        {"Thornmere", "TM", false, false, maint::NotAllFields},
        {"Ashbrook Again", "ab", true, false, maint::EditionExists},
        {"Ashbrook Again", "Ab", false, true, maint::EditionExists},
        {"Thornmere", "THRN", true, false, maint::KeyTooLong},
        {"Thornmere", "T=M", true, false, maint::BadKeyCharacter},
    };
    for (const auto& c : cases) {
        TAddEditionRequest request = thornmere();
        request.Name = c.name;
        request.Key = c.key;
        request.OnlyCatalogue = c.onlyCatalogue;
        if (!c.hasSpoiler)
            request.SpoilerPath.clear();
        const TMaintResult result = AddEdition(db, request);
        EXPECT_FALSE(result.Ok) << c.name << "/" << c.key;
        EXPECT_EQ(result.Error, c.message) << c.name << "/" << c.key;
        expectNothingChanged();
    }
}

// The error names the spoiler that could not be read. Afterwards the same key can still be added,
// so the failed attempt kept no part of itself.
TEST_F(DataFolder, AnUnreadableSpoilerLeavesTheCatalogueAlone) {
    TAddEditionRequest request = thornmere();
    request.SpoilerPath = dir.File("missing.txt");
    const TMaintResult result = AddEdition(db, request);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("missing.txt"), std::string::npos);
    expectNothingChanged();
    // The key is still free afterwards.
    EXPECT_TRUE(AddEdition(db, thornmere()).Ok);
}

// The catalogue gains the edition, listed first. The card and program files keep their bytes, and
// memory still matches all three files.
TEST_F(DataFolder, CatalogueOnlyIgnoresTheSpoiler) {
    TAddEditionRequest request = thornmere();
    request.OnlyCatalogue = true;
    const TMaintResult result = AddEdition(db, request);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 0);
    EXPECT_EQ(EditionListLines(db.Settings).front(), "TM - Thornmere");
    EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards);
    EXPECT_EQ(ReadBytes(dir.File("programm.dat")), programs);
    expectMemoryMatchesDisk();
}

// A spoiler with no title lines is not an error: it adds no card, and the card list keeps its
// seven lines.
TEST_F(DataFolder, ASpoilerWithoutTitlesAddsNoCard) {
    WriteBytes(dir.File("thornmere.txt"), "Thornmere\r\nRarity: Rare\r\n");
    const TMaintResult result = AddEdition(db, thornmere());
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.Count, 0);
    EXPECT_EQ(db.CardLines.size(), 7u);
    expectMemoryMatchesDisk();
}

// The section's "Ash Imp=X" makes the add write programm.dat too. That way the case where that
// file fails is reached.
TEST_F(DataFolder, AFailedSaveOfAnyFileLeavesEveryFileAsItWas) {
    WriteBytes(dir.File("thornmere.txt"),
               std::string(threeCards) + "///PROG CARD CODE\\\\\\\r\nAsh Imp=X\r\n");
    // Whichever of the three files fails, the whole add fails with the writer's message, and both
    // the files and memory are left as before.
    for (const std::string failing : {"cardlist.dat", "Zandor.ini", "programm.dat"}) {
        TPickyWriter writer(failing);
        const TMaintResult result = AddEdition(db, thornmere());
        EXPECT_FALSE(result.Ok) << failing;
        EXPECT_NE(result.Error.find("no space left"), std::string::npos) << failing;
        expectNothingChanged();
    }
    // The journal, then the card list: when that fails, nothing else is tried.
    TPickyWriter writer("cardlist.dat");
    AddEdition(db, thornmere());
    // Written lists exactly the journal and the card list: after the card list fails, no other
    // file is attempted.
    EXPECT_EQ(writer.Written, (std::vector<std::string>{std::string(JournalFile), "cardlist.dat"}));
}

// "AB" matches only the three lines with exactly that key; the "ab" line between them stays. The
// key leaves both ini sections.
TEST_F(DataFolder, DeletionMatchesTheKeyExactly) {
    const TMaintResult result = DeleteEdition(db, "AB");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 3); // three adjacent lines, the "ab" line among them stays
    std::vector<std::string> names;
    for (const std::string_view line : db.CardLines)
        names.push_back(std::string(LineName(line)) + "/" + ParseCardLine(line).Edition.str());
    EXPECT_EQ(names, (std::vector<std::string>{"Ashen Vow/EM", "Cinder Whelp/ab", "Fen Crawler/SV",
                                               "Rookwing Scout/EM"}));
    EXPECT_FALSE(db.Settings.ValueExists(ini::Edition, "AB"));
    EXPECT_FALSE(db.Settings.ValueExists(ini::EditionFilters, "AB"));
    EXPECT_EQ(EditionListLines(db.Settings),
              (std::vector<std::string>{"EM - Emberhold", "SV - Saltveil"}));
    expectMemoryMatchesDisk();
}

// "sv" is taken as the catalogue's "SV", and the one SV card goes with it. FindCard then gives the
// XNOCARD name for Fen Crawler.
TEST_F(DataFolder, DeletionWithoutCardsAndWithATypedKey) {
    // A key typed in other letters is the catalogue's key.
    TMaintResult result = DeleteEdition(db, "sv");
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 1);
    EXPECT_EQ(FindCard(db, "Fen Crawler", "").Name, "XNOCARD");

    // An edition with no cards deletes with a count of 0. The section headers stay in Zandor.ini,
    // and cardlist.dat keeps its bytes.
    WriteBytes(dir.File("Zandor.ini"),
               JoinLines({"[Edition]", "NX=Nexmoor", "[Edition Filters]", "NX=1"}));
    reload();
    result = DeleteEdition(db, "NX");
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.Count, 0);
    EXPECT_EQ(ReadBytes(dir.File("Zandor.ini")), "[Edition]\r\n[Edition Filters]\r\n");
    EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards);

    // A key the catalogue does not have gives EditionNotFound followed by the key.
    result = DeleteEdition(db, "QQ");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, std::string(maint::EditionNotFound) + "QQ");
}

// When either file fails, the deletion fails and leaves the files and memory as before. Dune
// Lurker is still found under AB.
TEST_F(DataFolder, AFailedDeletionChangesNothing) {
    for (const std::string failing : {"cardlist.dat", "Zandor.ini"}) {
        TPickyWriter writer(failing);
        const TMaintResult result = DeleteEdition(db, "AB");
        EXPECT_FALSE(result.Ok) << failing;
        expectNothingChanged();
        EXPECT_EQ(FindCard(db, "Dune Lurker", "AB").Name, "Dune Lurker");
    }
}

// The key comes from the start of the line, with leading blanks dropped. A line with no separator
// is its own key.
TEST(EditionList, KeysOfListLines) {
    EXPECT_EQ(EditionKeyOfListLine("TM - Thornmere"), "TM");
    EXPECT_EQ(EditionKeyOfListLine(" X -Y - Z"), "X");
    EXPECT_EQ(EditionKeyOfListLine("NOKEY"), "NOKEY");
}

namespace {

// The changes another program's data file may meet: each one with what shows it was made.
struct TChangeCase {
    // A label for the case, printed with its failures.
    const char* what;
    std::function<bool(TCardDatabase&, bool& changedOnDisk)> run; // true when it was done
    // Checks the card list's text for the mark the operation leaves.
    std::function<bool(const std::string& cardList)> madeIt;
};

// The four operations that write cardlist.dat. The fixture is taken by reference so the add can
// build its request from it. The price list gives "3.25", and the file is expected to hold "3,25".
std::vector<TChangeCase> changeCases(DataFolder& f) {
    return {
        {"edition add",
         [&f](TCardDatabase& db, bool& changed) {
             const TMaintResult r = AddEdition(db, f.thornmere());
             changed = r.ChangedOnDisk;
             return r.Ok;
         },
         [](const std::string& cards) {
             // The added card's name followed by a tab and its edition.
             return cards.find("Quillback Warden\tTM") != std::string::npos;
         }},
        {"edition delete",
         [](TCardDatabase& db, bool& changed) {
             const TMaintResult r = DeleteEdition(db, "SV");
             changed = r.ChangedOnDisk;
             return r.Ok;
         },
         [](const std::string& cards) { return cards.find("\tSV\t") == std::string::npos; }},
        {"card edit",
         [](TCardDatabase& db, bool& changed) {
             TZandorCard card = FindCard(db, "Rookwing Scout", "EM");
             card.Value = "4,75";
             const TMaintResult r = SaveEditedCard(db, "Rookwing Scout", "EM", card);
             changed = r.ChangedOnDisk;
             return r.Ok;
         },
         [](const std::string& cards) { return cards.find("4,75") != std::string::npos; }},
        {"price update",
         [](TCardDatabase& db, bool& changed) {
             const TPriceRun r =
                 ApplyPrices(db, {PriceEntryLine("Ashen Vow", "3.25")}, TDate{2026, 12, 14});
             changed = r.ChangedOnDisk;
             return r.Ok;
         },
         [](const std::string& cards) { return cards.find("3,25") != std::string::npos; }},
    };
}

} // namespace

// Every operation is run under both settings, against a card list that another program changed
// after the load.
TEST_F(DataFolder, AFileChangedOnDiskAfterLoadIsNeverOverwrittenBlindly) {
    const std::string otherLine = cardLine("Ember Moth", "EM");
    for (const TOnDiskChange mode : {TOnDiskChange::Reload, TOnDiskChange::Refuse}) {
        for (const TChangeCase& c : changeCases(*this)) {
            // Calling SetUp again rewrites every file and reloads, so each case starts from the
            // same folder.
            SetUp();
            db.OnDiskChange = mode;
            // Another program adds a card while this one holds the base in memory.
            std::vector<std::string> others = lines(cards);
            others.push_back(otherLine);
            SortCardLines(others);
            // The pause separates the outside write in time from the load that came before it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            WriteBytes(dir.File("cardlist.dat"), JoinLines(others));
            const std::string theirs = ReadBytes(dir.File("cardlist.dat"));
            bool changed = false;
            const bool done = c.run(db, changed);
            // With Reload the operation succeeds and reports no change on disk. With Refuse it
            // fails, reports the change, leaves the other program's bytes alone, and succeeds once
            // ReloadChangedDataFiles has run.
            if (mode == TOnDiskChange::Reload) {
                // A command works on the file as it is now: both changes are there.
                EXPECT_TRUE(done) << c.what;
                EXPECT_FALSE(changed) << c.what;
            } else {
                // The desktop program refuses and leaves the other's file as it is...
                EXPECT_FALSE(done) << c.what;
                EXPECT_TRUE(changed) << c.what;
                EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), theirs) << c.what;
                // ...until the user has it read again: then the change is made on it.
                ReloadChangedDataFiles(db);
                EXPECT_TRUE(c.run(db, changed)) << c.what;
            }
            // In both settings the end result holds the other program's card and this operation's
            // mark, and memory equals the file.
            const std::string now = ReadBytes(dir.File("cardlist.dat"));
            EXPECT_NE(now.find(otherLine), std::string::npos) << c.what << ": theirs was lost";
            EXPECT_TRUE(c.madeIt(now)) << c.what << ": ours was lost";
            EXPECT_EQ(JoinLines(db.CardLines), now) << c.what;
        }
    }
}

// A programs file the loader could not read loads as an empty list. Every path that would write
// programm.dat must refuse, and the refusal must name the file and the line limit.
TEST_F(DataFolder, AProgramsFileThatCouldNotBeReadIsNeverWritten) {
    // Over the loader's line limit: read as empty, it must never be saved as empty.
    const std::string unreadable(DataTextLimits.MaxLines + 1, '\n');
    WriteBytes(dir.File("programm.dat"), unreadable);
    WriteBytes(dir.File("thornmere.txt"),
               std::string(threeCards) + "///PROG CARD CODE\\\\\\\r\nAsh Imp=X\r\n");
    reload();
    ASSERT_TRUE(db.ProgramLines.empty());
    struct TCase {
        const char* what;
        std::function<TWriteResult()> write;
    };
    const TCase cases[] = {
        {"an edition whose spoiler has programs",
         [&] {
             const TMaintResult r = AddEdition(db, thornmere());
             return TWriteResult{r.Ok, r.Error};
         }},
        {"a card edit that sets a program",
         [&] {
             // Ashen Vow has no program, so setting one would have to write programm.dat.
             TZandorCard card = FindCard(db, "Ashen Vow", "EM");
             card.Program = "KEYWORLD[_WB_]";
             const TMaintResult r = SaveEditedCard(db, "Ashen Vow", "EM", card);
             return TWriteResult{r.Ok, r.Error};
         }},
        {"a save of the file itself",
         [&] { return SaveDataFile(db, ProgramFile, std::vector<std::string>{"A=B"}); }},
    };
    // Each refusal leaves programm.dat with its unreadable bytes, and the card list unchanged too.
    for (const TCase& c : cases) {
        const TWriteResult r = c.write();
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_NE(r.Error.find("programm.dat"), std::string::npos) << c.what << ": " << r.Error;
        EXPECT_NE(r.Error.find("more than 2000000 lines"), std::string::npos) << r.Error;
        EXPECT_EQ(ReadBytes(dir.File("programm.dat")), unreadable) << c.what;
        EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards) << c.what;
    }
    // An edit that leaves the programs alone is still made.
    TZandorCard card = FindCard(db, "Ashen Vow", "EM");
    card.Value = "1,50";
    EXPECT_TRUE(SaveEditedCard(db, "Ashen Vow", "EM", card).Ok);
    EXPECT_EQ(ReadBytes(dir.File("programm.dat")), unreadable);
}

// Each case puts one character or sequence in the key or the name. The refusal carries
// BadEditionText and names what it found, either the quoted characters or their position, and
// nothing changes.
TEST_F(DataFolder, KeysAndNamesThatWouldBreakTheCatalogueAreRefused) {
    struct TCase {
        std::string key, name;
        const char* named; // the part the message names
    };
    const TCase cases[] = {
        {"[T", "Thornmere", "\"[\""},
        {"T]", "Thornmere", "\"]\""},
        {";T", "Thornmere", "\";\" в начале"},
        {"T/M", "Thornmere", "\"/\""},
        {"T\\", "Thornmere", "\"\\\""},
        {"..", "Thornmere", "\"..\""},
        {"T\nM", "Thornmere", "перевод строки"},
        {"TM", "[Thornmere]", "\"[\""},
        {"TM", "Thorn=mere", "\"=\""},
        {"TM", "; Thornmere", "\";\" в начале"},
        {"TM", "../../etc", "\"/\""},
        {"TM", "Thorn\r\nmere", "перевод строки"},
    };
    for (const TCase& c : cases) {
        TAddEditionRequest request = thornmere();
        request.Key = c.key;
        request.Name = c.name;
        const TMaintResult r = AddEdition(db, request);
        EXPECT_FALSE(r.Ok) << c.key << " " << c.name;
        EXPECT_NE(r.Error.find(maint::BadEditionText), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(c.named), std::string::npos) << r.Error;
        expectNothingChanged();
    }
}

TEST_F(DataFolder, Utf16InputsAreRefusedAndChangeNothing) {
    // Builds UTF-16 from single-byte text by putting a zero byte before each character
    // (big-endian) or after it (little-endian). FE FF or FF FE in front is the standard byte-order
    // mark for each.
    const auto utf16 = [](const std::string& text, bool bom, bool bigEndian) {
        std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text) {
            if (bigEndian)
                out += '\0';
            out += c;
            if (!bigEndian)
                out += '\0';
        }
        return out;
    };
    struct TCase {
        const char* what;
        bool bom, bigEndian;
    };
    const TCase cases[] = {
        {"little-endian with a byte-order mark", true, false},
        {"big-endian with a byte-order mark", true, true},
        {"little-endian without a mark", false, false},
    };
    // For each form of the input, the spoiler, price list, rulings and deck readers all refuse
    // with a message naming UTF-16.
    for (const TCase& c : cases) {
        WriteBytes(dir.File("thornmere.txt"), utf16(threeCards, c.bom, c.bigEndian));
        const TMaintResult added = AddEdition(db, thornmere());
        EXPECT_FALSE(added.Ok) << c.what;
        EXPECT_NE(added.Error.find("UTF-16"), std::string::npos) << added.Error;
        const std::string priceList =
            utf16(JoinLines({PriceHeader[0], PriceHeader[1], PriceEntryLine("Ashen Vow", "2.00")}),
                  c.bom, c.bigEndian);
        // The price list goes in as lines already split, so the refusal must come from their
        // contents.
        const TPriceRun run = ApplyPrices(db, lines(priceList), TDate{2026, 12, 14});
        EXPECT_FALSE(run.Ok) << c.what;
        EXPECT_NE(run.Error.find("UTF-16"), std::string::npos) << run.Error;
        const std::vector<std::string> rulings = lines(
            utf16("Card Rulings Summary (CHANGES ONLY)\r\nsince the 1st\r\n", c.bom, c.bigEndian));
        TRulingsCheck check;
        check.AddUpdated = "14.12.26";
        const TRulingsUpdateResult ruled = UpdateRulings(db, rulings, check);
        EXPECT_FALSE(ruled.Done) << c.what;
        EXPECT_NE(ruled.Error.find("UTF-16"), std::string::npos) << ruled.Error;
        WriteBytes(dir.File("deck.dec"), utf16("4 Ashen Vow\r\n", c.bom, c.bigEndian));
        std::string error;
        EXPECT_FALSE(ReadDeckFileLines(dir.File("deck.dec"), error)) << c.what;
        EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
        // The deck file is removed, so every round writes it afresh.
        std::remove(dir.File("deck.dec").c_str());
        expectNothingChanged();
    }
}

// After TM is imported, its catalogue entry is removed from the file while its cards stay. A new
// full import then fails with CardsAlreadyInBase, naming TM and changing nothing. Adding only the
// catalogue is still allowed and adds no cards.
TEST_F(DataFolder, ARetriedImportOfCardsAlreadyInTheBaseIsRefusedNamingTheKey) {
    ASSERT_TRUE(AddEdition(db, thornmere()).Ok);
    const std::size_t count = db.CardLines.size();
    // The catalogue entry is gone (removed by hand, or never written), the cards are there.
    ASSERT_TRUE(db.Settings.DeleteKey(ini::Edition, "TM").Ok);
    reload();
    const TMaintResult again = AddEdition(db, thornmere());
    EXPECT_FALSE(again.Ok);
    EXPECT_NE(again.Error.find(maint::CardsAlreadyInBase), std::string::npos) << again.Error;
    EXPECT_NE(again.Error.find("TM"), std::string::npos) << again.Error;
    EXPECT_EQ(db.CardLines.size(), count);
    expectNothingChanged();
    // The catalogue alone may still be added.
    TAddEditionRequest catalogue = thornmere();
    catalogue.OnlyCatalogue = true;
    EXPECT_TRUE(AddEdition(db, catalogue).Ok);
    EXPECT_EQ(db.CardLines.size(), count);
}

// The one-pass merge of a spoiler's programs must leave exactly what merging them one by
// one leaves: names in other letter cases, repeated names, removals, entries already twice
// in the file, a file out of order.
TEST(Programs, MergingAllAtOnceEqualsMergingOneByOne) {
    // A fixed seed repeats the same 2000 rounds on every run.
    std::mt19937 random(20261214);
    // The names cover letter-case variants, an accented pair, a name holding "=", and names that
    // start with another name.
    const std::vector<std::string> names{"Ash Imp",  "ash imp",  "ASH IMP",   "Brine Oracle",
                                         "\xC6ther", "\xE6ther", "Cindermaw", "Dune=Lurker",
                                         "Ash",      "Ash Imp2"};
    const std::vector<std::string> programs{"", "X", "KEYWORLD[_WB_]", "Y"};
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> file;
        // Zero to five file entries. The trailing "Z" makes each file program differ from every
        // spoiler program, so a spoiler entry for a present name always changes or removes it.
        for (int n = static_cast<int>(random() % 6); n > 0; --n)
            file.push_back(pick(names) + "=" + pick(programs) + "Z");
        // Half the files are sorted first; the rest stay in the order they were made.
        if (random() % 2)
            SortProgramLines(file);
        std::vector<std::pair<std::string, std::string>> spoiler;
        // Zero to seven spoiler entries, repeats allowed.
        for (int n = static_cast<int>(random() % 8); n > 0; --n)
            spoiler.emplace_back(pick(names), pick(programs));
        std::vector<std::string> oneByOne = file;
        for (const auto& [name, program] : spoiler)
            MergeProgram(oneByOne, name, program);
        std::vector<std::string> atOnce = file;
        MergePrograms(atOnce, spoiler);
        // ASSERT stops at the first round that differs and names it.
        ASSERT_EQ(atOnce, oneByOne) << "round " << round;
    }
}
