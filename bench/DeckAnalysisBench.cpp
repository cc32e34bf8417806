// What the deck analysis costs after one edit in the statistics window: every figure the
// window shows for a 60-card deck (the statistics, the draw odds of a group, the lands of the
// opening hand, the keep rates and the curve column), printed beside one recompute of the
// statistics alone; and the curve column alone for lands of five colour groups.
#include "bench/BenchMain.h"
#include "stats/UDeckAnalysis.h"
#include "stats/UStat.h"

#include <benchmark/benchmark.h>

using namespace zandor;

namespace {

TZandorStatCard row(std::string name, std::int32_t count, std::string type, std::string cost,
                    std::uint8_t colors = 0) {
    TZandorStatCard card;
    card.Name = std::move(name);
    card.Count = count;
    card.CardType = std::move(type);
    card.Cost = std::move(cost);
    card.ConvCost = TStatCards::ConvertedCost(card.Cost);
    card.Rarity = "C";
    card.Value = "0,25";
    card.ManaColors = colors;
    return card;
}

// A five-colour deck of 60: 24 lands in five colour groups, 36 spells over 19 costs.
TStatCards fiveColourDeck() {
    TStatCards stats;
    stats.Cards = {
        row("Pale Meadow", 5, "Land", "", ManaWhite),
        row("Deepwater Shoal", 5, "Land", "", ManaBlue),
        row("Mistgate Ford", 5, "Land", "", ManaWhite | ManaBlue),
        row("Cinderfield", 5, "Land", "", ManaBlack | ManaRed),
        row("Mirewood Bog", 4, "Legendary Land", "", ManaBlack | ManaGreen),
    };
    const char* costs[] = {"W", "U",   "1W",  "1U",  "WU", "2W",   "2U", "1WU", "B",  "R",
                           "G", "1BR", "2BG", "3WW", "UU", "2WUB", "4R", "5",   "1RG"};
    for (std::size_t i = 0; i < std::size(costs); ++i)
        stats.Cards.push_back(row("Spell " + std::to_string(i), i < 17 ? 2 : 1,
                                  i % 3 ? "Instant" : "Creature - Bird", costs[i]));
    for (const TZandorStatCard& card : stats.Cards)
        if (!CountsAsLand(card.CardType))
            stats.NonLandCount += card.Count;
    return stats;
}

// The figures of the statistics as the window showed them before the analysis.
void statisticsFigures(const TStatCards& stats) {
    benchmark::DoNotOptimize(stats.TypeCounts());
    benchmark::DoNotOptimize(stats.RarityCounts());
    benchmark::DoNotOptimize(stats.DeckValue('.'));
    for (int bucket = 1; bucket <= CurveBuckets; ++bucket) {
        benchmark::DoNotOptimize(stats.CurveCount(bucket));
        for (std::string_view key : StatColorKeys)
            benchmark::DoNotOptimize(stats.ColorCurveCount(key, bucket));
    }
    for (std::string_view key : StatColorKeys)
        benchmark::DoNotOptimize(stats.ColorTotal(key));
    benchmark::DoNotOptimize(stats.AllColorTotal());
}

void BM_StatisticsRecompute(benchmark::State& state) {
    TStatCards stats = fiveColourDeck();
    int count = 0;
    for (auto _ : state) {
        stats.UpdateRow(7, "1WU", std::to_string(1 + count++ % 3));
        statisticsFigures(stats);
    }
}
BENCHMARK(BM_StatisticsRecompute)->Unit(benchmark::kMicrosecond);

void BM_EveryWindowFigure(benchmark::State& state) {
    TStatCards stats = fiveColourDeck();
    int count = 0;
    for (auto _ : state) {
        stats.UpdateRow(7, "1WU", std::to_string(1 + count++ % 3));
        statisticsFigures(stats);
        // The odds panel for a group of two rows: at least 1 to 4 by the hand and 7 turns.
        const TCardCopies group = GroupCopies(stats.Cards, {"Spell 2", "Spell 7"});
        for (int seen = OpeningHand; seen <= OpeningHand + OddsTurns; ++seen)
            for (int atLeast = 1; atLeast <= OddsMostCopies; ++atLeast)
                benchmark::DoNotOptimize(
                    DrawOddsHundredths(group.DeckSize, group.Copies, seen, atLeast));
        const TCardCopies lands = LandCopies(stats.Cards);
        benchmark::DoNotOptimize(LandSpreadHundredths(lands.DeckSize, lands.Copies, OpeningHand));
        benchmark::DoNotOptimize(KeepRates(lands.DeckSize, lands.Copies, 2, 5));
        benchmark::DoNotOptimize(CurveCastability(stats.Cards, false));
    }
}
BENCHMARK(BM_EveryWindowFigure)->Unit(benchmark::kMicrosecond);

void BM_CurveCastability(benchmark::State& state) {
    const TStatCards stats = fiveColourDeck();
    for (auto _ : state)
        benchmark::DoNotOptimize(CurveCastability(stats.Cards, false));
}
BENCHMARK(BM_CurveCastability)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Budgets: every figure within 2 ms, the curve column within 1 ms. The ratios put them
    // beside the recompute of the statistics alone.
    return bench::RunWithRatios(argc, argv,
                                {{{"BM_EveryWindowFigure", "BM_StatisticsRecompute"}, 100.0},
                                 {{"BM_CurveCastability", "BM_StatisticsRecompute"}, 50.0}});
}
