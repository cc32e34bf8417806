// The maintenance commands of "zandor", run in-process on a copy of the sample data, the
// download served by a web server on the loopback interface.
#include "app/UCommandLine.h"
#include "core/USettings.h"
#include "deck/UCardInfo.h"
#include "maint/UMaintCommands.h"
#include "maint/UPriceList.h"
#include "maint/URulingsUpdate.h"
#include "tests/maint/MaintTestKit.h"
#include "tests/maint/TestHttpServer.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace zandor;
using namespace zandor::test;

namespace {

struct Commands : ::testing::Test {
    TTempDir dir;
    std::string out, err;
    // Each test works on a fresh copy of the sample data in its own temporary folder.
    void SetUp() override { CopySampleData(dir.Path()); }
    int run(std::vector<std::string> args) {
        std::ostringstream o, e;
        // Every command runs with the copy as its data folder, so the real data is never touched.
        args.insert(args.begin(), {"--data", dir.Path()});
        // Standard output and standard error are captured separately, as the tests check each one.
        const int code = RunCommandLine(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    std::string file(const std::string& name) { return dir.File(name); }
    TCardDatabase load() {
        TCardDatabase db;
        // A fresh load from disk shows what the command saved, not what it held in memory.
        LoadCardDatabase(db, dir.Path(), dir.Path());
        return db;
    }
};

// The result of applying the sample price list: cards updated, then the count and names of entries
// with no card in the base.
const std::string sampleResult = "Обновлено: 21 карт\n"
                                 "Не найдено в базе: 2 карт\n"
                                 "Glassfire Drake (GL)\n"
                                 "Facet Weaver (GL)\n";

} // namespace

TEST_F(Commands, PricesUpdateFromAFile) {
    ASSERT_EQ(run({"prices", "update", file("import/prices.txt")}), 0) << err;
    EXPECT_EQ(out, sampleResult);
    EXPECT_TRUE(err.empty());
    const TCardDatabase db = load();
    EXPECT_EQ(FindCard(db, "Crag Wyrm", "SV").Value, "7,50");
    // An update also dates the Version card's flavour with today's short date.
    EXPECT_EQ(FindCard(db, "Version", "@@").Flavor, FormatShortDate(CurrentDate()));
}

TEST_F(Commands, ADownloadedListWithoutItsRightTotalIsRefusedAsIncomplete) {
    const std::string whole = ReadBytes(file("import/prices.txt"));
    // The last "total:" line, so text before it keeps every entry but drops the count.
    const std::size_t total = whole.rfind("total:");
    ASSERT_NE(total, std::string::npos);
    const auto firstLines = [&whole](int count) {
        std::size_t end = 0;
        for (int n = 0; n < count; ++n)
            end = whole.find("\r\n", end) + 2;
        return whole.substr(0, end);
    };
    struct TCase {
        const char* what;
        std::string body;
        const char* said;
    };
    const TCase cases[] = {
        {"no total line", whole.substr(0, total), "is missing"},
        {"a total that is not the count", whole.substr(0, total) + "total: 21 cards\r\n",
         "holds 20 entries"},
        // The header, the rule and the first entry: the rest went missing.
        {"entries cut away before the total", firstLines(3) + "total: 20 cards\r\n",
         "holds 1 entries"},
    };
    const std::string cards = ReadBytes(file("cardlist.dat"));
    const std::string settings = ReadBytes(file("Zandor.ini"));
    for (const TCase& c : cases) {
        // A fresh server and program folder per case, so nothing from one case reaches the next.
        TTestHttpServer server;
        server.Body = QByteArray::fromStdString(c.body);
        TTempDir program;
        TCardDatabase db;
        // The program folder is the empty temporary one; data comes from the copied sample.
        LoadCardDatabase(db, program.Path(), dir.Path());
        std::ostringstream o, e;
        // Exit code 1 and an error saying incomplete plus what was wrong; neither the card list,
        // the settings nor a saved price.txt change.
        EXPECT_EQ(RunPricesDownloadCommand(db, server.Host().toStdString(), o, e), 1) << c.what;
        EXPECT_NE(e.str().find("incomplete"), std::string::npos) << e.str();
        EXPECT_NE(e.str().find(c.said), std::string::npos) << e.str();
        EXPECT_EQ(ReadBytes(file("cardlist.dat")), cards) << c.what;
        EXPECT_EQ(ReadBytes(file("Zandor.ini")), settings) << c.what;
        EXPECT_FALSE(FileExists(program.File("price.txt"))) << c.what;
    }
}

TEST_F(Commands, PricesDownload) {
    TTestHttpServer server;
    server.Body = QByteArray::fromStdString(ReadBytes(file("import/prices.txt")));
    // The command is called with the program's folder in a temporary folder, so that the
    // saved "price.txt" lands there.
    TTempDir program;
    const auto download = [&](const std::string& url) {
        TCardDatabase db;
        LoadCardDatabase(db, program.Path(), dir.Path());
        std::ostringstream o, e;
        // An empty url makes the command take the host from the settings.
        const int code = RunPricesDownloadCommand(db, url, o, e);
        out = o.str();
        err = e.str();
        return code;
    };
    // From the setting ...
    TCardDatabase db = load();
    // The setting is written through a database loaded here; the download loads its own copy
    // afterwards and must find it.
    db.Settings.WriteString(ini::Update, PriceHostKey, server.Host().toStdString());
    ASSERT_EQ(download(""), 0) << err;
    EXPECT_EQ(out, sampleResult);
    // One request per download, so three after the three calls below.
    EXPECT_EQ(server.Requests, 1);
    // The downloaded body is saved unchanged as price.txt in the program folder.
    EXPECT_EQ(ReadBytes(program.File("price.txt")), server.Body.toStdString());
    // ... or from --url, as a host or as a full address.
    ASSERT_EQ(download(server.Host().toStdString()), 0) << err;
    EXPECT_EQ(out, sampleResult);
    ASSERT_EQ(download(server.Url().toStdString()), 0) << err;
    EXPECT_EQ(server.Requests, 3);
    // A bare host and a full address both lead to the same request path.
    EXPECT_TRUE(server.Request.startsWith("GET /pricelists/current-zandor "));
}

TEST_F(Commands, PricesFailures) {
    const std::string cards = ReadBytes(file("cardlist.dat"));
    TTestHttpServer server;
    // Every request to this server answers 404 Not Found.
    server.Status = 404;
    server.Reason = "Not Found";
    struct Case {
        std::vector<std::string> Args;
        int Code;
        const char* InError;
    };
    const std::vector<Case> cases{
        {{"prices", "download"}, 1, "PriceHost"},
        {{"prices", "download", "--url", server.Host().toStdString()}, 1, "404"},
        {{"prices", "update", file("no-such-list.txt")}, 1, "cannot read"},
        // Mistakes in the arguments end with 2, as for every command, and show the usage.
        {{"prices", "update"}, 2, "update FILE"},
        {{"prices", "fetch", "x"}, 2, "update FILE"},
        {{"rulings", "check"}, 2, "check FILE"},
        {{"rulings", "check", file("no-such-file.txt")}, 1, "cannot read"},
    };
    // Each case checks the exit code, that nothing went to standard output, and a part of the
    // error text.
    for (const Case& c : cases) {
        // The trace shows each case's last argument.
        SCOPED_TRACE(c.Args.back());
        EXPECT_EQ(run(c.Args), c.Code);
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_NE(err.find(c.InError), std::string::npos) << err;
    }
    // No failing command touched the card list.
    EXPECT_EQ(ReadBytes(file("cardlist.dat")), cards);
}

TEST_F(Commands, RulingsCheckAndUpdate) {
    ASSERT_EQ(run({"rulings", "check", file("import/rulings_changes.txt")}), 0) << err;
    // The two dates the rulings file states and the indicator derived from them.
    EXPECT_EQ(out, "Current updated: 02/05/17\nAdd updated: 02/06/14\nIndicator: green\n");

    std::vector<std::string> lines = *ReadTextLines(file("import/rulings_changes.txt"));
    std::vector<std::string> skipped = lines, undated = lines;
    for (std::string& line : skipped)
        if (line.find("since the") != std::string::npos)
            line = "A '+' is used to mark changes since the 01/01/01 release.";
    // Dropping the release line leaves the second date empty and no indicator.
    std::erase_if(undated,
                  [](const std::string& l) { return l.find("since the") != std::string::npos; });
    WriteTextLines(file("skipped.txt"), skipped);
    WriteTextLines(file("undated.txt"), undated);
    ASSERT_EQ(run({"rulings", "check", file("skipped.txt")}), 0);
    EXPECT_EQ(out, "Current updated: 02/05/17\nAdd updated: 02/06/14\nIndicator: yellow\n");
    ASSERT_EQ(run({"rulings", "check", file("undated.txt")}), 0);
    EXPECT_EQ(out, "Current updated: 02/05/17\nAdd updated: \nIndicator: none\n");

    const std::string before = ReadBytes(file("rulecards.dat"));
    // A file without its release date is refused and the rulings stay as they were.
    EXPECT_EQ(run({"rulings", "update", file("undated.txt")}), 1);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(ReadBytes(file("rulecards.dat")), before);

    EXPECT_EQ(run({"rulings", "update", file("import/rulings_changes.txt")}), 0) << err;
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(err.empty());
    // The old rulings are kept in a backup named after the summary's previous date, 02/05/17
    // written as 02-05-17.
    EXPECT_EQ(ReadBytes(file("rulecards-02-05-17.bak")), before);
    const TCardDatabase db = load();
    EXPECT_EQ(RulingsSummaryDate(db.RuleLines), "02/06/14");
    // After the update the entries for this card are the ones of the changes file.
    EXPECT_EQ(CollectRulingEntries(db.RuleLines, "Stormbrew Elemental"),
              CollectRulingEntries(lines, "Stormbrew Elemental"));
    ASSERT_EQ(run({"rulings", "check", file("import/rulings_changes.txt")}), 0);
    // Checking the same file again now finds the current date equal to the added one, and gives
    // yellow.
    EXPECT_EQ(out, "Current updated: 02/06/14\nAdd updated: 02/06/14\nIndicator: yellow\n");

    // The same changes a second time are refused as already applied: nothing changes,
    // the first backup included.
    const std::string updated = ReadBytes(file("rulecards.dat"));
    EXPECT_EQ(run({"rulings", "update", file("import/rulings_changes.txt")}), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("already applied"), std::string::npos) << err;
    EXPECT_NE(err.find("later release"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(file("rulecards.dat")), updated);
    EXPECT_EQ(ReadBytes(file("rulecards-02-05-17.bak")), before);
    // No backup is made for the refused second update.
    EXPECT_FALSE(FileExists(file("rulecards-02-06-14.bak")));
}

TEST_F(Commands, TheUsageNamesTheCommands) {
    // The usage goes to standard output with exit code 0 and names all four maintenance commands.
    ASSERT_EQ(run({"--help"}), 0);
    for (const char* line : {"prices update FILE", "prices download [--url URL]",
                             "rulings check FILE", "rulings update FILE"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
}
