// The data folder's lock between processes (a second writer queues, gives up naming the
// holder, and gets the lock the moment the holder ends however it ends), the identity of a
// file on disk, and the settings file as a private-profile file: hand edits made while the
// program runs survive its writes.
#include "core/UCardDatabase.h"
#include "core/UDataLock.h"
#include "core/UIniFile.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zandor;
using namespace zandor::test;

namespace {

// A child process that takes the lock as "zandor-library", says so through a pipe, and
// holds it for holdMs (or until killed).
struct THolder {
    // Stays -1 only if fork fails; the child never returns from the constructor, so a constructed
    // holder always has the child's pid here.
    pid_t Pid = -1;
    // Returns only after the child has reported through the pipe, so the caller's next lock
    // attempt meets a folder that another process already holds.
    THolder(const std::string& folder, int holdMs) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // Flushes buffered output first so the child does not write a second copy of it.
        std::fflush(nullptr);
        Pid = ::fork();
        if (Pid == 0) {
            ::close(ready[0]);
            SetDataLockProgram("zandor-library");
            // A wait of 0, as the tests use when no other process holds the folder.
            TDataLock lock(folder, 0);
            const char held = lock.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            // The child exits with _exit, which runs no destructors, so the lock object is never
            // released in code and goes only when the process ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        // Blocks until the child writes its byte; a child that dies first closes the pipe, read
        // returns 0 and the check fails.
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        EXPECT_EQ(held, 'y');
        ::close(ready[0]);
    }
    // Reaps the child so no finished process is left behind; the raw status is returned, not
    // decoded.
    int Wait() {
        int status = 0;
        ::waitpid(Pid, &status, 0);
        return status;
    }
};

// Elapsed seconds on the monotonic clock, so time adjustments cannot skew the wait checks.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Each case starts a fresh holder in a fresh folder, then asks for the same lock from this process
// with a bounded wait.
TEST(DataLock, ASecondWriterQueuesOrGivesUpNamingTheHolder) {
    struct TCase {
        const char* what;
        int holdMs;  // how long the other process holds the lock
        int waitMs;  // how long this one waits
        bool killIt; // the holder is killed instead of ending
        bool expectHeld;
    };
    // Worked case: a 300 ms holder against a 5000 ms wait should end with the lock got about 0.3 s
    // in, well under the 4 s bound checked below.
    const TCase cases[] = {
        {"the holder ends within the wait: queued", 300, 5000, false, true},
        {"the holder is killed: the system releases the lock", 60000, 5000, true, true},
        {"the holder outlasts the wait: refused", 3000, 200, false, false},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        THolder holder(dir.Path(), c.holdMs);
        if (c.killIt) {
            // Kills the holder 200 ms in, while this thread is still blocked inside the TDataLock
            // constructor below; it is detached because nothing joins it from the blocked thread.
            std::thread killer([pid = holder.Pid] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::kill(pid, SIGKILL);
            });
            killer.detach();
        }
        const auto start = std::chrono::steady_clock::now();
        {
            TDataLock lock(dir.Path(), c.waitMs);
            EXPECT_EQ(lock.Held(), c.expectHeld) << c.what;
            if (!c.expectHeld) {
                // A refusal must come only after most of the wait: for 200 ms that is at least
                // 0.18 s.
                EXPECT_GE(secondsSince(start), c.waitMs / 1000.0 * 0.9) << c.what;
                // The child set its program name with SetDataLockProgram, so the error must name
                // that program and the child's pid.
                const std::string holderText =
                    "zandor-library (process " + std::to_string(holder.Pid) + ")";
                EXPECT_NE(lock.Error().find(holderText), std::string::npos)
                    << c.what << ": " << lock.Error();
                EXPECT_NE(lock.Error().find("nothing was changed"), std::string::npos) << c.what;
            } else {
                EXPECT_TRUE(lock.Error().empty()) << c.what;
                // Well under the 5 s wait, showing the lock came when the holder ended or was
                // killed, not near the deadline.
                EXPECT_LT(secondsSince(start), 4.0) << c.what;
            }
        }
        // In the refused case the holder is still sleeping through its 3 s, so it is killed to
        // keep Wait from blocking.
        if (!c.expectHeld)
            ::kill(holder.Pid, SIGKILL);
        // Every case reaps its holder before the next one starts.
        holder.Wait();
    }
}

// Within one process, taking the lock again on the same folder succeeds, and only the end of the
// outermost holder frees the file lock.
TEST(DataLock, NestsWithinAProcessAndIsReleasedWithTheOutermost) {
    TTempDir dir;
    {
        TDataLock outer(dir.Path(), 0);
        ASSERT_TRUE(outer.Held());
        {
            // Another spelling of the same folder is the same lock.
            TDataLock inner(dir.Path() + "/", 0);
            EXPECT_TRUE(inner.Held());
        }
        // The inner lock has ended, yet the folder stays held because the outer one still holds
        // it.
        EXPECT_TRUE(HoldsDataLock(dir.Path()));
        // Another process cannot have it meanwhile.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        // The child exits 0 only when it can open the lock file but a non-blocking exclusive flock
        // on it fails.
        if (child == 0) {
            // The child's copy of the registry is not the lock: it is cleared by a fresh
            // open of the file, which the kernel refuses while the parent holds it.
            const int fd = ::open((dir.Path() + "/" + std::string(DataLockFile)).c_str(), O_RDWR);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Anything but a normal exit with 0 means the child got the lock or could not open the
        // file.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The outer lock's scope has ended, so this process no longer counts as holding the folder.
    EXPECT_FALSE(HoldsDataLock(dir.Path()));
    // Released: a fresh descriptor gets it at once.
    const int fd = ::open((dir.Path() + "/" + std::string(DataLockFile)).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes flock return at once; 0 means the lock was free.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// A stamp taken before a change must differ from one taken after it, but not after a plain read or
// no change at all.
TEST(FileStamp, EveryWayOfChangingAFileChangesItsStamp) {
    struct TCase {
        const char* what;
        std::function<void(const std::string& path)> change;
        bool same;
    };
    const TCase cases[] = {
        {"left alone", [](const std::string&) {}, true},
        {"read", [](const std::string& p) { ReadBytes(p); }, true},
        {"rewritten in place with the same size",
         [](const std::string& p) {
             // The size stays at six bytes, so the pause keeps this write from landing in the same
             // instant as the first one.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             FILE* f = std::fopen(p.c_str(), "r+");
             // Overwrites the first four of the six bytes in place, keeping both the file and its
             // length.
             std::fputs("ZZZZ", f);
             std::fclose(f);
         },
         false},
        {"replaced by a rename", [](const std::string& p) { WriteTextLines(p, {"abcd"}); }, false},
        {"grown", [](const std::string& p) { WriteBytes(p, "abcd\r\nmore\r\n"); }, false},
        {"removed", [](const std::string& p) { std::remove(p.c_str()); }, false},
    };
    // Every case writes the same six-byte file in a fresh folder before taking the first stamp.
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string path = dir.File("cardlist.dat");
        WriteBytes(path, "abcd\r\n");
        const TFileStamp before = StampOf(path);
        ASSERT_TRUE(before.Exists);
        c.change(path);
        EXPECT_EQ(StampOf(path) == before, c.same) << c.what;
    }
    // A path that does not exist gives a stamp with Exists false rather than an error.
    EXPECT_FALSE(StampOf("/no/such/file").Exists);
}

// Each case edits the file on disk after the program has read it; the program's write must land on
// the edited file, changing only its own key.
TEST(PrivateProfile, AKeyWrittenAfterAHandEditKeepsTheHandEdit) {
    const std::string start = JoinLines(
        {"; the user's own notes", "[Location]", "Pic=/pictures", "", "[Print]", "UseOsn=1"});
    struct TCase {
        const char* what;
        std::vector<std::string> handEdited; // the file after the user's edit
        std::function<TWriteResult(TIniFile&)> write;
        std::vector<std::string> expected;
    };
    // Expected files are the hand-edited ones with just the written key changed, added or removed;
    // in the third case the new key goes after the last key of its section, before the blank line.
    const TCase cases[] = {
        {"a key added by hand in another section",
         {"; the user's own notes", "[Location]", "Pic=/pictures", "", "[Print]", "UseOsn=1",
          "UseBord=1"},
         [](TIniFile& i) { return i.WriteString("Location", "Pic", "/art"); },
         {"; the user's own notes", "[Location]", "Pic=/art", "", "[Print]", "UseOsn=1",
          "UseBord=1"}},
        {"a value changed by hand in the written section",
         {"; the user's own notes", "[Location]", "Pic=/pictures", "Deck=/mine", "", "[Print]",
          "UseOsn=0"},
         [](TIniFile& i) { return i.WriteString("Location", "Pic", "/art"); },
         {"; the user's own notes", "[Location]", "Pic=/art", "Deck=/mine", "", "[Print]",
          "UseOsn=0"}},
        {"a section added and a comment removed by hand",
         {"[Location]", "Pic=/pictures", "", "[Print]", "UseOsn=1", "", "[Mine]", "Colour=teal"},
         [](TIniFile& i) { return i.WriteBool("Print", "Use5MM", true); },
         {"[Location]", "Pic=/pictures", "", "[Print]", "UseOsn=1", "Use5MM=1", "", "[Mine]",
          "Colour=teal"}},
        {"a batch of keys into a section removed by hand",
         {"; the user's own notes", "[Location]", "Pic=/pictures"},
         [](TIniFile& i) {
             // The section is gone from the edited file, so the batch recreates it at the end,
             // with no blank line before it.
             return i.WriteStrings("Print", {{"UseOsn", "0"}, {"UseBord", "1"}});
         },
         {"; the user's own notes", "[Location]", "Pic=/pictures", "[Print]", "UseOsn=0",
          "UseBord=1"}},
        {"a key deleted while the user added another",
         {"; the user's own notes", "[Location]", "Pic=/pictures", "Deck=/mine", "", "[Print]",
          "UseOsn=1"},
         [](TIniFile& i) { return i.DeleteKey("Location", "Pic"); },
         {"; the user's own notes", "[Location]", "Deck=/mine", "", "[Print]", "UseOsn=1"}},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string path = dir.File("Zandor.ini");
        WriteBytes(path, start);
        TIniFile settings(path);
        // A read before the edit, so the object has already seen the original text.
        ASSERT_EQ(settings.ReadString("Print", "UseOsn", ""), "1");
        // The user edits the file while the program runs: its reads see the edit too.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The 20 ms pause before the edit keeps it from sharing the first write's instant.
        WriteBytes(path, JoinLines(c.handEdited));
        ASSERT_TRUE(c.write(settings).Ok) << c.what;
        EXPECT_EQ(ReadBytes(path), JoinLines(c.expected)) << c.what;
        // The object's lines must match the disk afterwards, not the text it first read.
        EXPECT_EQ(settings.Lines(), c.expected) << c.what;
    }
}

TEST(PrivateProfile, ReadsSeeTheFileAsItIsNow) {
    TTempDir dir;
    const std::string path = dir.File("Zandor.ini");
    WriteBytes(path, JoinLines({"[Edition]", "EM=Emberhold"}));
    // A const object still sees later changes, so reads go to the file as it is on disk.
    const TIniFile settings(path);
    EXPECT_EQ(settings.ReadSection("Edition"), std::vector<std::string>{"EM"});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteBytes(path, JoinLines({"[Edition]", "TM=Thornmere", "EM=Emberhold"}));
    // Keys come in file order, the new TM first.
    EXPECT_EQ(settings.ReadSection("Edition"), (std::vector<std::string>{"TM", "EM"}));
    // Section and key names match without regard to case.
    EXPECT_EQ(settings.ReadString("edition", "tm", ""), "Thornmere");
    std::remove(path.c_str());
    // Once the file is removed, no section is found in it.
    EXPECT_FALSE(settings.SectionExists("Edition"));
}

// A file rejected on opening must refuse later writes, give the reason, and stay byte for byte as
// it was.
TEST(PrivateProfile, ASettingsFileThatCouldNotBeReadIsNeverWritten) {
    struct TCase {
        const char* what;
        std::string contents;
        const char* reason;
    };
    // MaxLines + 1 newlines make one line more than the limit allows.
    const TCase cases[] = {
        {"more lines than a settings file may have", std::string(DataTextLimits.MaxLines + 1, '\n'),
         "lines"},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string path = dir.File("Zandor.ini");
        WriteBytes(path, c.contents);
        TIniFile settings;
        // Open reports the failure; the object is still used afterwards to show that writes are
        // refused.
        EXPECT_FALSE(settings.Open(path));
        const TWriteResult written = settings.WriteString("Location", "Pic", "/art");
        EXPECT_FALSE(written.Ok) << c.what;
        EXPECT_NE(written.Error.find(c.reason), std::string::npos) << written.Error;
        EXPECT_NE(written.Error.find("nothing was changed"), std::string::npos) << written.Error;
        EXPECT_EQ(ReadBytes(path), c.contents) << c.what;
    }
}

// Sections A, b, a and B repeat names that differ only in case; lookups stop at the first match of
// each name.
TEST(PrivateProfile, LookupsFollowTheFirstSectionAndKeyOfAName) {
    TIniFile settings;
    settings.LoadFromText("", JoinLines({"[A]", "k=1", "K=2", "; k=3", "[b]", "x=4", "[a]", "k=5",
                                         "j=6", "[B]", "y=7"}));
    // "a" finds the first [A], and "K" finds k=1 before K=2.
    EXPECT_EQ(settings.ReadString("a", "K", ""), "1");
    // j=6 sits in the later [a], which lookups never reach.
    EXPECT_EQ(settings.ReadString("A", "j", "none"), "none"); // only the first [A] counts
    EXPECT_EQ(settings.ReadString("B", "x", ""), "4");
    // y=7 sits in the later [B], so [b] does not have it.
    EXPECT_EQ(settings.ReadString("b", "y", "none"), "none");
    // A key added to a section is found at once, and so is one after it.
    settings.WriteString("b", "z", "8");
    // The new key went into the first [b], and a lookup for it in either case finds it.
    EXPECT_EQ(settings.ReadString("B", "Z", ""), "8");
    EXPECT_EQ(settings.ReadString("a", "k", ""), "1");
    // The added key follows the existing x in the first [b].
    EXPECT_EQ(settings.ReadSection("b"), (std::vector<std::string>{"x", "z"}));
}

// A save must refuse when the data file on disk is no longer the one that was loaded, and leave
// the other program's version as it is.
TEST(DataFileSave, AFileChangedOnDiskSinceItWasReadIsNotSavedOver) {
    struct TCase {
        const char* what;
        std::function<void(const std::string& path)> change;
    };
    const TCase cases[] = {
        {"rewritten by another program",
         [](const std::string& p) { WriteTextLines(p, {"Ember Moth\tEM\tR\t"}); }},
        {"removed", [](const std::string& p) { std::remove(p.c_str()); }},
        {"grown in place",
         [](const std::string& p) {
             FILE* f = std::fopen(p.c_str(), "a");
             std::fputs("Ember Moth\tEM\tR\t\r\n", f);
             std::fclose(f);
         }},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        WriteBytes(dir.File("cardlist.dat"), "Ashen Vow\tEM\tR\t\r\n");
        WriteBytes(dir.File("Zandor.ini"), "[Edition]\r\nEM=Emberhold\r\n");
        TCardDatabase db;
        LoadCardDatabase(db, dir.Path(), dir.Path());
        // The pause keeps the change from sharing the load's instant.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.change(dir.File("cardlist.dat"));
        const bool existed = FileExists(dir.File("cardlist.dat"));
        // The other program's bytes are kept to check that the refused save did not touch them.
        const std::string theirs = existed ? ReadBytes(dir.File("cardlist.dat")) : "";
        const TWriteResult saved = SaveDataFile(db, CardListFile, db.CardLines);
        EXPECT_FALSE(saved.Ok) << c.what;
        EXPECT_NE(saved.Error.find("changed by another program"), std::string::npos) << c.what;
        // A removed file is not recreated by the refused save.
        EXPECT_EQ(FileExists(dir.File("cardlist.dat")), existed) << c.what;
        if (existed) {
            EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), theirs) << c.what;
        }
        // Read again, the base may be saved.
        ReloadChangedDataFiles(db);
        // After the changed files are read again, the same save is no longer refused.
        EXPECT_TRUE(SaveDataFile(db, CardListFile, db.CardLines).Ok) << c.what;
    }
}
