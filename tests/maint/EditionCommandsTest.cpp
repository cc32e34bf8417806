// The maintenance commands of `zandor` on a copy of the sample data: the printed lines, the
// messages and exit codes of refusals, and what the files hold afterwards.
#include "app/UCommandLine.h"
#include "core/UCardDatabase.h"
#include "tests/testkit/TestKit.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace zandor;
using namespace zandor::test;

namespace {

// Each run prepends "--data" and the temporary folder to the arguments and clears both captured
// streams, so the checks after a run see only that run's output.
struct MaintCli : ::testing::Test {
    TTempDir dir;
    std::ostringstream out, err;
    void SetUp() override { CopySampleData(dir.Path()); }
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--data", dir.Path()});
        return RunCommandLine(args, out, err);
    }
    // Reads a fresh database from the folder, so checks see what the files hold and not what a
    // command kept in memory.
    TCardDatabase load() {
        TCardDatabase db;
        LoadCardDatabase(db, dir.Path(), dir.Path());
        return db;
    }
    // The sample spoiler inside the copied data.
    std::string spoiler() const { return dir.File("import/glasswater.txt"); }
};

} // namespace

// Runs a whole cycle on the sample data: list, add GL from the sample spoiler, list again, a
// refused second add, then delete. At the end the card count is back where it started.
TEST_F(MaintCli, TheSampleSpoilerImportsCleanly) {
    ASSERT_EQ(run({"edition", "list"}), 0);
    EXPECT_EQ(out.str(), "4E - Fourth Codex\nEM - Emberhold\nSV - Saltveil\n");
    const std::size_t before = load().CardLines.size();

    ASSERT_EQ(
        run({"edition", "add", "--key", "GL", "--name", "Glasswater", "--spoiler", spoiler()}), 0)
        << err.str();
    // The count, then the programs: the spoiler gives Crag Wyrm, a card of the base,
    // another program, and says so.
    EXPECT_EQ(out.str(), "Добавлено: 20 карт\n"
                         "Программ добавлено: 9, изменено: 1\n"
                         "Изменены программы карт из базы: crag wyrm\n");
    EXPECT_EQ(err.str(), "");
    TCardDatabase db = load();
    // The import adds 20 card lines; before is the count from before it.
    EXPECT_EQ(db.CardLines.size(), before + 20);
    const TZandorCard weaver = FindCard(db, "Facet Weaver", "GL");
    // A gold card's colour is stored as "Gld", and the artist as given in the spoiler gets one
    // leading space.
    EXPECT_EQ(weaver.Color, "Gld");
    EXPECT_EQ(weaver.Artist, " Tovin Haller");
    EXPECT_EQ(FindCard(db, "Shine/Shade (Shade)", "GL").Rarity, "U");
    EXPECT_EQ(CardProgram(db.ProgramLines, "Glasswater Strand"), "ComesTap KEYWORLD[_MU_ _MR_]");
    // The section's entry in lower case replaced the program of the base's card.
    EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), "KEYWORLD[_FL_ _FS_]");

    ASSERT_EQ(run({"edition", "list"}), 0);
    // The new edition is listed first; the others keep their order.
    EXPECT_EQ(out.str(), "GL - Glasswater\n4E - Fourth Codex\nEM - Emberhold\nSV - Saltveil\n");

    // "gl" collides with the existing "GL": keys are compared regardless of letter case. The
    // refusal exits with 1, writes its message to err and prints nothing to out.
    EXPECT_EQ(run({"edition", "add", "--key", "gl", "--name", "Again", "--spoiler", spoiler()}), 1);
    EXPECT_EQ(err.str(), "Редакция уже существует\n");
    EXPECT_EQ(out.str(), "");

    ASSERT_EQ(run({"edition", "delete", "GL"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Удалено: 20 карт\n");
    EXPECT_EQ(load().CardLines.size(), before);
}

// Each refusal exits with 1, writes exactly its message to err, and leaves Zandor.ini and
// cardlist.dat the same byte for byte.
TEST_F(MaintCli, RefusalsPrintTheMessageAndChangeNothing) {
    const std::string ini = ReadBytes(dir.File("Zandor.ini"));
    const std::string cards = ReadBytes(dir.File("cardlist.dat"));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"edition", "add", "--key", "GL", "--spoiler", "x.txt"}, "Не все поля заполнены\n"},
        {{"edition", "add", "--key", "GL", "--name", "Glasswater"}, "Не все поля заполнены\n"},
        {{"edition", "add", "--key", "GLAS", "--name", "Glasswater", "--only-catalogue"},
         "Ключ редакции не может быть длиннее 3 символов: карты хранят только 3 символа ключа\n"},
        {{"edition", "delete", "ZZ"}, "Редакция не найдена: ZZ\n"},
        {{"card", "set", "Crag Wyrm", "--edition", "EM", "Value=1"},
         "Карта не найдена: Crag Wyrm\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 1) << c.args[1];
        EXPECT_EQ(err.str(), c.message) << c.args[1];
        EXPECT_EQ(ReadBytes(dir.File("Zandor.ini")), ini);
        EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards);
    }
    // A spoiler path that does not exist fails with 1 and an error naming the file.
    EXPECT_EQ(run({"edition", "add", "--key", "GL", "--name", "Glasswater", "--spoiler",
                   dir.File("none.txt")}),
              1);
    EXPECT_NE(err.str().find("none.txt"), std::string::npos);
    // A --field-key with the name Colour is refused with 1.
    EXPECT_EQ(run({"edition", "add", "--key", "GL", "--name", "G", "--spoiler", spoiler(),
                   "--field-key", "Colour=Hue:"}),
              1);
    // Setting Power is refused with 1.
    EXPECT_EQ(run({"card", "set", "Crag Wyrm", "--edition", "SV", "Power=3"}), 1);
    // An unknown subcommand, and card set without --edition, exit with 2 and not the 1 of the
    // refusals above.
    EXPECT_EQ(run({"edition", "remove", "GL"}), 2);
    EXPECT_EQ(run({"card", "set", "Crag Wyrm", "Value=1"}), 2);
    // After all the failing runs, both files are still as they were.
    EXPECT_EQ(ReadBytes(dir.File("Zandor.ini")), ini);
    EXPECT_EQ(ReadBytes(dir.File("cardlist.dat")), cards);
}

// The --field-key options change which line prefixes the spoiler reader takes. " Hue: " still
// matches the "Hue:" lines, since the key is trimmed. Black is stored as "B", and the artist gets
// one leading space.
TEST_F(MaintCli, FieldKeysCatalogueOnlyAndCardSet) {
    WriteBytes(dir.File("alt.txt"), "Name: Gale Kestrel\r\nHue: Blue\r\nIllus: Tam Orrin\r\n"
                                    "Name: Dim Kestrel\r\nHue: Black\r\n");
    ASSERT_EQ(run({"edition", "add", "--key", "KS", "--name", "Kestrels", "--spoiler",
                   dir.File("alt.txt"), "--field-key", "Name=Name:", "--field-key",
                   "Color= Hue: ", "--field-key", "Artist=Illus:"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "Добавлено: 2 карт\n");
    TCardDatabase db = load();
    EXPECT_EQ(FindCard(db, "Gale Kestrel", "KS").Artist, " Tam Orrin");
    EXPECT_EQ(FindCard(db, "Dim Kestrel", "KS").Color, "B");

    const std::size_t cards = db.CardLines.size();
    // With --only-catalogue the spoiler is not read. The count line shows 0, and the card list
    // keeps its size.
    ASSERT_EQ(run({"edition", "add", "--key", "NW", "--name", "Nowhere", "--spoiler",
                   dir.File("alt.txt"), "--only-catalogue"}),
              0);
    EXPECT_EQ(out.str(), "Добавлено: 0 карт\n");
    EXPECT_EQ(load().CardLines.size(), cards);

    // card set prints the card's base-list line. The value is trimmed, the colour is cut to three
    // characters, the two lines of text are joined by a space, and an empty Program= removes the
    // card's program.
    ASSERT_EQ(run({"card", "set", "Crag Wyrm", "--edition", "SV", "Value= 3,50 ", "Color=Gold",
                   "Program=", "Text=Flying\nwhen it attacks"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "[SV] - Crag Wyrm\n");
    db = load();
    const TZandorCard wyrm = FindCard(db, "Crag Wyrm", "SV");
    EXPECT_EQ(wyrm.Value, "3,50");
    EXPECT_EQ(wyrm.Color, "Gol");
    EXPECT_EQ(wyrm.Text, "Flying when it attacks");
    EXPECT_EQ(CardProgram(db.ProgramLines, "Crag Wyrm"), "");
}

TEST_F(MaintCli, AboutPrintsTheBoxTexts) {
    // about prints five lines, each ending with a newline.
    ASSERT_EQ(run({"about"}), 0);
    EXPECT_EQ(out.str(), "Zandor Library\nVersion 0.60 beta\nPrice last update: 02.07.2001\n"
                         "Card Rulings Summary last update: 17.05.2002\nBase 0.8 version\n");
}
