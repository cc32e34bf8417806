// "zandor collection missing" on a 60-card deck against a card base of 100,000 lines, as
// the command runs (base, collection and deck read each time), next to "zandor deck stats"
// on the same deck in the same run; and the owned counts of a whole base list, made once
// per fill of the list, next to that fill.
#include "app/UCommandLine.h"
#include "bench/BenchMain.h"
#include "core/UCardDatabase.h"
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "deck/UBaseListView.h"
#include "deck/UCardFilter.h"
#include "deck/UCollection.h"
#include "deck/UDeckList.h"
#include "deck/UOwnedCountDelegate.h"
#include "tools/UBigBase.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace zandor;

namespace {

std::size_t baseLines() {
    const char* n = std::getenv("ZANDOR_BENCH_LINES");
    return n ? static_cast<std::size_t>(std::strtoul(n, nullptr, 10)) : 100000;
}

struct TFixture {
    std::string Folder;
    std::string Deck;
    TCardDatabase Db;
    TCollection Owned;
};

// The base, a 60-card deck of fifteen cards spread over it, and a collection of 3,000
// printings that holds some of the deck's cards in other editions.
const TFixture& fixture() {
    static TFixture f = [] {
        TFixture made;
        made.Folder = (std::filesystem::temp_directory_path() / "zandor-collection-bench").string();
        std::filesystem::create_directories(made.Folder);
        const TBigBaseInfo info = MakeBigBase(made.Folder, baseLines());
        std::printf("card base: %zu lines, %zu editions in %s\n", info.Lines, info.Editions,
                    made.Folder.c_str());
        LoadCardDatabase(made.Db, made.Folder, made.Folder);
        const TCardLines& lines = made.Db.CardLines;
        std::vector<std::string> deck;
        for (std::size_t i = 0; i < 15; ++i)
            deck.push_back(MainDeckLine(4, BaseLineOf(lines[1 + i * (lines.size() / 15)])));
        made.Deck = made.Folder + "/deck.dec";
        WriteTextLines(made.Deck, deck);
        for (std::size_t i = 0; i < 3000; ++i)
            made.Owned.Add(DeckCardPart(BaseLineOf(lines[2 + i * (lines.size() / 3000)])),
                           1 + static_cast<long long>(i % 4));
        SaveCollection(made.Db, made.Owned);
        return made;
    }();
    return f;
}

int run(const std::vector<std::string>& words) {
    std::vector<std::string> args{"--data", fixture().Folder};
    args.insert(args.end(), words.begin(), words.end());
    std::ostringstream out, err;
    const int code = RunCommandLine(args, out, err);
    if (code != 0)
        std::fprintf(stderr, "%s", err.str().c_str());
    return code;
}

void BM_DeckStatsCommand(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(run({"deck", "stats", fixture().Deck}));
}
BENCHMARK(BM_DeckStatsCommand)->Unit(benchmark::kMillisecond);

void BM_CollectionMissingCommand(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(run({"collection", "missing", fixture().Deck}));
}
BENCHMARK(BM_CollectionMissingCommand)->Unit(benchmark::kMillisecond);

// The editor's refill of the whole base (the card filter over every line), and the owned
// counts of the lines it gives.
void BM_FilterWholeBase(benchmark::State& state) {
    const TCardDatabase& db = fixture().Db;
    const TCardFilter filter = TCardFilter::FromSettings(db.Settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterBase(db.CardLines, filter).size());
}
BENCHMARK(BM_FilterWholeBase)->Unit(benchmark::kMillisecond);

void BM_OwnedCountsOfWholeBase(benchmark::State& state) {
    const std::vector<std::string> lines = AllBaseLines(fixture().Db.CardLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().Owned.OwnedCounts(lines).data());
}
BENCHMARK(BM_OwnedCountsOfWholeBase)->Unit(benchmark::kMillisecond);

// Scrolling the editor's base list over the whole base, twenty pages a round, each page
// drawn: as the list draws itself, and with an owned count drawn beside every line.
void scrollBaseList(benchmark::State& state, bool ownedCounts) {
    TBaseList base;
    base.SetLines(AllBaseLines(fixture().Db.CardLines));
    TBaseListModel model(base);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(225, 233);
    // Every line owned, the most drawing the counts can cost.
    std::vector<int> counts(base.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = 1 + static_cast<int>(i % 12);
    if (ownedCounts)
        view.setItemDelegate(new TOwnedCountDelegate(
            [&counts](int row) { return counts[static_cast<std::size_t>(row)]; }, &view));
    view.show();
    QApplication::processEvents();
    QImage page(view.viewport()->size(), QImage::Format_RGB32);
    QScrollBar* bar = view.verticalScrollBar();
    int drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            bar->setValue((bar->value() + bar->pageStep() * 37) % std::max(bar->maximum(), 1));
            view.viewport()->render(&page);
            ++drawn;
        }
    }
    benchmark::DoNotOptimize(drawn);
}

void BM_ScrollBaseList(benchmark::State& state) {
    scrollBaseList(state, false);
}
BENCHMARK(BM_ScrollBaseList)->Unit(benchmark::kMillisecond);

void BM_ScrollBaseListWithOwnedCounts(benchmark::State& state) {
    scrollBaseList(state, true);
}
BENCHMARK(BM_ScrollBaseListWithOwnedCounts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drawing the owned counts may cost at most what the list's own drawing costs.
    return bench::RunWithRatios(argc, argv,
                                {{{"BM_CollectionMissingCommand", "BM_DeckStatsCommand"}, 2.0},
                                 {{"BM_OwnedCountsOfWholeBase", "BM_FilterWholeBase"}, 1.0},
                                 {{"BM_ScrollBaseListWithOwnedCounts", "BM_ScrollBaseList"}, 2.0}});
}
