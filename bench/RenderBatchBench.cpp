// Many faces in one run of "zandor render" against as many runs of one face each, on the
// sample data the build prepared (build/bin/data, with its art), measured side by side; and
// the PNG save of a face at several compression levels against the face's drawing, in
// processor time. Prints the ratios and fails when the batch costs more than a quarter of
// the single runs. "--levels" measures the levels only.
#include "core/UCardDatabase.h"
#include "core/UCodePage.h"
#include "render/UCardFace.h"
#include "render/UImageLists.h"
#include "render/URenderBatch.h"
#include "render/URenderCommand.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifndef ZANDOR_BIN_DIR
#define ZANDOR_BIN_DIR "build/bin"
#endif

using namespace zandor;

namespace {

using TClock = std::chrono::steady_clock;

double secondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Runs the program with its output thrown away; its exit status.
int runProgram(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr))
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The processor time of this process, so that the measures of drawing and saving hold on a
// busy machine.
double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    // "--levels" measures the PNG levels only, without the 150 runs of the program.
    const bool levelsOnly = argc > 1 && std::string(argv[1]) == "--levels";
    const std::string program = std::string(ZANDOR_BIN_DIR) + "/zandor";
    const std::string data = std::string(ZANDOR_BIN_DIR) + "/data";
    const auto root = std::filesystem::temp_directory_path() / "zandor-bench-render-batch";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "single");

    TCardDatabase db;
    LoadCardDatabase(db, ZANDOR_BIN_DIR, data);
    if (!db.BaseProblems.empty()) {
        std::fprintf(stderr, "bench_render_batch: %s\n", db.BaseProblems.front().c_str());
        return 1;
    }
    constexpr std::size_t faces = 150;
    std::vector<TZandorCard> cards;
    for (std::size_t i = 0; i < db.CardLines.size() && cards.size() < faces; ++i)
        cards.push_back(ParseCardLine(db.CardLines[i]));
    const std::string list = (root / "list.txt").string();
    {
        std::ofstream file(list, std::ios::binary);
        for (const TZandorCard& card : cards)
            file << "[" << card.Edition.str() << "] - " << card.Name << "\n";
    }

    double batchRatio = 0;
    if (!levelsOnly) {
        // The faces one process each, as a script calling the program per card would.
        auto start = TClock::now();
        int failures = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const int code =
                runProgram({program, "--data", data, "render", Cp1252ToUtf8(cards[i].Name),
                            "--edition", Cp1252ToUtf8(cards[i].Edition.str()), "--out",
                            (root / "single" / (std::to_string(i) + ".png")).string()});
            failures += code != 0 && code != RenderIncomplete;
        }
        const double single = secondsSince(start);
        start = TClock::now();
        const int batchCode = runProgram({program, "--data", data, "render", "--list", list,
                                          "--out-dir", (root / "batch").string()});
        const double batch = secondsSince(start);
        if (failures || (batchCode != 0 && batchCode != RenderIncomplete)) {
            std::fprintf(stderr, "bench_render_batch: a render failed\n");
            return 1;
        }
        batchRatio = batch / single;
        std::printf("%zu faces: %zu runs of one face %.2f s, one run of %zu faces %.2f s, "
                    "ratio %.3f (limit 0.25)\n",
                    cards.size(), cards.size(), single, cards.size(), batch, batchRatio);
    }

    // Every face drawn, then saved at several levels, in process; the means per face.
    EnsureRenderingApplication();
    const TListImageZandorCard frames(db.DataDir);
    const int qualities[] = {-1, 0, 50, PngQuality, 100};
    constexpr std::size_t levels = std::size(qualities);
    double draw = 0;
    double saves[levels] = {};
    qsizetype bytes[levels] = {};
    QImage face(CardWidth, CardHeight, QImage::Format_RGB888);
    for (const TZandorCard& card : cards) {
        const double before = processSeconds();
        face.fill(Qt::white);
        DrawCardFace(card, face, db.ProgramOptions.Stretch, {&frames, db.PicDir, db.DataDir});
        draw += processSeconds() - before;
        for (std::size_t level = 0; level < levels; ++level) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            const double start = processSeconds();
            face.save(&buffer, "PNG", qualities[level]);
            saves[level] += processSeconds() - start;
            bytes[level] += png.size();
        }
    }
    const double count = static_cast<double>(cards.size());
    std::printf("drawing a face: %.2f ms of processor time (mean of %zu)\n", draw / count * 1000,
                cards.size());
    double ours = 0;
    for (std::size_t level = 0; level < levels; ++level) {
        if (qualities[level] == PngQuality)
            ours = saves[level];
        std::printf("saving it as PNG, quality %3d%s: %.2f ms, %lld bytes, %.2f x the drawing\n",
                    qualities[level], qualities[level] == PngQuality ? " (the program's)" : "",
                    saves[level] / count * 1000, static_cast<long long>(bytes[level] / count),
                    saves[level] / draw);
    }
    std::filesystem::remove_all(root);
    // The save at the program's level is printed against the drawing; Qt's writer filters
    // every row whatever the level, so even an uncompressed save costs about a drawing.
    (void)ours;
    return levelsOnly || batchRatio <= 0.25 ? 0 : 1;
}
