// The price-list, spoiler and rulings readers against golden folders: each input beside the
// result it must give, looped over by one test per reader. Add a case by adding a file; with
// ZANDOR_WRITE_GOLDEN=1 the test writes the results instead of comparing (read them before
// committing them).
#include "core/UCard.h"
#include "core/UTextFile.h"
#include "maint/UEditionLogic.h"
#include "maint/UPriceList.h"
#include "maint/URulingsUpdate.h"
#include "tests/testkit/TestKit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zandor;
using namespace zandor::test;

namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    SplitLines(ReadBytes(path), lines);
    return lines;
}

// The inputs of a golden folder: its files with that extension (or its sub-folders), sorted.
std::vector<std::string> goldenCases(const std::string& folder, const std::string& extension) {
    std::vector<std::string> cases;
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath(folder))) {
        const bool folderCase = extension.empty() && entry.is_directory();
        if (folderCase || (!extension.empty() && entry.path().extension() == extension))
            cases.push_back(entry.path().stem().string());
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

void compareWithGolden(const std::string& expectedPath, const std::string& result) {
    if (std::getenv("ZANDOR_WRITE_GOLDEN")) {
        WriteBytes(expectedPath, result);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(expectedPath)) << expectedPath;
    EXPECT_EQ(result, ReadBytes(expectedPath)) << expectedPath;
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

// Price lists: each line of NAME.txt gives one line of NAME.expected, "-" for a line the
// list skips, or the entry as "name" "price" and ok or no.
struct PriceListGolden : ::testing::TestWithParam<std::string> {};

TEST_P(PriceListGolden, EveryLineGivesItsEntry) {
    const std::string base = FixturePath("prices/" + GetParam());
    std::string result;
    for (const std::string& line : readLines(base + ".txt")) {
        const auto entry = ParsePriceLine(line);
        result += entry ? "\"" + entry->Name + "\" \"" + entry->Price + "\" " +
                              (entry->PriceOk ? "ok" : "no") + "\n"
                        : "-\n";
    }
    compareWithGolden(base + ".expected", result);
}

INSTANTIATE_TEST_SUITE_P(Files, PriceListGolden, ::testing::ValuesIn(goldenCases("prices", ".txt")),
                         caseName);

// Text spoilers read with the usual keys into edition "TM": NAME.expected lists each card's
// fields, a blank line after each, then the program section.
struct SpoilerGolden : ::testing::TestWithParam<std::string> {};

TEST_P(SpoilerGolden, EveryCardAndProgramIsRead) {
    const std::string base = FixturePath("spoiler/" + GetParam());
    const TSpoiler spoiler = ParseSpoiler(readLines(base + ".txt"), TSpoilerKeys{}, "TM");
    std::string result;
    for (const TZandorCard& card : spoiler.Cards) {
        const std::pair<const char*, std::string> fields[] = {{"Name", card.Name},
                                                              {"Edition", card.Edition.str()},
                                                              {"Color", card.Color.str()},
                                                              {"Rarity", card.Rarity.str()},
                                                              {"Cost", card.Cost},
                                                              {"CardType", card.CardType},
                                                              {"Text", card.Text},
                                                              {"Flavor", card.Flavor},
                                                              {"PT", card.PT},
                                                              {"Artist", card.Artist},
                                                              {"Seq", card.Seq}};
        for (const auto& [field, value] : fields)
            result += std::string(field) + ": [" + value + "]\n";
        result += "\n";
        // Whatever the spoiler held, the record makes a card line that reads back the same.
        EXPECT_EQ(ParseCardLine(FormatCardLine(card)), card) << card.Name;
    }
    result += std::string("Program section: ") + (spoiler.HasProgramSection ? "yes" : "no") + "\n";
    for (const auto& [name, program] : spoiler.Programs)
        result += "[" + name + "] = [" + program + "]\n";
    compareWithGolden(base + ".expected", result);
}

INSTANTIATE_TEST_SUITE_P(Files, SpoilerGolden, ::testing::ValuesIn(goldenCases("spoiler", ".txt")),
                         caseName);

// Rulings: each folder holds the installed summary, a changes-only file, and the check and
// the installed lines after the update.
struct RulingsGolden : ::testing::TestWithParam<std::string> {};

TEST_P(RulingsGolden, TheUpdateGivesTheExpectedSummary) {
    const std::string folder = FixturePath("rulings/" + GetParam()) + "/";
    const std::vector<std::string> installed = readLines(folder + "installed.txt");
    const std::vector<std::string> changes = readLines(folder + "changes.txt");
    const TRulingsCheck check = CheckRulingsChanges(changes, RulingsSummaryDate(installed));
    const char* indicators[] = {"none", "green", "yellow"};
    std::string result = "Last updated: " + check.LastUpdated + "\n" +
                         "Changes updated: " + check.AddUpdated + "\n" +
                         "Indicator: " + indicators[static_cast<int>(check.Indicator)] + "\n";
    compareWithGolden(folder + "check.expected", result);
    if (check.AddUpdated.empty())
        return; // such a file updates nothing
    std::string updated;
    for (const std::string& line : UpdatedRuleLines(installed, changes, check))
        updated += line + "\n";
    compareWithGolden(folder + "updated.expected", updated);
}

INSTANTIATE_TEST_SUITE_P(Folders, RulingsGolden, ::testing::ValuesIn(goldenCases("rulings", "")),
                         caseName);

} // namespace
