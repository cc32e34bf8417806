/*
 * Tests how the program finds its folders from the folder it runs from and the user's environment:
 * the data folder in use, the help file, the folder its dialogs start in, and the first-start copy
 * of installed data into the user's folder. The fixture builds a temporary prefix with a bin
 * folder; installShare adds the installed share folder only when a test calls it, so each test can
 * check behaviour both before and after an install.
 */
#include "core/UInstallPaths.h"
#include "tests/testkit/TestKit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zandor;
using namespace zandor::test;

namespace fs = std::filesystem;

namespace {

// A prefix with PREFIX/bin, and optionally PREFIX/share/zandor-library with a sample.
struct InstallPaths : ::testing::Test {
    TTempDir dir;
    std::string bin = dir.File("prefix/bin");
    std::string share = dir.File("prefix/share/zandor-library");
    // The first folder plays the XDG data home, the second the home folder, as the fallback cases
    // below show.
    TUserEnvironment env{dir.File("xdg"), dir.File("home")};
    // Only bin exists at the start; nothing counts as installed until installShare runs.
    void SetUp() override { fs::create_directories(bin); }
    void installShare() {
        fs::create_directories(share + "/data/pics");
        fs::create_directories(share + "/help");
        // @PICDIR@ is replaced on copying: the copied file must read Pic= followed by the user's
        // data folder plus /pics.
        WriteBytes(share + "/data/Zandor.ini", "[Location]\r\nPic=@PICDIR@\r\n");
        WriteBytes(share + "/data/cardlist.dat", "Gull Herald\t4E\t\r\n");
        WriteBytes(share + "/data/pics/4E.jpg", "picture");
        WriteBytes(share + "/help/mRuleE.hlp", "<html></html>");
    }
};

} // namespace

TEST_F(InstallPaths, TheDataFolderInUse) {
    // Nothing installed and no folder beside the program: the folder beside it.
    EXPECT_EQ(ChosenDataDir(bin, env), bin + "/data");
    installShare();
    EXPECT_EQ(InstalledShareDir(bin), share);
    // An empty or relative XDG folder is ignored and the home folder's .local/share is used
    // instead.
    const struct {
        TUserEnvironment env;
        std::string expected;
    } cases[] = {
        {{dir.File("xdg"), dir.File("home")}, dir.File("xdg/zandor-library/data")},
        {{"", dir.File("home")}, dir.File("home/.local/share/zandor-library/data")},
        {{"relative/xdg", dir.File("home")}, dir.File("home/.local/share/zandor-library/data")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserDataDir(c.env), c.expected);
        EXPECT_EQ(ChosenDataDir(bin, c.env), c.expected);
    }
    // A writable data folder beside the program (a build folder) wins over the user's.
    fs::create_directories(bin + "/data");
    EXPECT_EQ(ChosenDataDir(bin, env), bin + "/data");
    // Root ignores permission bits, so the read-only check means nothing there.
    if (::geteuid() != 0) {
        // Read and search only: the folder beside the program is no longer writable, so the user's
        // folder is chosen.
        fs::permissions(bin + "/data", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(ChosenDataDir(bin, env), dir.File("xdg/zandor-library/data"));
        // Restores write access so the temporary folder can be removed.
        fs::permissions(bin + "/data", fs::perms::owner_all);
    }
}

TEST_F(InstallPaths, TheHelpFileBesideTheProgramOrInstalled) {
    // With nothing installed the path beside the program is returned even though no file is there.
    EXPECT_EQ(HelpFilePath(bin), bin + "/help/mRuleE.hlp");
    installShare();
    EXPECT_EQ(HelpFilePath(bin), share + "/help/mRuleE.hlp");
    fs::create_directories(bin + "/help");
    WriteBytes(bin + "/help/mRuleE.hlp", "<html></html>");
    // A help file beside the program wins over the installed one.
    EXPECT_EQ(HelpFilePath(bin), bin + "/help/mRuleE.hlp");
}

TEST_F(InstallPaths, TheDialogsOfAnInstalledProgramStartInTheUsersDecks) {
    const std::string userData = dir.File("xdg/zandor-library/data");
    // Run from its own folder, the program starts the dialogs there, whatever the data.
    EXPECT_EQ(UserFilesDir(bin, bin + "/data", env), bin);
    EXPECT_EQ(UserFilesDir(bin, userData, env), bin);
    installShare();
    // A trailing slash on the data folder does not change the match.
    EXPECT_EQ(UserFilesDir(bin, bin + "/data/", env), bin);
    EXPECT_EQ(UserFilesDir(bin, dir.File("elsewhere"), env), bin);
    // Installed, with the user's data in use: its decks, or the folder that holds the data.
    EXPECT_EQ(UserFilesDir(bin, userData, env), dir.File("xdg/zandor-library"));
    fs::create_directories(userData + "/decks");
    // Once the data folder holds a decks folder, dialogs start there.
    EXPECT_EQ(UserFilesDir(bin, userData, env), userData + "/decks");
    EXPECT_EQ(UserFilesDir(bin, userData + "/", env), userData + "/decks");
}

TEST_F(InstallPaths, TheFirstStartFillsTheUserFolderAndNeverOverwritesIt) {
    installShare();
    std::string problem;
    // On success the problem text is left empty.
    const std::string data = PrepareDataDir(bin, env, &problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(data, dir.File("xdg/zandor-library/data"));
    EXPECT_EQ(ReadBytes(data + "/cardlist.dat"), "Gull Herald\t4E\t\r\n");
    EXPECT_EQ(ReadBytes(data + "/pics/4E.jpg"), "picture");
    EXPECT_EQ(ReadBytes(data + "/Zandor.ini"), "[Location]\r\nPic=" + data + "/pics\r\n");
    // Nothing of the temporary copy is left beside it.
    EXPECT_EQ(ListFolder(dir.File("xdg/zandor-library")), std::vector<std::string>{"data"});

    // The user's changes stay; files the user deleted are not brought back.
    WriteBytes(data + "/cardlist.dat", "Kelp Tangle\tSV\t\r\n");
    fs::remove(data + "/pics/4E.jpg");
    // A second start finds the folder already there and copies nothing: the edit stays and the
    // deleted picture is not restored.
    EXPECT_EQ(PrepareDataDir(bin, env, &problem), data);
    EXPECT_EQ(ReadBytes(data + "/cardlist.dat"), "Kelp Tangle\tSV\t\r\n");
    EXPECT_FALSE(FileExists(data + "/pics/4E.jpg"));
    // Filling the folder directly also leaves the user's edited card list as it is.
    EXPECT_TRUE(FillUserDataDir(share + "/data", data).Ok);
    EXPECT_EQ(ReadBytes(data + "/cardlist.dat"), "Kelp Tangle\tSV\t\r\n");
}

TEST_F(InstallPaths, AFolderThatCannotBeMadeIsReported) {
    installShare();
    // A plain file where the XDG folder should be makes the folder impossible to create.
    WriteBytes(dir.File("blocked"), "a file where the folder should go");
    const TUserEnvironment blocked{dir.File("blocked"), dir.File("home")};
    std::string problem;
    const std::string data = PrepareDataDir(bin, blocked, &problem);
    // The path is still returned where the folder would have gone, alongside the problem text.
    EXPECT_EQ(data, dir.File("blocked/zandor-library/data"));
    EXPECT_NE(problem.find("Cannot make the data folder"), std::string::npos) << problem;
    EXPECT_FALSE(DirectoryExists(data));
}
