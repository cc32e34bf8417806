/*
 * Tests the rulings summary update. RulingsSummaryDate reads the header date. CheckRulingsChanges
 * compares a changes-only file with the installed date and sets a green, yellow or no indicator.
 * UpdatedRuleLines merges the changed card blocks into the installed lines and renews the header,
 * and UpdateRulings writes the result after a dated backup. The shared layout is a title, a
 * summary line ending in "Updated" and a date, a since line, a separator, then card blocks headed
 * "Name:" and parted by blank lines, with "+" marking changed entries. File tests use a temporary
 * folder and TFailOneFile to check that refused or failed updates leave memory and disk as they
 * were.
 */
#include "deck/UCardInfo.h"
#include "maint/URulingsUpdate.h"
#include "tests/maint/MaintTestKit.h"

#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// The separator is taken from RulingsSeparator, so these lines are laid out the way the reader
// expects.
const std::string separator(RulingsSeparator);

// The installed summary is dated 02/05/17 with since 02/04/12. Crag Wyrm has a ruling that goes on
// over an indented line, and Undertow Denial, the last block, has no Info line. Its "+" marks
// belong to the release being replaced.
const std::vector<std::string> installed{
    "ZANDOR TRADING CARD GAME",
    "Card Rulings Summary                                          Updated 02/05/17",
    "A '+' is used to mark changes since the 02/04/12 release.",
    "",
    separator,
    "",
    "Ashen Crossing:",
    "  Info: Emberhold uncommon.",
    "+ * Charge counters are not +1/+1 counters.",
    "",
    "Crag Wyrm:",
    "  Info: Saltveil rare.",
    "  Text(errata) Flying. R: Crag Wyrm gets +1/+0 until end of turn.",
    "+ * The limit counts every activation in the turn, including",
    "     those that were cancelled (see Rule 212.3b.)",
    "",
    "Mend/Rend (Mend):",
    "  Info: Saltveil uncommon.",
    "  * Each half is a card of its own in the graveyard.",
    "",
    "Undertow Denial:",
    "+ * The caster decides whether to pay while it resolves.",
};

// The changes file is dated 02/06/14, and its since date is the argument, so each test picks
// whether it follows the installed summary. It changes Crag Wyrm and adds three cards, one sorting
// before every installed card and one after them all.
std::vector<std::string> changes(const std::string& since) {
    return {
        "ZANDOR TRADING CARD GAME",
        "Card Rulings Summary (CHANGES ONLY)                           Updated 02/06/14",
        "A '+' is used to mark changes since the " + since + " release.",
        "",
        separator,
        "",
        "Crag Wyrm:",
        "  Info: Saltveil rare, reprinted in Fourth Codex.",
        "+ * The limit counts only activations that you played yourself this",
        "     turn (see Rule 212.3b.)",
        "",
        "Stormbrew Elemental:",
        "+ Info: Fourth Codex rare.",
        "+ Text(clarified) Flying, first strike.",
        "",
        "Aaron's Lantern:",
        "+ Info: Emberhold rare.",
        "",
        "Zephyr Tollkeeper:",
        "+ Info: Saltveil common.",
    };
}

} // namespace

TEST(Rulings, Dates) {
    // The date is the word after "Updated" on the summary line. Without that line or that date the
    // result is empty.
    EXPECT_EQ(RulingsSummaryDate(installed), "02/05/17");
    EXPECT_EQ(RulingsSummaryDate({"no header", "Crag Wyrm:"}), "");
    EXPECT_EQ(RulingsSummaryDate({"Card Rulings Summary without a date"}), "");

    struct Case {
        const char* What;
        std::vector<std::string> Lines;
        std::string AddUpdated;
        TRulingsIndicator Indicator;
        std::string Since;
    };
    // A since date equal to the installed one gives Green, and another gives Yellow. Only its
    // first eight characters count. Without a since line there is no indicator and no AddUpdated.
    // A full summary gives no AddUpdated but still reads its since date, here Yellow. An empty
    // file gives nothing.
    const std::vector<Case> cases{
        {"follows the installed summary", changes("02/05/17"), "02/06/14", TRulingsIndicator::Green,
         "02/05/17"},
        {"skips a release", changes("02/04/12"), "02/06/14", TRulingsIndicator::Yellow, "02/04/12"},
        {"only the first eight characters count", changes("02/05/17x"), "02/06/14",
         TRulingsIndicator::Green, "02/05/17"},
        {"without the since line",
         {changes("x")[1], separator, "Crag Wyrm:"},
         "",
         TRulingsIndicator::None,
         ""},
        {"a full summary, not a changes-only one",
         {installed[1], installed[2]},
         "",
         TRulingsIndicator::Yellow,
         "02/04/12"},
        {"empty", {}, "", TRulingsIndicator::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The installed date passed in always comes back as LastUpdated, and no case counts as
        // already applied.
        const TRulingsCheck check = CheckRulingsChanges(c.Lines, "02/05/17");
        EXPECT_EQ(check.LastUpdated, "02/05/17");
        EXPECT_EQ(check.AddUpdated, c.AddUpdated);
        EXPECT_EQ(check.Indicator, c.Indicator);
        EXPECT_EQ(check.Since, c.Since);
        EXPECT_FALSE(RulingsAlreadyApplied(check));
    }
}

TEST(Rulings, HeaderMarksAndChangedBlocks) {
    const std::vector<std::string> change = changes("02/05/17");
    const TRulingsCheck check = CheckRulingsChanges(change, RulingsSummaryDate(installed));
    const std::vector<std::string> updated = UpdatedRuleLines(installed, change, check);

    EXPECT_EQ(updated[0], "ZANDOR TRADING CARD GAME");
    // The header is padded to 70 characters before the 8-character date. "Card Rulings Summary" is
    // 20 characters, 42 spaces make 62, and "Updated " brings it to 70.
    EXPECT_EQ(updated[1].size(), 70u + 8u);
    EXPECT_EQ(updated[1], "Card Rulings Summary" + std::string(42, ' ') + "Updated 02/06/14");
    // The since line now names the date of the summary that was replaced.
    EXPECT_EQ(updated[2], "A '+' is used to mark changes since the 02/05/17 release.");
    EXPECT_EQ(RulingsSummaryDate(updated), "02/06/14");

    // The result keeps the grammar: every card once, in alphabetical order.
    std::vector<std::string> names;
    for (const TRulingBlock& block : RulingBlocks(updated))
        names.push_back(block.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Aaron's Lantern", "Ashen Crossing", "Crag Wyrm",
                                               "Mend/Rend (Mend)", "Stormbrew Elemental",
                                               "Undertow Denial", "Zephyr Tollkeeper"}));
    // Changed and new cards carry the new entries with their marks ...
    for (const char* name :
         {"Crag Wyrm", "Stormbrew Elemental", "Aaron's Lantern", "Zephyr Tollkeeper"}) {
        SCOPED_TRACE(name);
        // Changed and new cards hold exactly the entries of the change file, "+" marks included.
        EXPECT_EQ(CollectRulingEntries(updated, name), CollectRulingEntries(change, name));
        EXPECT_FALSE(CollectRulingEntries(updated, name).empty());
    }
    // ... the others lose their old marks and keep their rulings.
    EXPECT_EQ(CollectRulingEntries(updated, "Ashen Crossing"),
              (std::vector<std::string>{"Info: Emberhold uncommon.",
                                        "* Charge counters are not +1/+1 counters."}));
    EXPECT_EQ(CollectRulingEntries(updated, "Undertow Denial"),
              (std::vector<std::string>{"* The caster decides whether to pay while it resolves."}));
    // No body line of a block that is absent from the change file may start with "+".
    for (const TRulingBlock& block : RulingBlocks(updated)) {
        const bool fromChanges = CollectRulingEntries(change, block.Name).size() > 0;
        for (std::size_t i = block.First + 1; i < block.End; ++i) {
            if (!fromChanges) {
                EXPECT_NE(updated[i][0], '+') << updated[i];
            }
        }
        // Blocks are apart: the line after each block is empty or the end of the file.
        if (block.End < updated.size()) {
            EXPECT_EQ(updated[block.End], "") << block.Name;
        }
    }
    // Zephyr Tollkeeper sorts last, so its line ends the file with no blank line after it.
    EXPECT_EQ(updated.back(), "+ Info: Saltveil common.");
}

TEST(Rulings, OnlyTheHeaderIsRenewed) {
    // A ruling that quotes the header's words keeps its text.
    std::vector<std::string> lines = installed;
    // The two lines go into Ashen Crossing's block after its Info line, and they repeat header
    // phrases. The result joins the indented second line onto the ruling and leaves the ruling's
    // text unchanged.
    lines.insert(lines.begin() + 8,
                 "  * The Card Rulings Summary is used to mark changes since the");
    lines.insert(lines.begin() + 9, "     last release of this card (see Rule 100.1.)");
    const std::vector<std::string> change = changes("02/05/17");
    const std::vector<std::string> updated =
        UpdatedRuleLines(lines, change, CheckRulingsChanges(change, "02/05/17"));
    EXPECT_EQ(CollectRulingEntries(updated, "Ashen Crossing"),
              (std::vector<std::string>{"Info: Emberhold uncommon.",
                                        "* The Card Rulings Summary is used to mark changes since "
                                        "the last release of this card (see Rule 100.1.)",
                                        "* Charge counters are not +1/+1 counters."}));
    EXPECT_EQ(RulingsSummaryDate(updated), "02/06/14");
}

TEST(Rulings, NewCardsWhoseNamesDifferOnlyInCaseAreBothKept) {
    TRulingsCheck check;
    check.AddUpdated = "03/01/01";
    // The since line has no date, and the check is built by hand with only AddUpdated set. "ember
    // rite" and "Ember Rite" are both new, and Bb is an installed card.
    const std::vector<std::string> change{"A '+' is used to mark changes since the  release.",
                                          "ember rite:",
                                          "+ small",
                                          "",
                                          "Ember Rite:",
                                          "+ capital",
                                          "",
                                          "Bb:",
                                          "+ again"};
    // Both case forms stay as separate blocks. Bb's "one" is replaced by "+ again", giving three
    // blocks in all.
    const std::vector<std::string> updated = UpdatedRuleLines({"Bb:", "  one"}, change, check);
    EXPECT_EQ(CollectRulingEntries(updated, "ember rite"), (std::vector<std::string>{"+ small"}));
    EXPECT_EQ(CollectRulingEntries(updated, "Ember Rite"), (std::vector<std::string>{"+ capital"}));
    EXPECT_EQ(CollectRulingEntries(updated, "Bb"), (std::vector<std::string>{"+ again"}));
    EXPECT_EQ(RulingBlocks(updated).size(), 3u);
}

TEST(Rulings, ASummaryWithoutHeader) {
    // A summary of blocks only is all body, even where a ruling quotes the header's words;
    // changes still find their places.
    const std::vector<std::string> bare{"Bb:",
                                        "  one",
                                        "",
                                        "Dd:",
                                        "+ two",
                                        "  * See the Card Rulings Summary Updated 01/01/01.",
                                        "  * It is used to mark changes since the first release."};
    TRulingsCheck check;
    check.AddUpdated = "03/01/01";
    // The bare summary has no header, so the check is built by hand with no installed date.
    check.LastUpdated = "";
    const std::vector<std::string> change{"Card Rulings Summary (CHANGES ONLY) Updated 03/01/01",
                                          "A '+' is used to mark changes since the  release.",
                                          "Aa:",
                                          "+ new",
                                          "",
                                          "Cc:",
                                          "+ new too"};
    // Aa and Cc fall into alphabetical order around Bb and Dd, with blank lines between blocks.
    // The unchanged Dd loses its "+" mark and keeps an indent in its place, so "+ two" becomes "
    // two".
    EXPECT_EQ(UpdatedRuleLines(bare, change, check),
              (std::vector<std::string>{
                  "Aa:", "+ new", "", "Bb:", "  one", "", "Cc:", "+ new too", "", "Dd:", "  two",
                  "  * See the Card Rulings Summary Updated 01/01/01.",
                  "  * It is used to mark changes since the first release."}));
    // A changed block that quotes them keeps every block of the result in place.
    const std::vector<std::string> quoting{"A '+' is used to mark changes since the  release.",
                                           "Bb:",
                                           "+ the Card Rulings Summary is used to mark "
                                           "changes since the first release"};
    // The change is only a since line and a Bb block whose ruling quotes header words. The result
    // still has just Bb and Dd, and Bb holds the quoted line.
    const std::vector<std::string> updated = UpdatedRuleLines(bare, quoting, check);
    EXPECT_EQ(RulingBlocks(updated).size(), 2u);
    EXPECT_EQ(CollectRulingEntries(updated, "Bb"), (std::vector<std::string>{quoting[2]}));
}

namespace {

struct RulingsFiles : ::testing::Test {
    TTempDir dir;
    TCardDatabase db;
    // Writes a one-card list and the installed summary as rulecards.dat, then loads both. The
    // assertion shows the summary reads back line for line.
    void SetUp() override {
        WriteTextLines(dir.File("cardlist.dat"), {CardLine("Crag Wyrm", "SV")});
        WriteTextLines(dir.File("rulecards.dat"), installed);
        LoadCardDatabase(db, dir.Path(), dir.Path());
        ASSERT_EQ(db.RuleLines, installed);
    }
};

} // namespace

TEST_F(RulingsFiles, TheBackupHoldsTheOldLines) {
    const std::vector<std::string> change = changes("02/05/17");
    const TRulingsUpdateResult result =
        UpdateRulings(db, change, CheckRulingsChanges(change, "02/05/17"));
    ASSERT_TRUE(result.Done) << result.Error;
    // The backup is named from the installed date with slashes turned into dashes. It holds the
    // old lines, while rulecards.dat holds the merged ones.
    EXPECT_EQ(result.Backup, "rulecards-02-05-17.bak");
    EXPECT_EQ(*ReadTextLines(dir.File("rulecards-02-05-17.bak")), installed);
    EXPECT_EQ(*ReadTextLines(dir.File("rulecards.dat")), db.RuleLines);
    EXPECT_EQ(RulingsSummaryDate(db.RuleLines), "02/06/14");
}

TEST_F(RulingsFiles, EveryUpdateKeepsItsOwnBackup) {
    // Two releases taken over one after the other: both summaries before them are kept.
    const std::vector<std::string> first = changes("02/05/17");
    ASSERT_TRUE(UpdateRulings(db, first, CheckRulingsChanges(first, "02/05/17")).Done);
    const std::vector<std::string> afterFirst = db.RuleLines;
    // The second file's since date is the first update's date, 02/06/14, so it follows the new
    // summary and is Green. Its header is changed to date it 02/07/20.
    std::vector<std::string> second = changes("02/06/14");
    second[1] = "Card Rulings Summary (CHANGES ONLY)                           Updated 02/07/20";
    const TRulingsCheck check = CheckRulingsChanges(second, RulingsSummaryDate(db.RuleLines));
    EXPECT_EQ(check.Indicator, TRulingsIndicator::Green);
    const TRulingsUpdateResult result = UpdateRulings(db, second, check);
    ASSERT_TRUE(result.Done) << result.Error;
    EXPECT_EQ(result.Backup, "rulecards-02-06-14.bak");
    EXPECT_EQ(*ReadTextLines(dir.File("rulecards-02-05-17.bak")), installed);
    EXPECT_EQ(*ReadTextLines(dir.File("rulecards-02-06-14.bak")), afterFirst);
    EXPECT_EQ(RulingsSummaryDate(db.RuleLines), "02/07/20");
}

TEST_F(RulingsFiles, ChangesAlreadyAppliedAreRefused) {
    const std::vector<std::string> change = changes("02/05/17");
    ASSERT_TRUE(UpdateRulings(db, change, CheckRulingsChanges(change, "02/05/17")).Done);
    const std::vector<std::string> updated = db.RuleLines;
    const std::string bytes = ReadBytes(dir.File("rulecards.dat"));
    // The same file again: its date is now the installed summary's.
    const TRulingsCheck again = CheckRulingsChanges(change, RulingsSummaryDate(db.RuleLines));
    EXPECT_TRUE(RulingsAlreadyApplied(again));
    const TRulingsUpdateResult result = UpdateRulings(db, change, again);
    EXPECT_FALSE(result.Done);
    EXPECT_NE(result.Error.find("already applied"), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find("later release"), std::string::npos) << result.Error;
    EXPECT_EQ(db.RuleLines, updated);
    EXPECT_EQ(ReadBytes(dir.File("rulecards.dat")), bytes);
    EXPECT_FALSE(FileExists(dir.File("rulecards-02-06-14.bak")));
}

TEST(Rulings, BackupNames) {
    TTempDir dir;
    const std::string folder = dir.Path() + "/";
    // Backups for 03-01-01 and 03-01-01-2 already exist, so the next backup for that date must be
    // numbered 3.
    WriteTextLines(folder + "rulecards-03-01-01.bak", {"kept"});
    WriteTextLines(folder + "rulecards-03-01-01-2.bak", {"kept too"});
    struct Case {
        std::string Date;
        std::string Name;
    };
    // An empty date gives no suffix, "Mar 3, 2002" becomes "Mar-3-2002", and "../../etc" keeps
    // only "etc".
    const std::vector<Case> cases{
        {"02/05/17", "rulecards-02-05-17.bak"},
        {"", "rulecards.bak"},
        {"Mar 3, 2002", "rulecards-Mar-3-2002.bak"},
        {"../../etc", "rulecards-etc.bak"},       // no folder reached through the date
        {"03/01/01", "rulecards-03-01-01-3.bak"}, // taken names are never reused
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulingsBackupName(folder, c.Date), c.Name) << c.Date;
}

TEST_F(RulingsFiles, AnUpdateWithoutDateOrLinesDoesNothing) {
    // A file without a since line, and a dated check with no lines at all, are both refused.
    // Neither the summary nor any backup name is written.
    const std::vector<std::string> noSince{changes("x")[1], separator, "Crag Wyrm:", "+ new"};
    EXPECT_FALSE(UpdateRulings(db, noSince, CheckRulingsChanges(noSince, "02/05/17")).Done);
    TRulingsCheck dated;
    dated.AddUpdated = "02/06/14";
    EXPECT_FALSE(UpdateRulings(db, {}, dated).Done);
    EXPECT_EQ(db.RuleLines, installed);
    EXPECT_FALSE(FileExists(dir.File("rulecards.bak")));
    EXPECT_FALSE(FileExists(dir.File("rulecards-02-05-17.bak")));
}

TEST_F(RulingsFiles, AFailedWriteChangesNothing) {
    const std::vector<std::string> change = changes("02/05/17");
    const TRulingsCheck check = CheckRulingsChanges(change, "02/05/17");
    const std::string before = ReadBytes(dir.File("rulecards.dat"));
    {
        // The backup write fails on its one attempt, so the update stops before rulecards.dat is
        // touched.
        TFailOneFile fail("rulecards-02-05-17.bak");
        const TRulingsUpdateResult result = UpdateRulings(db, change, check);
        EXPECT_FALSE(result.Done);
        EXPECT_FALSE(result.Error.empty());
        EXPECT_EQ(fail.Attempts, 1);
    }
    EXPECT_EQ(db.RuleLines, installed);
    EXPECT_EQ(ReadBytes(dir.File("rulecards.dat")), before);
    {
        // Now the backup can be written but the summary cannot. Memory and the file must still
        // hold the installed lines.
        TFailOneFile fail("rulecards.dat");
        const TRulingsUpdateResult result = UpdateRulings(db, change, check);
        EXPECT_FALSE(result.Done);
        EXPECT_FALSE(result.Error.empty());
    }
    EXPECT_EQ(db.RuleLines, installed);
    EXPECT_EQ(ReadBytes(dir.File("rulecards.dat")), before);
    // A summary that was there but could not be read is not overwritten.
    db.MissingFiles.push_back("rulecards.dat");
    EXPECT_FALSE(UpdateRulings(db, change, check).Error.empty());
    EXPECT_EQ(ReadBytes(dir.File("rulecards.dat")), before);
}
