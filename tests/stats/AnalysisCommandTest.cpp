// The deck analysis commands run as a user runs them, on the sample data. The sample deck
// "tidewall.dec" holds 60 main-deck cards: 10 white lands, 9 blue lands, 4 white-blue lands
// and 37 spells; its figures were worked out apart from the program with exact fractions.
#include "app/UCommandLine.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace zandor;

namespace {

// Runs the "deck" subcommands odds, lands, keep, curve and image through RunCommandLine with the
// argument list a user would type, and checks the exit code and exact printed text. run builds
// "--data <source>/data deck <job> <deck> <words...>" and captures both streams into a TRun. As
// the Mistakes cases show, a card or deck that cannot be found gives code 1 and malformed options
// give code 2; no failing run writes anything to the output stream.
struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

TRun run(const std::string& job, std::vector<std::string> words,
         const std::string& deck = ZANDOR_SOURCE_DIR "/data/decks/tidewall.dec") {
    // The options for the job go after the deck path.
    std::vector<std::string> args{"--data", ZANDOR_SOURCE_DIR "/data", "deck", job, deck};
    args.insert(args.end(), words.begin(), words.end());
    std::ostringstream out, err;
    const int code = RunCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

// Card names match regardless of letter case, and the same card named twice counts once. With
// --seen 60 the whole deck has been seen, so every row is 100%.
TEST(AnalysisCommands, GroupOddsAndLandOdds) {
    const struct {
        std::vector<std::string> words;
        const char* out;
    } cases[] = {
        // One card prints as it always has.
        {{"--card", "Gull Herald"},
         "at least 1: 39.95%\nat least 2: 6.32%\nat least 3: 0.39%\nat least 4: 0.01%\n"},
        // Gull Herald and Causeway Lancer: 8 copies of 60.
        {{"--card", "Gull Herald", "--card", "causeway lancer"},
         "at least 1: 65.36%\nat least 2: 23.19%\nat least 3: 4.35%\nat least 4: 0.42%\n"},
        // A card named twice is one card.
        {{"--card", "Gull Herald", "--card", "GULL HERALD"},
         "at least 1: 39.95%\nat least 2: 6.32%\nat least 3: 0.39%\nat least 4: 0.01%\n"},
        {{"--lands"},
         "at least 1: 97.33%\nat least 2: 83.49%\nat least 3: 54.93%\n"
         "at least 4: 24.65%\n"},
        {{"--lands", "--seen", "60"},
         "at least 1: 100.00%\nat least 2: 100.00%\nat least 3: 100.00%\nat least 4: 100.00%\n"},
    };
    for (const auto& c : cases) {
        const TRun r = run("odds", c.words);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, c.out) << c.words.front() << " " << c.words.back();
    }
}

TEST(AnalysisCommands, LandsOfTheOpeningHand) {
    TRun r = run("lands", {});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 lands: 2.67%\n1 lands: 13.84%\n2 lands: 28.56%\n3 lands: 30.29%\n"
                     "4 lands: 17.82%\n5 lands: 5.80%\n6 lands: 0.97%\n7 lands: 0.06%\n");
    // Seeing 2 cards gives 666, 851 and 253 hands of 1770, which are the three printed rates.
    r = run("lands", {"--seen", "2"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // C(37,2), 23·37 and C(23,2) out of C(60,2) = 1770.
    EXPECT_EQ(r.Out, "0 lands: 37.63%\n1 lands: 48.08%\n2 lands: 14.29%\n");
    // Beyond the deck's 60 cards, every count but the 23 lands is impossible.
    r = run("lands", {"--seen", "61"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("\n23 lands: 100.00%\n24 lands: 0.00%\n"), std::string::npos);
    // Rows are printed up to the seen count, so the output ends with the 16-character line for 61
    // lands.
    EXPECT_EQ(r.Out.substr(r.Out.size() - 16), "61 lands: 0.00%\n");
}

// With the rule 2 to 5 lands, the keep rates from 7 cards down, plus "never", add up to 100.00%.
// The rule 0-7 keeps every 7-card hand.
TEST(AnalysisCommands, KeepRatesUnderARule) {
    TRun r = run("keep", {"--lands", "2-5"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "keep at 7: 82.46%\nkeep at 6: 13.18%\nkeep at 5: 2.80%\n"
                     "keep at 4: 0.78%\nkeep at 3: 0.25%\nkeep at 2: 0.08%\nkeep at 1: 0.00%\n"
                     "never: 0.45%\n");
    r = run("keep", {"--lands", "0-7"});
    EXPECT_EQ(r.Out.substr(0, 19), "keep at 7: 100.00%\n");
}

// Each listed spell has the turn checked and its chance of being cast by then. --play lowers the
// figure for the same turn, for example Undertow Denial from 63.13% to 55.76%.
TEST(AnalysisCommands, CastableOnCurve) {
    TRun r = run("curve", {});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "[4E] - \u00c6rnhold Sentinel: turn 2: 88.89%\n"
                     "[4E] - Gull Herald: turn 2: 88.89%\n"
                     "[4E] - Causeway Lancer: turn 3: 81.17%\n"
                     "[SV] - Lantern Cleric: turn 2: 88.89%\n"
                     "[4E] - Fogbank Drake: turn 4: 67.45%\n"
                     "[SV] - Tidewarden Chimera: turn 4: 66.97%\n"
                     "[SV] - Tidecount Elemental: turn 4: 67.45%\n"
                     "[4E] - Undertow Denial: turn 2: 63.13%\n"
                     "[SV] - Mirror the Current: turn 2: 87.39%\n"
                     "[SV] - Mend/Rend: turn 2: 88.89%\n"
                     "[SV] - Tideward Blessing: turn 1: 89.80%\n"
                     "[4E] - Gull Rookery: turn 4: 67.80%\n"
                     "[SV] - Sanctum of the Shallows: turn 5: 50.25%\n");
    r = run("curve", {"--play"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("[4E] - Undertow Denial: turn 2: 55.76%\n"), std::string::npos);
    EXPECT_NE(r.Out.find("[SV] - Sanctum of the Shallows: turn 5: 40.13%\n"), std::string::npos);
}

// Code 1 is an unknown card; code 2 covers conflicting options, a negative or non-numeric --seen,
// a missing, reversed, single-number or negative --lands range, and a missing --out or zero
// --columns. A deck that cannot be read gives 1 for every job.
TEST(AnalysisCommands, Mistakes) {
    const struct {
        std::string job;
        std::vector<std::string> words;
        int code;
    } cases[] = {
        {"odds", {"--card", "Gull Herald", "--card", "Glimmer Moth"}, 1},
        {"odds", {"--card", "Gull Herald", "--lands"}, 2},
        {"odds", {"--lands", "--seen", "-2"}, 2},
        {"lands", {"--seen", "many"}, 2},
        {"keep", {}, 2},
        {"keep", {"--lands", "5-2"}, 2},
        {"keep", {"--lands", "2"}, 2},
        {"keep", {"--lands", "-1-3"}, 2},
        {"keep", {"--lands", "2--3"}, 2},
        {"image", {}, 2},
        {"image", {"--out", "/tmp/x.png", "--columns", "0"}, 2},
    };
    for (const auto& c : cases) {
        const TRun r = run(c.job, c.words);
        EXPECT_EQ(r.Code, c.code) << c.job << " " << c.words.back() << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c.job;
    }
    for (const std::string job : {"lands", "keep", "curve"}) {
        std::vector<std::string> words;
        if (job == "keep")
            words = {"--lands", "2-5"};
        const TRun r = run(job, words, "/nonexistent/none.dec");
        EXPECT_EQ(r.Code, 1) << job;
        EXPECT_EQ(r.Out, "") << job;
    }
}

TEST(AnalysisCommands, DeckImageOfTheMainDeck) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zandor-deck-image-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "tidewall.png").string();
    // The old picture is removed first, so the size check sees only the one this run writes.
    std::filesystem::remove(file);
    TRun r = run("image", {"--out", file, "--columns", "4"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, file + "\n");
    QImage picture(QString::fromStdString(file));
    // 16 distinct cards, 4 to a row.
    EXPECT_EQ(picture.size(), QSize(4 * 210, 4 * 300));
    r = run("image", {"--out", file});
    EXPECT_EQ(r.Code, 0) << r.Err;
    picture.load(QString::fromStdString(file));
    EXPECT_EQ(picture.size(), QSize(10 * 210, 2 * 300));
    std::filesystem::remove_all(dir);
}
