// "zandor collection" run as a user runs it, on a copy of the sample data.
#include "app/UCommandLine.h"
#include "core/UTextFile.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each test gets a fresh copy of the sample data. run prepends "--data DIR" so every call works on
// that copy, keeps the output and errors of the last call only, and returns the exit code.
struct CollectionCli : ::testing::Test {
    TTempDir dir;
    std::string out, err;
    void SetUp() override { CopySampleData(dir.Path()); }
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir.Path()});
        std::ostringstream o, e;
        const int code = RunCommandLine(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
};

} // namespace

TEST_F(CollectionCli, ASampleDeckPartlyOwned) {
    // Without --edition, the added card's edition comes from the base, as the expected "[4E]" and
    // "[SV]" show.
    ASSERT_EQ(run({"collection", "add", "Gull Herald", "--count", "4"}), 0) << err;
    EXPECT_EQ(out, "4 [4E] - Gull Herald\n");
    ASSERT_EQ(run({"collection", "add", "Kelp Tangle", "--edition", "SV", "--count", "2"}), 0);
    EXPECT_EQ(out, "2 [SV] - Kelp Tangle\n");
    ASSERT_EQ(run({"collection", "add", "Mend/Rend"}), 0) << err;
    EXPECT_EQ(out, "1 [SV] - Mend/Rend\n");
    ASSERT_EQ(run({"collection", "list"}), 0);
    // 4 + 2 + 1 copies make the 7 cards of the total.
    EXPECT_EQ(out.substr(out.rfind("Total:")), "Total: 7 cards, value 2.1 $\n") << out;
    ASSERT_EQ(run({"collection", "missing", dir.Path() + "/decks/tidewall.dec"}), 0) << err;
    // Gull Herald and the three Kelp Tangle of the sideboard are partly owned.
    EXPECT_NE(out.find("\n1 [SV] - Mend/Rend\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1 [SV] - Kelp Tangle\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Gull Herald"), std::string::npos) << out;
    // rfind with a position of 0 tests only the start, so the "Missing: " summary must follow the
    // listed lines rather than open the output.
    EXPECT_EQ(out.rfind("Missing: ", 0), std::string::npos);
    EXPECT_NE(out.find("Missing: "), std::string::npos);
}

// Argument mistakes, a count of 0 included, exit with 2, and an unknown card exits with 1.
TEST_F(CollectionCli, MistakesExitWith2AndUnknownCardsWith1) {
    EXPECT_EQ(run({"collection"}), 2);
    EXPECT_EQ(run({"collection", "add"}), 2);
    EXPECT_EQ(run({"collection", "add", "Gull Herald", "--count", "0"}), 2);
    EXPECT_EQ(run({"collection", "list", "extra"}), 2);
    EXPECT_EQ(run({"collection", "add", "No Such Card"}), 1);
    EXPECT_EQ(err, "zandor: the card base has no No Such Card\n");
    // A failed add leaves no collection file behind.
    EXPECT_FALSE(FileExists(dir.Path() + "/collection.dat"));
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.find("collection add NAME"), std::string::npos);
}
