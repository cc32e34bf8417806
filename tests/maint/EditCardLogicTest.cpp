// The card edit: reading the dialog's values back, rewriting the card's line in place and
// keeping "programm.dat" in step, on a copy of the sample data.
#include "maint/UEditCardLogic.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each test works on its own temporary copy of the sample data. The text of both data files is
// taken before any edit, so every test can compare against the exact lines it started from.
struct CardEdit : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    std::vector<std::string> cardsBefore, programsBefore;

    void SetUp() override {
        CopySampleData(dir.Path());
        LoadCardDatabase(db, dir.Path(), dir.Path());
        cardsBefore = fileLines("cardlist.dat");
        programsBefore = fileLines("programm.dat");
    }
    std::vector<std::string> fileLines(const std::string& name) {
        // A file that cannot be read gives an empty list through value_or. A comparison then fails
        // visibly instead of the test stopping on a missing value.
        return ReadTextLines(dir.File(name)).value_or(std::vector<std::string>{});
    }
    // The lines of the file that differ from before, by position.
    std::vector<std::size_t> changedCardLines() {
        const std::vector<std::string> now = fileLines("cardlist.dat");
        // The size check reports a grown or shrunk file once. The loop then compares only the
        // positions both versions share.
        EXPECT_EQ(now.size(), cardsBefore.size());
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < std::min(now.size(), cardsBefore.size()); ++i)
            if (now[i] != cardsBefore[i])
                changed.push_back(i);
        return changed;
    }
    // Follows the dialog's path: find the card from its base-list line, fill the input from it,
    // let the test change the input, turn it back into a card and save it. XNOCARD is the name
    // returned when the line matches no card.
    TMaintResult edit(const std::string& baseLine,
                      const std::function<void(TCardEditInput&)>& change) {
        const TZandorCard card = CardToEdit(db, baseLine);
        EXPECT_NE(card.Name, "XNOCARD") << baseLine;
        TCardEditInput input = EditInputOf(card);
        change(input);
        // The save is given the card's old name and edition, so it can locate the line even when
        // change renames the card.
        return SaveEditedCard(db, card.Name, card.Edition, EditedCard(input));
    }
};

} // namespace

// EditedCardLine gives the position the edit must rewrite. Everything below checks that only that
// position changes and that it changes only in the value.
TEST_F(CardEdit, APriceOnlyEditRewritesOneLineInPlace) {
    const long long line = EditedCardLine(db, "Crag Wyrm", "SV");
    ASSERT_GE(line, 0);
    const TMaintResult result =
        edit("[SV] - Crag Wyrm", [](TCardEditInput& in) { in.Value = "  7,25 "; });
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(changedCardLines(), std::vector<std::size_t>{static_cast<std::size_t>(line)});
    const std::string stored = fileLines("cardlist.dat")[static_cast<std::size_t>(line)];
    // Thirteen tabs mean the line still has fourteen fields, so trimming the value neither drops
    // nor adds a field.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\t'), 13);
    TZandorCard expected = ParseCardLine(cardsBefore[static_cast<std::size_t>(line)]);
    expected.Value = "7,25";
    EXPECT_EQ(ParseCardLine(stored), expected);
    EXPECT_EQ(fileLines("programm.dat"), programsBefore);
    // The database's lines in memory must equal the file, so a later save starts from what was
    // written.
    EXPECT_EQ(db.CardLines.Lines(), fileLines("cardlist.dat"));
}

// Each memo line is trimmed, blank lines are dropped and the rest are joined by single spaces. A
// tab becomes a space, and an empty memo gives an empty text.
TEST(CardEditValues, MemoLinesAndShortFields) {
    const struct {
        std::vector<std::string> memo;
        const char* text;
    } memos[] = {
        {{"First part", "  second part  "}, "First part second part"},
        {{"", "only the second"}, "only the second"},
        {{"  a ", "", "   ", "b"}, "a b"},
        {{"tab\tinside"}, "tab inside"},
        {{}, ""},
    };
    for (const auto& m : memos)
        EXPECT_EQ(JoinMemoLines(m.memo), m.text);

    TCardEditInput input;
    input.Name = "  Gale Kestrel\t";
    input.Color = " Gold ";
    input.Rarity = "Rare";
    input.Edition = "ABCD";
    input.Program = " KEYWORLD[_FL_] ";
    input.Text = {"Flying", "when it attacks"};
    input.Artist = "   Tam Orrin ";
    // EditedCard trims the fields and cuts the short ones. "Gold" becomes "Gol" and "ABCD" becomes
    // "ABC", both three characters. "Rare" keeps its first letter, "R". The artist is trimmed and
    // given one leading space.
    const TZandorCard card = EditedCard(input);
    EXPECT_EQ(card.Artist, " Tam Orrin");
    // EditInputOf drops that leading space again, so opening the dialog on the saved card shows
    // the artist as typed.
    EXPECT_EQ(EditInputOf(card).Artist, "Tam Orrin");
    EXPECT_EQ(card.Name, "Gale Kestrel");
    EXPECT_EQ(card.Color, "Gol");
    EXPECT_EQ(card.Rarity, "R");
    EXPECT_EQ(card.Edition, "ABC");
    EXPECT_EQ(card.Program, "KEYWORLD[_FL_]");
    EXPECT_EQ(card.Text, "Flying when it attacks");
}

// A blank program removes the card's line from programm.dat. Giving a program to a card that had
// none inserts one entry. The file stays sorted and db.ProgramLines equals it afterwards.
TEST_F(CardEdit, ClearingAndGivingPrograms) {
    ASSERT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), "KEYWORLD[_FL_]");
    ASSERT_TRUE(edit("[SV] - Crag Wyrm", [](TCardEditInput& in) { in.Program = " "; }).Ok);
    std::vector<std::string> expected = programsBefore;
    // The expected file is the one from before, minus exactly Crag Wyrm's entry.
    expected.erase(std::find(expected.begin(), expected.end(), "Crag Wyrm=KEYWORLD[_FL_]"));
    EXPECT_EQ(fileLines("programm.dat"), expected);

    const TZandorCard plain = CardToEdit(db, "[EM] - Ashfall Priest");
    ASSERT_EQ(plain.Program, "");
    ASSERT_TRUE(
        edit("[EM] - Ashfall Priest", [](TCardEditInput& in) { in.Program = "ComesTap"; }).Ok);
    const std::vector<std::string> now = fileLines("programm.dat");
    EXPECT_EQ(now.size(), expected.size() + 1);
    EXPECT_NE(std::find(now.begin(), now.end(), "Ashfall Priest=ComesTap"), now.end());
    EXPECT_TRUE(std::is_sorted(now.begin(), now.end(),
                               [](const auto& a, const auto& b) { return CardLineLess(a, b); }));
    EXPECT_EQ(db.ProgramLines, now);
}

TEST_F(CardEdit, ANameHoldingEqualsCannotKeepAProgram) {
    // "Crag=Wyrm=KEYWORLD[_FL_]" would read back as the program of a card named "Crag".
    const TMaintResult result =
        edit("[SV] - Crag Wyrm", [](TCardEditInput& in) { in.Name = "Crag=Wyrm"; });
    // The refusal names the offending name, and neither file is touched.
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("Crag=Wyrm"), std::string::npos) << result.Error;
    EXPECT_EQ(fileLines("cardlist.dat"), cardsBefore);
    EXPECT_EQ(fileLines("programm.dat"), programsBefore);
    // Without a program the name is only a card's name and is stored.
    EXPECT_TRUE(edit("[SV] - Crag Wyrm", [](TCardEditInput& in) {
                    in.Name = "Crag=Wyrm";
                    in.Program = "";
                }).Ok);
}

TEST_F(CardEdit, ARenameKeepsThePositionAndTheOldProgram) {
    const long long line = EditedCardLine(db, "Crag Wyrm", "SV");
    // The rename rewrites only the card's line and keeps its position. Afterwards both the old and
    // the new name read back the program, and the program list in memory matches the file.
    ASSERT_TRUE(edit("[SV] - Crag Wyrm", [](TCardEditInput& in) { in.Name = "Crag Wyvern"; }).Ok);
    EXPECT_EQ(changedCardLines(), std::vector<std::size_t>{static_cast<std::size_t>(line)});
    EXPECT_EQ(ParseCardLine(db.CardLines[static_cast<std::size_t>(line)]).Name, "Crag Wyvern");
    EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyvern"), "KEYWORLD[_FL_]");
    EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), "KEYWORLD[_FL_]");
    EXPECT_EQ(db.ProgramLines, fileLines("programm.dat"));
}

TEST_F(CardEdit, AStaleHintStillFindsTheCard) {
    db.Settings.WriteInteger(ini::CardIndex, "A", 100000);
    EXPECT_EQ(EditedCardLine(db, "Anchor Chain", "SV"), 1);
    db.Settings.WriteInteger(ini::CardIndex, "A", 1);
    EXPECT_EQ(EditedCardLine(db, "Anchor Chain", "4E"), 0);
    EXPECT_EQ(EditedCardLine(db, "Anchor Chain", "EM"), -1);
    EXPECT_EQ(EditedCardLine(db, "", ""), -1);
}

// Three saves that fail in different ways. Each one is checked together at the end against the
// files and lists from before.
TEST_F(CardEdit, RefusedOrFailedEditsChangeNothing) {
    TZandorCard card = CardToEdit(db, "[SV] - Crag Wyrm");
    card.Value = "9,99";
    // The card exists under SV, so asking for it under EM gives CardNotFound followed by the name.
    TMaintResult result = SaveEditedCard(db, "Crag Wyrm", "EM", card);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, std::string(maint::CardNotFound) + "Crag Wyrm");

    card.Name = " ";
    // A name that trims to nothing gives NotAllFields.
    result = SaveEditedCard(db, "Crag Wyrm", "SV", EditedCard(EditInputOf(card)));
    EXPECT_EQ(result.Error, maint::NotAllFields);

    {
        // The braces limit the failing writer to this one save. The checks after them run without
        // it.
        TFailingWriter failing;
        card.Name = "Crag Wyrm";
        card.Program = "";
        result = SaveEditedCard(db, "Crag Wyrm", "SV", card);
        EXPECT_FALSE(result.Ok);
        // One attempt shows the save stops at the first failed write instead of trying the other
        // files.
        EXPECT_EQ(failing.Attempts, 1);
    }
    EXPECT_EQ(fileLines("cardlist.dat"), cardsBefore);
    EXPECT_EQ(fileLines("programm.dat"), programsBefore);
    // The lists in memory equal the files from before as well, so the failed saves changed nothing
    // in memory either.
    EXPECT_EQ(db.CardLines.Lines(), cardsBefore);
    EXPECT_EQ(db.ProgramLines, programsBefore);
}
