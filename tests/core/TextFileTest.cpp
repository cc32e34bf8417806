/*
 * Tests the text-file helpers: splitting and counting lines, reading with size and line limits,
 * refusing anything that is not a regular file, path helpers, and writing a whole file through a
 * temporary in the same folder. The writer tests check several behaviours. The old file must stay
 * whole when a write fails, and no temporary may be left. Symbolic links must be written through
 * and kept, a file size limit must fail the write instead of ending the process, and stale
 * temporaries of the same file must be cleared. Some tests use POSIX calls for named pipes,
 * resource limits and child processes.
 */
#include "core/UTextFile.h"
#include "tests/testkit/TestKit.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace zandor;
using namespace zandor::test;

TEST(TextFile, SplitsEveryKindOfLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR, LF and CRLF each end a line, and LF followed by CR counts as two ends; a final line end
    // adds no empty last line, and high bytes and tabs pass through unchanged. For "\r\r\n\n" the
    // ends are CR, CRLF and LF, giving three empty lines.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"\r\n", {""}},
        {"x\xE9\ty\r\n", {"x\xE9\ty"}},
        {"\r\r\n\n", {"", "", ""}},
        {"\n\r", {"", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        SplitLines(c.text, lines);
        EXPECT_EQ(lines, c.lines);
        // The count taken before a file is split agrees with the split.
        EXPECT_EQ(CountLines(c.text), c.lines.size()) << testing::PrintToString(c.text);
    }
}

TEST(TextFile, AFileOfLineEndsIsRefusedBeforeItsLinesAreMade) {
    TTempDir dir;
    WriteBytes(dir.File("five.txt"), "a\nb\r\nc\rd\n\n"); // 10 bytes, 5 lines
    // TTextLimits holds a byte limit, then a line limit, and a file exactly at either limit is
    // still read.
    const struct {
        TTextLimits limits;
        const char* reason; // nullptr: read
    } cases[] = {
        {{10, 5}, nullptr},
        {{10, 4}, "has more than 4 lines"},
        {{9, 5}, "too large"},
    };
    for (const auto& c : cases) {
        std::string reason;
        const auto lines = ReadTextLines(dir.File("five.txt"), &reason, c.limits);
        // Lines exist exactly when no reason is expected; ASSERT stops the test before the
        // dereference below.
        ASSERT_EQ(lines.has_value(), c.reason == nullptr) << reason;
        if (c.reason)
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        else
            EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "d", ""}));
    }
}

TEST(TextFile, MissingFileReadsAsNothing) {
    TTempDir dir;
    EXPECT_FALSE(ReadTextLines(dir.File("absent.dat")).has_value());
    EXPECT_FALSE(ReadTextLines(dir.Path()).has_value()); // a folder is no file
}

TEST(TextFile, WriteReplacesTheFileAndLeavesNoTemporary) {
    TTempDir dir;
    const std::string path = dir.File("cardlist.dat");
    WriteBytes(path, "old\r\n");
    ASSERT_TRUE(WriteTextLines(path, {"one", "two"}).Ok);
    // Lines are written with CRLF endings, and the old contents are fully replaced.
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    // Only the target file remains, so no temporary is left behind.
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"cardlist.dat"});
}

TEST(TextFile, FailedWriteKeepsTheOldFileWholeAndIsReported) {
    TTempDir dir;
    const std::string path = dir.File("cardlist.dat");
    const std::string old = "first line\r\nsecond line\r\n";
    WriteBytes(path, old);
    // Limit the size of any file this process writes so the write fails midway, as a
    // full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 64 bytes is far below the 1300 bytes of 100 lines of 11 characters plus CRLF, so the write
    // fails partway.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const TWriteResult result = WriteTextLines(path, std::vector<std::string>(100, "a long line"));
    // The limit is restored right after the write, before any other file output of the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("cardlist.dat"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"cardlist.dat"});
}

TEST(TextFile, WriteIntoMissingFolderFails) {
    TTempDir dir;
    EXPECT_FALSE(WriteTextLines(dir.File("no/such/file.dat"), {"x"}).Ok);
}

TEST(TextFile, PathPieces) {
    EXPECT_EQ(ExtractFileDir("/a/b/c.dec"), "/a/b");
    EXPECT_EQ(ExtractFileDir("c.dec"), "");
    EXPECT_EQ(ExtractFileName("/a/b/c.dec"), "c.dec");
    EXPECT_EQ(IncludeTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingSeparator("/a/"), "/a/");
}

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrTooLargeWithTheReason) {
    TTempDir dir;
    WriteBytes(dir.File("eleven.txt"), "eleven byte");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // /dev/null is a device, not a regular file, and is refused like the pipe; 11 bytes against a
    // limit of 11 is read, while a limit of 10 is too small.
    const struct {
        std::string path;
        long long maxSize;
        const char* reason; // nullptr: read
    } cases[] = {
        {dir.File("eleven.txt"), 11, nullptr},
        {dir.File("eleven.txt"), 10, "too large"},
        {dir.File("fifo"), MaxReadFileSize, "not a regular file"},
        {dir.File("folder"), MaxReadFileSize, "is a folder"},
        {"/dev/null", MaxReadFileSize, "not a regular file"},
        {dir.File("missing"), MaxReadFileSize, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // contents starts as "old", so the test can see that a refused read empties it.
        std::string contents = "old", reason;
        const bool read = ReadWholeFile(c.path, contents, &reason, c.maxSize);
        EXPECT_EQ(read, c.reason == nullptr) << c.path;
        if (c.reason) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
            EXPECT_EQ(contents, "") << c.path;
        } else {
            EXPECT_EQ(contents, "eleven byte");
        }
    }
    std::string reason;
    // ReadTextLines refuses the pipe too, with the same reason.
    EXPECT_FALSE(ReadTextLines(dir.File("fifo"), &reason));
    EXPECT_NE(reason.find("not a regular file"), std::string::npos);
}

TEST(AtomicWriter, WritesThroughLinksAndKeepsThem) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/file.dat"), "old\r\n");
    // A relative link, a link to that link, and a link to a file that does not exist yet.
    std::filesystem::create_symlink("real/file.dat", dir.File("relative.dat"));
    std::filesystem::create_symlink(dir.File("relative.dat"), dir.File("chain.dat"));
    std::filesystem::create_symlink(dir.File("real/new.dat"), dir.File("dangling.dat"));
    const struct {
        std::string written;
        std::string lands;
    } cases[] = {
        {dir.File("relative.dat"), dir.File("real/file.dat")},
        {dir.File("chain.dat"), dir.File("real/file.dat")},
        {dir.File("dangling.dat"), dir.File("real/new.dat")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string text = "line " + std::to_string(++n);
        // Each write must reach the final target while the name written to stays a link; the
        // dangling link's write creates real/new.dat.
        ASSERT_TRUE(WriteTextLines(c.written, {text}).Ok) << c.written;
        EXPECT_TRUE(std::filesystem::is_symlink(c.written)) << c.written;
        EXPECT_EQ(ReadBytes(c.lands), text + "\r\n") << c.written;
    }
    // Nothing but the files and links themselves is left in either folder.
    EXPECT_EQ(ListFolder(dir.File("real")).size(), 2u);
    EXPECT_EQ(ListFolder(dir.Path()).size(), 4u);
}

TEST(AtomicWriter, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    TTempDir dir;
    const std::string path = dir.File("programm.dat");
    WriteBytes(path, "old\r\n");
    // In a child, with SIGXFSZ left at its default action, which ends a process that writes
    // past the limit unless the writer ignores it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits signal dispositions from the parent, where another test may have set
        // SIGXFSZ to be ignored, so the default is set again here.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
        // With a 100-byte limit against 1300 bytes, the child exits 10 if the write succeeded, 11
        // if it failed without naming "File too large", and 0 only when it failed with that
        // reason.
        const TWriteResult r = WriteTextLines(path, std::vector<std::string>(100, "a long line"));
        ::_exit(r.Ok ? 10 : r.Error.find("File too large") == std::string::npos ? 11 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED is false if a signal ended the child, which is what this test guards against.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"programm.dat"});
}

TEST(AtomicWriter, StaleTemporariesOfTheFileAreRemovedByItsNextWrite) {
    TTempDir dir;
    // The file's own pattern is a dot, the file name, a dot and six characters.
    // ".cardlist.dat.toolong7" has seven, and neither the undotted name nor the other file's
    // temporary matches; the matching folder is kept.
    for (const char* name :
         {".cardlist.dat.a1B2c3", ".cardlist.dat.XXXXXX", ".rulecards.dat.a1B2c3",
          ".cardlist.dat.toolong7", "cardlist.dat.a1B2c3"})
        WriteBytes(dir.File(name), "left by a killed write");
    std::filesystem::create_directory(dir.File(".cardlist.dat.folder"));
    ASSERT_TRUE(WriteTextLines(dir.File("cardlist.dat"), {"new"}).Ok);
    // Only the two of the file's own pattern went; another file's, other names and a
    // folder stay.
    EXPECT_EQ(
        ListFolder(dir.Path()),
        (std::vector<std::string>{".cardlist.dat.folder", ".cardlist.dat.toolong7",
                                  ".rulecards.dat.a1B2c3", "cardlist.dat", "cardlist.dat.a1B2c3"}));
}

TEST(AtomicWriter, ANameWithoutAFileIsRefused) {
    TTempDir dir;
    // A trailing slash leaves no file name, so the write fails with the system's "Is a directory"
    // text and creates nothing in the folder.
    const TWriteResult r = WriteTextLines(dir.Path() + "/", {"x"});
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("Is a directory"), std::string::npos) << r.Error;
    EXPECT_TRUE(ListFolder(dir.Path()).empty());
}
