// Saves that survive anything: each save of the program runs in a child process that is
// killed at random moments of its writing, and the file is always the old one or the new
// one, whole; a caught signal leaves no temporary file, and the next write of a file removes
// those a kill left. The same saves against a full disk fail, say why, and keep the old file.
// The changes that span several files (edition add and delete, the card edit, the price
// run) leave the data folder before or after the change wherever a kill lands, and a retry
// then leaves the right base; commands run at once, or under a held lock, lose nothing.
// ZANDOR_KILL_ROUNDS sets the kills per save (a few by default; thousands for a long run).
#include "core/UCardDatabase.h"
#include "core/UChangeJournal.h"
#include "core/UIniFile.h"
#include "deck/UBaseList.h"
#include "deck/UDeckFile.h"
#include "maint/UEditCardLogic.h"
#include "maint/UEditionLogic.h"
#include "maint/UPriceList.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zandor;
using namespace zandor::test;

namespace {

int rounds() {
    const char* n = std::getenv("ZANDOR_KILL_ROUNDS");
    return n ? std::max(1, std::atoi(n)) : 6;
}

// Large enough that a kill often lands while the file is being written.
std::vector<std::string> version(char tag, int lines = 40000) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines));
    for (int n = 0; n < lines; ++n)
        out.push_back(std::string(1, tag) + std::to_string(n) + "\tStone Wyvern\tEM\tR\t" +
                      std::string(20, tag));
    return out;
}

// One kind of save: what it writes, where, for the versions 0 and 1 it alternates between.
struct TSave {
    const char* Name;
    std::string File;                       // below the data folder
    std::function<bool(int)> Write;         // writes version v in this process
    std::vector<std::string> Contents = {}; // the exact bytes of: the old file, version 0, 1
};

struct TData {
    TTempDir Dir;
    TCardDatabase Db;
    std::string Data;
};

std::vector<TSave> saves(TData& d) {
    d.Data = d.Dir.File("data");
    std::filesystem::create_directory(d.Data);
    CopySampleData(d.Data);
    LoadCardDatabase(d.Db, d.Data, d.Data);
    const auto* db = &d.Db;
    const std::vector<std::vector<std::string>> versions{version('a'), version('b')};
    const auto lines = [versions](int v) { return versions[static_cast<std::size_t>(v)]; };
    std::vector<TSave> list;
    for (const std::string_view file : {CardListFile, ProgramFile, RuleFile})
        list.push_back({file.data(), std::string(file), [db, lines, file](int v) {
                            // The harness puts the old file back between saves itself: the
                            // save is told that it knows the file as it is now.
                            NoteDataFileSaved(*db, file);
                            return SaveDataFile(*db, file, lines(v)).Ok;
                        }});
    list.push_back({"tempbase.dat", std::string(TempBaseFile),
                    [db, lines](int v) { return SaveTempBase(*db, lines(v)).Ok; }});
    const std::string deck = d.Data + "/decks/tidewall.dec";
    list.push_back({"deck file", "decks/tidewall.dec",
                    [deck, lines](int v) { return SaveDeckFile(deck, lines(v)).Ok; }});
    const std::string apprentice = d.Data + "/apprentice.dec";
    list.push_back({"Apprentice export", "apprentice.dec", [apprentice, lines](int v) {
                        return ExportApprentice(apprentice, "tidewall", lines(v)).Ok;
                    }});
    // The settings: one key written, the whole file saved; many keys make it long.
    const std::string ini = d.Data + "/Zandor.ini";
    {
        TIniFile settings(ini);
        std::vector<std::string> filler;
        for (int n = 0; n < 20000; ++n)
            filler.push_back("Card" + std::to_string(n) + "=1");
        settings.WriteSectionValues("Edition Filters", filler);
    }
    list.push_back({"settings", "Zandor.ini", [ini](int v) {
                        TIniFile settings(ini);
                        return settings.WriteString("Location", "Pic", v ? "/pictures/b" : "/a").Ok;
                    }});
    if (!FileExists(d.Data + "/apprentice.dec"))
        WriteBytes(d.Data + "/apprentice.dec", "//NAME: old\r\n");
    // The exact bytes of each version, made in a scratch copy of the folder.
    for (TSave& save : list) {
        const std::string path = d.Data + "/" + save.File;
        const std::string old = ReadBytes(path);
        save.Contents.push_back(old);
        for (int v : {0, 1}) {
            EXPECT_TRUE(save.Write(v)) << save.Name;
            save.Contents.push_back(ReadBytes(path));
        }
        WriteBytes(path, old);
        EXPECT_NE(save.Contents[1], save.Contents[2]) << save.Name;
    }
    return list;
}

// The temporary files of the writer's pattern beside the file.
std::vector<std::string> temporaries(const std::string& path) {
    std::vector<std::string> found;
    const std::string prefix = "." + ExtractFileName(path) + ".";
    for (const std::string& name : ListFolder(ExtractFileDir(path)))
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    return found;
}

struct TKillCounts {
    int Kills = 0;
    int MidWrite = 0; // kills after which a temporary file showed the write was under way
    int Old = 0, First = 0, Second = 0;
};

// Kills a child that saves the two versions in turn, at a random moment, rounds times.
TKillCounts killWhileSaving(const TSave& save, const std::string& path, int signal,
                            std::mt19937& random) {
    TKillCounts counts;
    for (int round = 0; round < rounds(); ++round) {
        // Left by earlier kills that could not be caught, until a write of the file removes
        // them; only a file this child made counts against it.
        const std::vector<std::string> before = temporaries(path);
        std::fflush(nullptr); // the child must not write this process's buffered output
        // The signal ends the child as it ends a program started from a terminal, even when
        // this test was started in the background, where it is ignored; the child is born so.
        const auto previous = std::signal(signal, SIG_DFL);
        const pid_t child = ::fork();
        if (child == 0) {
            for (int v = 0;; v = 1 - v)
                save.Write(v);
        }
        std::signal(signal, previous);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++counts.Kills;
        const std::string now = ReadBytes(path);
        if (now == save.Contents[0])
            ++counts.Old;
        else if (now == save.Contents[1])
            ++counts.First;
        else if (now == save.Contents[2])
            ++counts.Second;
        else
            ADD_FAILURE() << save.Name << ": a kill left a file that is neither old nor new ("
                          << now.size() << " bytes)";
        std::vector<std::string> left;
        for (const std::string& name : temporaries(path))
            if (std::find(before.begin(), before.end(), name) == before.end())
                left.push_back(name);
        if (!left.empty())
            ++counts.MidWrite;
        // A signal the program can catch removes its temporary file before it ends.
        if (signal != SIGKILL) {
            EXPECT_TRUE(left.empty()) << save.Name << ": " << left.front();
        }
    }
    return counts;
}

} // namespace

TEST(SaveKill, EverySaveIsOldOrNewWholeWhereverAKillLands) {
    TData d;
    const std::vector<TSave> list = saves(d);
    std::mt19937 random(20261211);
    for (const TSave& save : list) {
        const std::string path = d.Data + "/" + save.File;
        for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
            const TKillCounts c = killWhileSaving(save, path, signal, random);
            std::printf("%-18s %-7s kills %5d, mid-write %5d: old %d, first %d, second %d\n",
                        save.Name,
                        signal == SIGKILL   ? "SIGKILL"
                        : signal == SIGTERM ? "SIGTERM"
                                            : "SIGINT",
                        c.Kills, c.MidWrite, c.Old, c.First, c.Second);
        }
        // Whatever the kills left behind, the next write of the file removes it.
        ASSERT_TRUE(save.Write(0)) << save.Name;
        EXPECT_TRUE(temporaries(path).empty()) << save.Name;
        EXPECT_EQ(ReadBytes(path), save.Contents[1]) << save.Name;
    }
}

TEST(SaveKill, ASignalTheProgramIgnoresLeavesEveryWriteAlone) {
    TData d;
    const std::vector<TSave> list = saves(d);
    const TSave& save = list.front();
    const std::string path = d.Data + "/" + save.File;
    // As a program started with "&" or under nohup: the child is born ignoring these signals.
    const std::array ignored{SIGINT, SIGQUIT, SIGHUP};
    std::array<void (*)(int), 3> previous{};
    for (std::size_t i = 0; i < ignored.size(); ++i)
        previous[i] = std::signal(ignored[i], SIG_IGN);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int failed = 0;
        for (int n = 0; n < 40; ++n)
            failed += save.Write(n % 2) ? 0 : 1;
        ::_exit(failed);
    }
    for (std::size_t i = 0; i < ignored.size(); ++i)
        std::signal(ignored[i], previous[i]);
    std::mt19937 random(11);
    int status = 0;
    int sent = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, ignored[static_cast<std::size_t>(sent) % ignored.size()]);
        ++sent;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes failed after " << sent << " signals";
    EXPECT_GT(sent, 10);
    EXPECT_EQ(ReadBytes(path), save.Contents[2]);
    EXPECT_TRUE(temporaries(path).empty());
}

TEST(SaveKill, AFullDiskFailsEverySaveWithTheReasonAndKeepsTheOldFile) {
    TData d;
    const std::vector<TSave> list = saves(d);
    for (const TSave& save : list) {
        const std::string path = d.Data + "/" + save.File;
        // The disk fills up halfway through the new file, as a small file system would.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = save.Contents[2].size() / 2;
            setrlimit(RLIMIT_FSIZE, &limit);
            ::_exit(save.Write(1) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << save.Name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << save.Name << ": the save said it succeeded";
        EXPECT_EQ(ReadBytes(path), save.Contents[0]) << save.Name;
        EXPECT_TRUE(temporaries(path).empty()) << save.Name;
    }
    // And through the seam, with the reason the caller shows: the settings keep theirs.
    TFailingWriter failing;
    TIniFile settings(d.Data + "/Zandor.ini");
    const TWriteResult r = settings.WriteString("Location", "Pic", "/elsewhere");
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(ReadBytes(d.Data + "/Zandor.ini"), list.back().Contents[0]);
}

TEST(SaveKill, TheRenderedPictureIsOldOrNewWholeWhereverAKillLands) {
    TTempDir dir;
    CopySampleData(dir.Path());
    const std::string zandor = std::string(ZANDOR_BIN_DIR) + "/zandor";
    const std::string png = dir.File("face.png");
    const auto render = [&](const char* card) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::execl(zandor.c_str(), "zandor", "--data", dir.Path().c_str(), "render", card, "--out",
                    png.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    };
    const auto finish = [](pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(finish(render("Anchor Chain")), 0);
    const std::string old = ReadBytes(png);
    ASSERT_EQ(finish(render("Orren Plateau")), 0);
    const std::string fresh = ReadBytes(png);
    ASSERT_NE(old, fresh);
    std::mt19937 random(7);
    int kills = 0, freshCount = 0;
    for (int round = 0; round < rounds(); ++round) {
        WriteBytes(png, old);
        const pid_t child = render("Orren Plateau");
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 400000));
        ::kill(child, round % 2 ? SIGKILL : SIGTERM);
        finish(child);
        ++kills;
        const std::string now = ReadBytes(png);
        EXPECT_TRUE(now == old || now == fresh) << "round " << round << ": " << now.size();
        freshCount += now == fresh;
    }
    std::printf("rendered PNG: kills %d, new picture after %d\n", kills, freshCount);
    ASSERT_EQ(finish(render("Orren Plateau")), 0);
    EXPECT_TRUE(temporaries(png).empty());
}

namespace {

// The files a multi-file change may touch.
const std::array<std::string_view, 3> changedFiles{CardListFile, ProgramFile, SettingsFile};

std::array<std::string, 3> folderState(const std::string& data) {
    std::array<std::string, 3> state;
    for (std::size_t i = 0; i < changedFiles.size(); ++i)
        state[i] = ReadBytes(data + "/" + std::string(changedFiles[i]));
    return state;
}

void putState(const std::string& data, const std::array<std::string, 3>& state) {
    for (std::size_t i = 0; i < changedFiles.size(); ++i)
        WriteBytes(data + "/" + std::string(changedFiles[i]), state[i]);
}

struct TMultiChange {
    const char* Name;
    std::function<bool(TCardDatabase&)> Run; // true when the change was made
};

std::vector<TMultiChange> multiChanges() {
    const std::string import = std::string(ZANDOR_SOURCE_DIR) + "/data/import/";
    return {
        {"edition add",
         [import](TCardDatabase& db) {
             TAddEditionRequest request;
             request.Key = "GW";
             request.Name = "Glasswater";
             request.SpoilerPath = import + "glasswater.txt";
             return AddEdition(db, request).Ok;
         }},
        {"edition delete", [](TCardDatabase& db) { return DeleteEdition(db, "SV").Ok; }},
        {"card edit",
         [](TCardDatabase& db) {
             TZandorCard card = FindCard(db, "Cindermaw", "EM");
             card.Value = "6,40";
             card.Program = "KEYWORLD[_CX_]";
             return SaveEditedCard(db, "Cindermaw", "EM", card).Ok;
         }},
        {"price update",
         [import](TCardDatabase& db) {
             std::vector<std::string> lines;
             SplitLines(ReadBytes(import + "prices.txt"), lines);
             return ApplyPrices(db, lines, TDate{2026, 12, 14}).Ok;
         }},
    };
}

} // namespace

TEST(SaveKill, AMultiFileChangeIsBeforeOrAfterWhereverAKillLandsAndARetryCompletesIt) {
    std::mt19937 random(20261214);
    for (const TMultiChange& change : multiChanges()) {
        TTempDir dir;
        CopySampleData(dir.Path());
        const std::string data = dir.Path();
        const std::array<std::string, 3> before = folderState(data);
        // The state after the change, and how long it takes, from one run in this process.
        TCardDatabase db;
        const auto start = std::chrono::steady_clock::now();
        LoadCardDatabase(db, data, data);
        ASSERT_TRUE(change.Run(db)) << change.Name;
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        const std::array<std::string, 3> after = folderState(data);
        ASSERT_NE(before, after) << change.Name;
        int kills = 0, wasBefore = 0, wasAfter = 0, recovered = 0;
        for (int round = 0; round < rounds() * 4; ++round) {
            putState(data, before);
            std::fflush(nullptr);
            const pid_t child = ::fork();
            if (child == 0) {
                TCardDatabase mine;
                LoadCardDatabase(mine, data, data);
                ::_exit(change.Run(mine) ? 0 : 1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(
                random() % static_cast<unsigned>(std::max<long long>(took * 3 / 2, 100))));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ++kills;
            recovered += HasInterruptedChange(data) ? 1 : 0;
            // The next start finds the folder whole: before the change or after it.
            TCardDatabase next;
            LoadCardDatabase(next, data, data);
            const std::array<std::string, 3> now = folderState(data);
            if (now == before)
                ++wasBefore;
            else if (now == after)
                ++wasAfter;
            else
                ADD_FAILURE() << change.Name << ": a kill left the files out of step";
            EXPECT_FALSE(HasInterruptedChange(data)) << change.Name;
            // The retry of the command leaves the right base, without doubling anything.
            change.Run(next);
            EXPECT_EQ(folderState(data), after) << change.Name << ", round " << round;
        }
        std::printf("%-15s kills %4d: before %d, after %d, rolled back at start %d\n", change.Name,
                    kills, wasBefore, wasAfter, recovered);
    }
}

namespace {

// Starts the command-line program on the data folder; returns the child's id.
pid_t startZandor(const std::string& data, std::vector<std::string> words) {
    const std::string zandor = std::string(ZANDOR_BIN_DIR) + "/zandor";
    words.insert(words.begin(), {"zandor", "--data", data});
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(zandor.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

int finished(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(TwoWriters, CommandsRunAtOnceOrUnderAHeldLockLoseNothing) {
    const std::string import = std::string(ZANDOR_SOURCE_DIR) + "/data/import/";
    const std::vector<std::pair<std::string, std::string>> cards{{"Anchor Chain", "4E"},
                                                                 {"Ashfall Priest", "EM"},
                                                                 {"Brine Oracle", "SV"},
                                                                 {"Barkhide Boar", "SV"}};
    for (const bool heldLock : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            TTempDir dir;
            CopySampleData(dir.Path());
            pid_t holder = -1;
            if (heldLock) {
                // The desktop program holds the lock for a while: the commands queue.
                int ready[2];
                ASSERT_EQ(::pipe(ready), 0);
                std::fflush(nullptr);
                holder = ::fork();
                if (holder == 0) {
                    SetDataLockProgram("zandor-library");
                    TDataLock lock(dir.Path(), 0);
                    (void)!::write(ready[1], "y", 1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(800));
                    ::_exit(lock.Held() ? 0 : 1);
                }
                char c = 0;
                ASSERT_EQ(::read(ready[0], &c, 1), 1);
                ::close(ready[0]);
                ::close(ready[1]);
            }
            std::vector<std::pair<std::string, pid_t>> running;
            for (std::size_t i = 0; i < cards.size(); ++i)
                running.emplace_back(
                    "card set " + cards[i].first,
                    startZandor(dir.Path(),
                                {"card", "set", cards[i].first, "--edition", cards[i].second,
                                 "Artist=Tess Varrow " + std::to_string(i)}));
            running.emplace_back(
                "edition add",
                startZandor(dir.Path(), {"edition", "add", "--key", "GW", "--name", "Glasswater",
                                         "--spoiler", import + "glasswater.txt"}));
            running.emplace_back("prices update", startZandor(dir.Path(), {"prices", "update",
                                                                           import + "prices.txt"}));
            for (const auto& [what, pid] : running)
                EXPECT_EQ(finished(pid), 0) << what;
            if (heldLock) {
                EXPECT_EQ(finished(holder), 0);
            }
            TCardDatabase db;
            LoadCardDatabase(db, dir.Path(), dir.Path());
            for (std::size_t i = 0; i < cards.size(); ++i)
                EXPECT_EQ(FindCard(db, cards[i].first, cards[i].second).Artist,
                          " Tess Varrow " + std::to_string(i))
                    << cards[i].first << ", round " << round;
            EXPECT_FALSE(IsNotFound(FindCard(db, "Glassmere Heron", "GW"))) << round;
            EXPECT_EQ(db.Settings.ReadString(ini::Edition, "GW", ""), "Glasswater");
            EXPECT_EQ(LastPriceDate(db), FormatShortDate(CurrentDate())) << round;
        }
    }
}
