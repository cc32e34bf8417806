// Proxy speed: one proxy face with base and 488 x 680 art at 300 and 600 pixels per inch;
// a PDF of sixty different cards of the sample base with their art at 300 pixels per
// inch, base on (its file size is reported as a counter), with the faces drawn on one
// thread and on the machine's cores (the ratio of the two is printed, and the two files
// must be the same bytes); and the peak memory of "zandor proxies" writing 60 and 600
// cards, measured on the command itself.
#include "bench/BenchMain.h"
#include "core/UCardDatabase.h"
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "render/UCardFace.h"
#include "render/UJpeg.h"
#include "render/UProxyFace.h"
#include "render/UProxyJob.h"
#include "render/URenderCommand.h"
#include "tools/UCardPictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZANDOR_SOURCE_DIR
#define ZANDOR_SOURCE_DIR "."
#endif

using namespace zandor;

namespace {

// A copy of the sample data with its pictures drawn, in a folder of its own.
struct TProxyBench {
    std::string Root;
    TCardDatabase Db;
    TZandorCard Card; // a full card whose art is 488 x 680
    std::vector<std::string> Sixty;
};

TProxyBench& proxyBench() {
    static TProxyBench b = [] {
        TProxyBench bench;
        const auto root = std::filesystem::temp_directory_path() / "zandor-bench-proxy";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy(std::string(ZANDOR_SOURCE_DIR) + "/data", root / "data",
                              std::filesystem::copy_options::recursive);
        const std::string data = (root / "data").string() + "/";
        const std::string pics = (root / "pics").string();
        MakeSamplePictures(data, pics);
        bench.Root = root.string();
        LoadCardDatabase(bench.Db, bench.Root, data);
        bench.Db.PicDir = pics;
        // The command finds the pictures through the settings.
        bench.Db.Settings.WriteString(ini::Location, ini::Pic, pics);

        std::set<std::string> seen;
        for (std::size_t i = 0; i < bench.Db.CardLines.size() && bench.Sixty.size() < 60; ++i) {
            const TZandorCard card = ParseCardLine(bench.Db.CardLines[i]);
            const std::string line = BaseLine(card);
            if (FileExists(ArtFileName(card, pics)) && seen.insert(line).second)
                bench.Sixty.push_back(line);
        }

        bench.Card.Name = "Thornwake Elder";
        bench.Card.Edition = "EM";
        bench.Card.Color = "G";
        bench.Card.Rarity = "R";
        bench.Card.Cost = "1GG";
        bench.Card.CardType = "Summon Treefolk";
        bench.Card.Text = "Other Treefolk you control get +1/+1. | < T > : Add < G > for each "
                          "Treefolk you control. ^";
        bench.Card.Flavor = "The grove keeps every name. & -- Thornwake saying &";
        bench.Card.PT = "2/4";
        bench.Card.Artist = " Ilse Marrow";
        QImage art = MakeCardArt(bench.Card).scaled(488, 680);
        std::filesystem::create_directories(std::filesystem::path(pics) / "EM");
        SaveJpegFile(ArtFileName(bench.Card, pics), art, 85);
        return bench;
    }();
    return b;
}

void BM_DrawProxyFace(benchmark::State& state) {
    TProxyBench& b = proxyBench();
    const int dpi = static_cast<int>(state.range(0));
    const TProxyMetrics m = ProxyMetrics(dpi, dpi, false);
    QImage face(m.CardWidth, m.CardHeight, QImage::Format_RGB888);
    for (auto _ : state) {
        face.fill(Qt::white);
        const TProxyFaceResult r =
            DrawProxyFace(b.Card, face, true, true, false, {b.Db.PicDir, b.Db.DataDir});
        benchmark::DoNotOptimize(r.Complete());
    }
    if (!DrawProxyFace(b.Card, face, true, true, false, {b.Db.PicDir, b.Db.DataDir}).Complete())
        state.SkipWithError("the proxy missed a picture");
}
BENCHMARK(BM_DrawProxyFace)
    ->ArgName("dpi")
    ->Arg(300)
    ->Arg(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Sixty cards at 300 pixels per inch with the faces drawn on threads threads.
void proxyPdf60(benchmark::State& state, int threads, const char* name) {
    TProxyBench& b = proxyBench();
    const std::string file = b.Root + "/" + name;
    TProxyJobOptions options;
    options.Base = true;
    options.Threads = threads;
    int problems = 0;
    TProxyJobHooks hooks;
    hooks.PictureFailed = [&problems](const std::string&) {
        ++problems;
        return true;
    };
    for (auto _ : state) {
        const TProxyJobResult r =
            WriteProxyPdf(b.Db, b.Sixty, file, 300, QPageSize::A4, options, hooks);
        benchmark::DoNotOptimize(r.Pages);
    }
    state.counters["cards"] = static_cast<double>(b.Sixty.size());
    state.counters["threads"] = threads;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    if (b.Sixty.size() != 60 || problems > 0)
        state.SkipWithError("the sample base gave fewer than sixty cards with art");
}

void BM_ProxyPdf60OneThread(benchmark::State& state) {
    proxyPdf60(state, 1, "sixty-one-thread.pdf");
}
BENCHMARK(BM_ProxyPdf60OneThread)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProxyPdf60(benchmark::State& state) {
    proxyPdf60(state, ProxyJobThreads(), "sixty.pdf");
    const TProxyBench& b = proxyBench();
    if (!std::filesystem::exists(b.Root + "/sixty-one-thread.pdf"))
        return;
    std::ifstream one(b.Root + "/sixty-one-thread.pdf", std::ios::binary);
    std::ifstream many(b.Root + "/sixty.pdf", std::ios::binary);
    // The files differ only in the second they were made in, which the writer notes.
    const auto undated = [](std::string bytes) {
        const std::string key = "/CreationDate (";
        if (const auto at = bytes.find(key); at != std::string::npos)
            bytes.erase(at, bytes.find(')', at) - at);
        return bytes;
    };
    const std::string a = undated(std::string((std::istreambuf_iterator<char>(one)), {}));
    const std::string c = undated(std::string((std::istreambuf_iterator<char>(many)), {}));
    state.counters["same_bytes"] = a == c ? 1 : 0;
    if (a != c)
        state.SkipWithError("the PDF of several threads differs from the one-thread PDF");
}
BENCHMARK(BM_ProxyPdf60)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The peak resident memory, in MB, of "zandor proxies" writing count cards at 300 pixels
// per inch (the sixty cards over and over), read from the finished process.
double commandPeakMb(TProxyBench& b, int count) {
    const std::string list = b.Root + "/list-" + std::to_string(count) + ".txt";
    {
        std::ofstream out(list, std::ios::binary);
        for (int i = 0; i < count; ++i)
            out << b.Sixty[static_cast<std::size_t>(i) % b.Sixty.size()] << "\n";
    }
    const std::string pdf = b.Root + "/list-" + std::to_string(count) + ".pdf";
    const std::string data = b.Root + "/data";
    std::vector<std::string> args{ZANDOR_COMMAND, "--data", data, "proxies",
                                  list,           "--out",  pdf,  "--base"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes
}

void BM_ProxyCommandPeakMemory(benchmark::State& state) {
    TProxyBench& b = proxyBench();
    const int count = static_cast<int>(state.range(0));
    double peak = 0;
    for (auto _ : state)
        peak = commandPeakMb(b, count);
    state.counters["cards"] = count;
    state.counters["peak_MB"] = peak;
    if (peak < 0)
        state.SkipWithError("zandor proxies failed");
    else
        std::printf("zandor proxies, %d cards at 300 dpi: peak memory %.1f MB (at most 200)\n",
                    count, peak);
}
BENCHMARK(BM_ProxyCommandPeakMemory)
    ->ArgName("cards")
    ->Arg(60)
    ->Arg(600)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    EnsureRenderingApplication();
    return bench::RunWithRatios(
        argc, argv,
        {{{"BM_ProxyPdf60/iterations:3/real_time", "BM_ProxyPdf60OneThread/iterations:3/real_time"},
          0.5}});
}
