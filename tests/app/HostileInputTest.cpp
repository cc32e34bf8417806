// Broken data folders and files that are no regular files: every command that needs the
// card base says what is wrong, naming the file and the reason, and ends with 1; nothing
// blocks on a FIFO.
#include "app/UCommandLine.h"
#include "core/UCardLines.h"
#include "core/UTextFile.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// A process that blocks on a FIFO is ended by the alarm instead of hanging the test run.
struct TAlarmGuard {
    // Once 60 seconds pass, SIGALRM's default action ends the whole test process, so a command
    // stuck opening a FIFO fails the run instead of hanging it.
    TAlarmGuard() { ::alarm(60); }
    // Cancels the pending alarm so that it cannot end a later test in the same process.
    ~TAlarmGuard() { ::alarm(0); }
};

// Two sound deck lines with CRLF ends, naming cards that the commands below look up.
const char* deckText = "    2 [4E] - Orren Plateau\r\n    1 [4E] - Anchor Chain\r\n";

// Every command that loads the base, with the arguments it needs (a sound deck file).
std::vector<std::vector<std::string>> baseCommands(const std::string& deck,
                                                   const std::string& out) {
    // Eight commands; the count check after the loop expects exactly eight, so adding or removing
    // one here means changing that number too. Render writes out + ".png", and export-apprentice
    // writes to out; the existence checks after the loop look for out and out.dec.
    return {
        {"find", "Anchor Chain"},
        {"render", "Anchor Chain", "--out", out + ".png"},
        {"filter"},
        {"search", "Chain"},
        {"deck", "hand", deck},
        {"deck", "stats", deck},
        {"deck", "convert", deck},
        {"deck", "export-apprentice", deck, out},
    };
}

// Joins the words for failure messages only, with a trailing space after each; an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += w + " ";
    return text;
}

} // namespace

TEST(BrokenDataFolder, EveryCommandSaysWhichFileAndWhyAndEndsWithOne) {
    TAlarmGuard alarm;
    // Root ignores permission bits, so the two chmod cases below get a null reason and the loop
    // skips them.
    const bool root = ::geteuid() == 0;
    // what labels failures, breakIt damages the copied data folder, and file and reason must both
    // appear in the error text.
    struct TCase {
        const char* what;
        std::function<void(const std::string& data)> breakIt;
        const char* file;   // named in the message
        const char* reason; // the reason given
    };
    // Each lambda gets the data folder path and breaks exactly one thing in it.
    const TCase cases[] = {
        {"no data folder", [](const std::string& d) { std::filesystem::remove_all(d); }, "data",
         "No such file or directory"},
        {"the data folder is a file",
         [](const std::string& d) {
             std::filesystem::remove_all(d);
             // After the folder is removed, a regular file is written at the same path, so "data"
             // exists but is not a folder.
             WriteBytes(d, "not a folder");
         },
         "data", "not a folder"},
        {"no card list", [](const std::string& d) { std::filesystem::remove(d + "/cardlist.dat"); },
         "cardlist.dat", "No such file or directory"},
        {"the card list is a folder",
         [](const std::string& d) {
             std::filesystem::remove(d + "/cardlist.dat");
             std::filesystem::create_directory(d + "/cardlist.dat");
         },
         "cardlist.dat", "is a folder"},
        {"the card list is a FIFO",
         [](const std::string& d) {
             std::filesystem::remove(d + "/cardlist.dat");
             // ASSERT_EQ inside the lambda only returns from the lambda; the test is marked failed
             // but the loop still runs the commands.
             ASSERT_EQ(::mkfifo((d + "/cardlist.dat").c_str(), 0644), 0);
         },
         "cardlist.dat", "not a regular file"},
        {"the card list is a link to itself",
         [](const std::string& d) {
             std::filesystem::remove(d + "/cardlist.dat");
             // The link points at its own path, so resolving it loops until the system gives up
             // with that error.
             std::filesystem::create_symlink(d + "/cardlist.dat", d + "/cardlist.dat");
         },
         "cardlist.dat", "Too many levels of symbolic links"},
        {"the card list is garbage",
         [](const std::string& d) {
             // Builds 4000 bytes computed from the index; the loader must report that it found no
             // card line.
             std::string garbage;
             for (int i = 0; i < 4000; ++i)
                 garbage += static_cast<char>((i * 7919) % 251 == 9 ? 'x' : (i * 7919) % 251);
             WriteBytes(d + "/cardlist.dat", garbage);
         },
         "cardlist.dat", "no card line"},
        {"the card list is nothing but line ends",
         [](const std::string& d) {
             // One line end more than MaxCardListLines; the expected reason text must change if
             // that limit does.
             WriteBytes(d + "/cardlist.dat", std::string(MaxCardListLines + 1, '\n'));
         },
         "cardlist.dat", "has more than 4000000 lines"},
        {"no settings file",
         [](const std::string& d) { std::filesystem::remove(d + "/Zandor.ini"); }, "Zandor.ini",
         "No such file or directory"},
        {"the settings file is a folder",
         [](const std::string& d) {
             std::filesystem::remove(d + "/Zandor.ini");
             std::filesystem::create_directory(d + "/Zandor.ini");
         },
         "Zandor.ini", "is a folder"},
        {"the settings file is a FIFO",
         [](const std::string& d) {
             std::filesystem::remove(d + "/Zandor.ini");
             // If a command opened this FIFO for reading, it would wait for a writer; the alarm
             // guard ends such a run.
             ASSERT_EQ(::mkfifo((d + "/Zandor.ini").c_str(), 0644), 0);
         },
         "Zandor.ini", "not a regular file"},
        {"the card list cannot be read (not as root)",
         [](const std::string& d) { ::chmod((d + "/cardlist.dat").c_str(), 0); }, "cardlist.dat",
         root ? nullptr : "Permission denied"},
        {"the data folder cannot be read (not as root)",
         [](const std::string& d) { ::chmod(d.c_str(), 0); }, "data",
         root ? nullptr : "Permission denied"},
    };
    for (const TCase& c : cases) {
        // A null reason marks a case that cannot be checked in this run.
        if (!c.reason)
            continue; // root reads whatever the permissions say
        // A fresh temporary folder and sample data for each case, so the damage of one case never
        // reaches the next.
        TTempDir dir;
        const std::string data = dir.File("data");
        std::filesystem::create_directory(data);
        CopySampleData(data);
        // The deck lives outside the data folder, so breaking the data folder leaves the deck file
        // sound.
        WriteBytes(dir.File("deck.dec"), deckText);
        {
            // The sound folder first: every command works on it.
            for (const auto& words : baseCommands(dir.File("deck.dec"), dir.File("out0"))) {
                std::vector<std::string> args{"--data", data};
                args.insert(args.end(), words.begin(), words.end());
                std::ostringstream out, err;
                // The first pass proves every command succeeds before the damage, so a later exit
                // code of 1 is caused by breakIt. Its outputs go to out0 so they do not trip the
                // checks on out and out.dec.
                EXPECT_EQ(RunCommandLine(args, out, err), 0)
                    << "sound folder: " << joined(words) << err.str();
            }
        }
        // From here on the folder is broken, for every command.
        c.breakIt(data);
        int n = 0;
        for (const auto& words : baseCommands(dir.File("deck.dec"), dir.File("out"))) {
            std::vector<std::string> args{"--data", data};
            args.insert(args.end(), words.begin(), words.end());
            std::ostringstream out, err;
            const std::string label = std::string(c.what) + ": " + joined(words);
            EXPECT_EQ(RunCommandLine(args, out, err), 1) << label;
            // Nothing may reach standard output; all of the explanation belongs in err.
            EXPECT_EQ(out.str(), "") << label; // "XNOCARD" means a card, not the base, is missing
            EXPECT_NE(err.str().find(c.file), std::string::npos) << label << err.str();
            // The file name and the reason are checked separately, so a message naming only one of
            // them fails.
            EXPECT_NE(err.str().find(c.reason), std::string::npos) << label << err.str();
            ++n;
        }
        // Nothing was written by a command that refused.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.dec"))) << c.what;
        // Guards against the command list silently shrinking.
        EXPECT_EQ(n, 8);
        ::chmod(data.c_str(), 0755);
    }
}

TEST(BrokenDataFolder, DeckFilesThatCannotBeDecksAreRefusedUnread) {
    TAlarmGuard alarm;
    TTempDir dir;
    // Here the data folder is the temporary folder itself, so the deck files sit beside the card
    // base.
    CopySampleData(dir.Path());
    ASSERT_EQ(::mkfifo(dir.File("fifo.dec").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.dec"));
    // A few MB of line ends would be millions of lines, and gigabytes of them in a large file.
    WriteBytes(dir.File("line-ends.dec"), std::string(DeckTextLimits.MaxLines + 1, '\n'));
    WriteBytes(dir.File("large.dec"),
               std::string(static_cast<std::size_t>(DeckTextLimits.MaxBytes) + 1, 'x'));
    const struct {
        std::string deck;
        const char* reason;
    } decks[] = {
        {dir.File("fifo.dec"), "not a regular file"},
        {dir.File("folder.dec"), "is a folder"},
        {"/dev/zero", "not a regular file"},
        {dir.File("missing.dec"), "No such file or directory"},
        {dir.File("line-ends.dec"), "has more than 100000 lines"},
        {dir.File("large.dec"), "is too large"},
    };
    for (const auto& d : decks) {
        // Every command that reads a deck or a deck list.
        const std::vector<std::string> commands[] = {
            {"deck", "hand", d.deck},
            {"deck", "stats", d.deck},
            {"deck", "convert", d.deck},
            {"deck", "odds", d.deck, "--card", "Anchor Chain"},
            {"deck", "export-text", d.deck},
            {"deck", "import", d.deck},
            {"proxies", d.deck, "--out", dir.File("proxies.pdf")},
        };
        for (const auto& words : commands) {
            std::vector<std::string> args{"--data", dir.Path()};
            args.insert(args.end(), words.begin(), words.end());
            std::ostringstream out, err;
            EXPECT_EQ(RunCommandLine(args, out, err), 1) << joined(words);
            // The error must name the deck path exactly as it was given.
            EXPECT_NE(err.str().find(d.deck), std::string::npos) << err.str();
            EXPECT_NE(err.str().find(d.reason), std::string::npos) << joined(words) << err.str();
        }
        // A refused proxies command must not leave a partial PDF behind.
        EXPECT_FALSE(std::filesystem::exists(dir.File("proxies.pdf")));
        std::ostringstream out, err;
        // export-apprentice takes a second path, so it is checked on its own: only the reason is
        // matched, and the target must not exist afterwards.
        EXPECT_EQ(RunCommandLine({"--data", dir.Path(), "deck", "export-apprentice", d.deck,
                                  dir.File("exported.dec")},
                                 out, err),
                  1);
        EXPECT_NE(err.str().find(d.reason), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir.File("exported.dec")));
    }
}

TEST(ExportApprentice, RefusesEveryNameOfTheDeckItReadsAndTheDeckSurvives) {
    TTempDir dir;
    CopySampleData(dir.Path());
    const std::string deck = dir.File("decks/tidewall.dec");
    // Kept so that each case can prove the deck's bytes survived.
    const std::string original = ReadBytes(deck);
    ASSERT_FALSE(original.empty());
    std::filesystem::create_symlink(deck, dir.File("link.dec"));
    // A relative link is resolved from the folder holding the link, so it too names the deck.
    std::filesystem::create_symlink("decks/tidewall.dec", dir.File("relative-link.dec"));
    // A hard link shares the deck's file under another name; only comparing the files themselves,
    // not the paths, catches it.
    std::filesystem::create_hard_link(deck, dir.File("hard.dec"));
    // A link to the decks folder, so "decklinks/tidewall" plus ".dec" reaches the deck through it.
    std::filesystem::create_directory_symlink(dir.File("decks"), dir.File("decklinks"));
    std::filesystem::create_directory(dir.File("folder.dec"));
    const struct {
        std::string out;
        int code;
        // Blank or whitespace-only names end with 2, while every other refusal ends with 1.
        const char* says;
    } cases[] = {
        {deck, 1, "is the deck being exported"},
        {dir.File("decks/tidewall"), 1, "is the deck being exported"}, // ".dec" appended
        {dir.File("decks/../decks/./tidewall.dec"), 1, "is the deck being exported"},
        {dir.File("link.dec"), 1, "is the deck being exported"},
        {dir.File("link"), 1, "is the deck being exported"},
        {dir.File("relative-link.dec"), 1, "is the deck being exported"},
        {dir.File("hard.dec"), 1, "is the deck being exported"},
        {dir.File("decklinks/tidewall"), 1, "is the deck being exported"},
        {"", 2, "empty name"},
        {"   ", 2, "empty name"},
        {dir.File("decks"), 1, "is a folder"},
        {dir.File("decks/"), 1, "is a folder"},
        {dir.File("folder"), 1, "is a folder"}, // a folder once ".dec" is added
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine({"--data", dir.Path(), "deck", "export-apprentice", deck, c.out},
                                 out, err),
                  c.code)
            << "\"" << c.out << "\"";
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.out << ": " << err.str();
        // After every refusal the deck is unchanged, and the link and the folder below were not
        // replaced.
        EXPECT_EQ(ReadBytes(deck), original) << c.out;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.dec")));
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.dec")));
    }
    // Another file is written; a link to another file is written through and stays a link.
    WriteBytes(dir.File("target.dec"), "old\r\n");
    // The output name "to-target" gets ".dec" appended, reaching this link, which points at a
    // different file and is therefore allowed.
    std::filesystem::create_symlink("target.dec", dir.File("to-target.dec"));
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine(
                  {"--data", dir.Path(), "deck", "export-apprentice", deck, dir.File("to-target")},
                  out, err),
              0)
        << err.str();
    // The export writes through the link rather than replacing the link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("to-target.dec")));
    // rfind with position 0 is a starts-with check: the target now begins with the NAME line taken
    // from the deck.
    EXPECT_EQ(ReadBytes(dir.File("target.dec")).rfind("//NAME: tidewall\r\n", 0), 0u);
    EXPECT_EQ(ReadBytes(deck), original);
}
