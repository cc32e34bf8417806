/*
 * Tests the command-line entry point RunCommandLine. The Cli fixture writes a one-card base, a
 * program file and an empty ini into a temporary folder; the other tests copy the sample data.
 * Names are stored in the base in a single-byte code page, while the arguments and the printed
 * text are UTF-8. The exit codes are checked throughout: 0 for success, 1 for a miss, 2 for a
 * misuse and 3 for an incomplete render. The registry tests walk every declared command and derive
 * their help and misuse checks from its declaration, so a new command is covered without a test of
 * its own.
 */
#include "app/UCommandLine.h"
#include "core/UCard.h"
#include "tests/testkit/TestKit.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace zandor;
using namespace zandor::test;

namespace {

struct Cli : ::testing::Test {
    TTempDir dir;
    std::ostringstream out, err;
    void SetUp() override {
        TZandorCard card;
        // The name is held as a single byte in the base's code page; the commands take and print
        // it in the two-byte UTF-8 form used below.
        card.Name = "\xC6rnwood Lantern";
        card.Edition = "QKL";
        card.Color = "Art";
        card.Rarity = "U";
        card.Cost = "3";
        card.CardType = "Artifact";
        card.Text = "<T>: Add one mana.";
        card.Value = "1,50";
        card.Seq = "201";
        WriteBytes(dir.File("cardlist.dat"), FormatCardLine(card) + "\r\n");
        // programm.dat maps the card's name to "TAP", which find prints as its Program field.
        WriteBytes(dir.File("programm.dat"), "\xC6rnwood Lantern=TAP\r\n");
        WriteBytes(dir.File("Zandor.ini"), "");
    }
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir.Path()});
        return RunCommandLine(args, out, err);
    }
};

} // namespace

TEST_F(Cli, FindPrintsEveryFieldInDeclaredOrder) {
    ASSERT_EQ(run({"find", "\xC3\x86rnwood Lantern", "--edition", "QKL"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Name: \xC3\x86rnwood Lantern\n"
                         "Edition: QKL\nColor: Art\nRarity: U\nCost: 3\nCardType: Artifact\n"
                         "Text: <T>: Add one mana.\nFlavor: \nMana: \nProgram: TAP\nPT: \n"
                         "Value: 1,50\nArtist: \nSeq: 201\n");
}

TEST_F(Cli, MissesAndMistakes) {
    EXPECT_EQ(run({"find", "Nothing"}), 1);
    // A miss prints "XNOCARD" on standard output and exits with 1.
    EXPECT_EQ(out.str(), "XNOCARD\n");
    EXPECT_EQ(run({"find", "\xC3\x86rnwood Lantern", "--edition", "ZZZ"}), 1);
    EXPECT_EQ(run({"find", "\xD0\x9A"}), 1); // a name the code page cannot hold
    EXPECT_EQ(run({"find"}), 2);
    EXPECT_EQ(run({"frobnicate"}), 2);
    // An option with no value after it is a misuse.
    EXPECT_EQ(run({"find", "--edition"}), 2);
    EXPECT_NE(err.str().find("unknown command"), std::string::npos);
}

TEST_F(Cli, HelpAndVersion) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("find NAME"), std::string::npos);
    // The fixture's streams add up across runs, so they are emptied before each check.
    out.str("");
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str().rfind("zandor ", 0), 0u);
}

TEST(CliSample, FindsASampleCard) {
    TTempDir dir;
    CopySampleData(dir.Path());
    std::ostringstream out, err;
    ASSERT_EQ(
        RunCommandLine({"--data", dir.Path(), "find", "Version", "--edition", "@@"}, out, err), 0);
    EXPECT_NE(out.str().find("Text: Base 0.8 version"), std::string::npos);
}

TEST(CliSample, DeckEditorCommandsOnTheSampleData) {
    TTempDir dir;
    CopySampleData(dir.Path());
    // The standard output and errors are joined so that a failing assertion shows both.
    const auto run = [&](std::vector<std::string> args, std::string& text) {
        std::ostringstream out, err;
        args.insert(args.begin(), {"--data", dir.Path()});
        const int code = RunCommandLine(args, out, err);
        text = out.str() + err.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"filter"}, text), 0) << text;
    EXPECT_NE(text.find("[4E] - "), std::string::npos);
    ASSERT_EQ(run({"search", "Knight", "--fields", "type"}, text), 0) << text;
    EXPECT_NE(text.find("] - "), std::string::npos);
    EXPECT_EQ(run({"search", "Knight", "--and", "x", "--or", "y"}, text), 2);
    EXPECT_EQ(run({"search", "Knight", "--fields", "colour"}, text), 2);
    ASSERT_EQ(run({"deck", "convert", dir.File("decks/old_fen_shades.dec")}, text), 0) << text;
    // The converted deck line names the edition, which the old format lacked.
    EXPECT_NE(text.find("    22 [4E] - Morrow Fen"), std::string::npos);
    const std::string out = dir.File("apprentice.dec");
    ASSERT_EQ(run({"deck", "export-apprentice", dir.File("decks/tidewall.dec"), out}, text), 0)
        << text;
    EXPECT_EQ(ReadBytes(out).rfind("//NAME: tidewall\r\n", 0), 0u);
    // export-apprentice without an output file is a misuse.
    EXPECT_EQ(run({"deck", "export-apprentice", dir.File("decks/tidewall.dec")}, text), 2);
}

TEST_F(Cli, AnUnknownOptionIsRefusedByNameWithTheUsage) {
    // Each unknown option must exit with 2, name the option, show the usage, and print nothing on
    // standard output.
    for (const char* option : {"--editon", "--outfile", "--whole-word", "--verbose"}) {
        out.str("");
        err.str("");
        EXPECT_EQ(run({"find", "\xC3\x86rnwood Lantern", option, "x"}), 2) << option;
        EXPECT_NE(err.str().find(std::string("unknown option \"") + option + "\""),
                  std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("Usage: zandor"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
    // The known ones still work, and a value that looks like an option is a value.
    EXPECT_EQ(run({"find", "\xC3\x86rnwood Lantern", "--edition", "QKL"}), 0) << err.str();
}

namespace {

// Joins command words with single blanks, the form used in usage lines and in the assertion
// messages.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

TEST(CommandRegistry, EveryCommandIsDeclaredWholeAndOnce) {
    const std::vector<TCommand>& commands = CommandRegistry();
    ASSERT_FALSE(commands.empty());
    std::set<std::vector<std::string>> words;
    for (const TCommand& command : commands) {
        const std::string name = joined(command.Words);
        // insert's second member is false when the same words were already declared.
        EXPECT_TRUE(words.insert(command.Words).second) << name << " is declared twice";
        EXPECT_NE(command.Run, nullptr) << name;
        EXPECT_FALSE(command.Help.empty()) << name;
        EXPECT_EQ(command.Help.find('\n'), std::string::npos) << name;
        EXPECT_LE(command.MinArguments, command.MaxArguments) << name;
        // An arguments text is required exactly when the command takes any argument.
        EXPECT_EQ(command.Arguments.empty(), command.MaxArguments == 0) << name;
        for (const TCommandOption& option : command.Options) {
            EXPECT_EQ(option.Name.rfind("--", 0), 0u) << name << " " << option.Name;
            EXPECT_FALSE(option.Help.empty()) << name << " " << option.Name;
            // A command's option may not share its name with a global option such as --data.
            for (const TCommandOption& global : GlobalOptions())
                EXPECT_NE(global.Name, option.Name) << name;
        }
    }
    // A group word is never also a command of its own.
    for (const TCommand& command : commands) {
        // A one-word command must have no sub-commands under the same word.
        if (command.Words.size() == 1) {
            EXPECT_TRUE(SubCommandWords(commands, command.Words[0]).empty()) << command.Words[0];
        }
    }
}

TEST_F(Cli, EveryCommandsHelpExitsZeroAndNamesItsOptions) {
    const std::vector<TCommand>& commands = CommandRegistry();
    std::set<std::string> groups;
    for (const TCommand& command : commands) {
        const std::string name = joined(command.Words);
        out.str("");
        err.str("");
        std::vector<std::string> args = command.Words;
        args.push_back("--help");
        ASSERT_EQ(run(args), 0) << name << err.str();
        EXPECT_EQ(err.str(), "") << name;
        const std::string help = out.str();
        EXPECT_EQ(help.rfind("Usage: zandor " + name, 0), 0u) << help;
        EXPECT_NE(help.find(command.Help), std::string::npos) << help;
        for (const TCommandOption& option : command.Options) {
            // A valued option must appear together with its placeholder, as in "--seen N".
            EXPECT_NE(help.find(option.Name + (option.Value.empty() ? "" : " " + option.Value)),
                      std::string::npos)
                << name << " " << option.Name;
            EXPECT_NE(help.find(option.Help), std::string::npos) << name << " " << option.Name;
        }
        // The first word of each multi-word command is a group, and the group's own help is
        // checked below.
        if (command.Words.size() > 1)
            groups.insert(command.Words[0]);
    }
    // A group's help lists its sub-commands; the global text lists every command.
    for (const std::string& group : groups) {
        out.str("");
        ASSERT_EQ(run({group, "--help"}), 0) << group;
        for (const std::string& word : SubCommandWords(commands, group))
            EXPECT_NE(out.str().find("  " + group + " " + word), std::string::npos) << word;
    }
    out.str("");
    ASSERT_EQ(run({"--help"}), 0);
    for (const TCommand& command : commands)
        EXPECT_NE(out.str().find("  " + joined(command.Words)), std::string::npos)
            << joined(command.Words);
    // The global help also names the data folder in use.
    EXPECT_NE(out.str().find("Data folder in use: " + dir.Path()), std::string::npos);
}

// Every way of getting a command's arguments wrong, worked out from its declaration: each
// ends with 2, prints nothing on standard output, and shows the command's usage.
TEST_F(Cli, EveryMisuseOfEveryCommandExitsTwoWithItsUsage) {
    const std::vector<TCommand>& commands = CommandRegistry();
    // A flag is passed alone, and a valued option gets "x" as its value.
    const auto valueFor = [](const TCommandOption& option) {
        return option.Value.empty() ? std::vector<std::string>{option.Name}
                                    : std::vector<std::string>{option.Name, "x"};
    };
    for (const TCommand& command : commands) {
        const std::string name = joined(command.Words);
        std::vector<std::string> required;
        // Required options are added to every misuse except the missing-option one, so that
        // exactly one thing is wrong in each call.
        for (const TCommandOption& option : command.Options)
            if (option.Required)
                for (const std::string& word : valueFor(option))
                    required.push_back(word);
        // Builds the command words followed by the given number of placeholder arguments x0, x1
        // and so on, then the extra words.
        const auto call = [&](std::size_t arguments, std::vector<std::string> extra) {
            std::vector<std::string> args = command.Words;
            for (std::size_t i = 0; i < arguments; ++i)
                args.push_back("x" + std::to_string(i));
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
        };
        struct TMisuse {
            std::string What;
            std::vector<std::string> Args;
            std::string Says;
        };
        std::vector<TMisuse> misuses;
        std::vector<std::string> unknown = required;
        unknown.push_back("--no-such-option");
        misuses.push_back({"an unknown option", call(command.MinArguments, unknown),
                           "unknown option \"--no-such-option\""});
        // An option another command declares is still refused, naming it.
        const TCommandOption* foreign = nullptr;
        // Takes the first option of any command that this command does not declare, and asserts
        // that one exists.
        for (const TCommand& other : commands)
            for (const TCommandOption& option : other.Options)
                if (!foreign && !FindCommandOption(command, option.Name))
                    foreign = &option;
        ASSERT_NE(foreign, nullptr) << name;
        std::vector<std::string> withForeign = required;
        for (const std::string& word : valueFor(*foreign))
            withForeign.push_back(word);
        misuses.push_back({"another command's option", call(command.MinArguments, withForeign),
                           "unknown option \"" + foreign->Name + "\" for " + name});
        // One argument fewer than the minimum, and below, one more than the maximum unless the
        // command takes any number. An empty Says matches any error text, so only the usage is
        // checked for these.
        if (command.MinArguments > 0)
            misuses.push_back({"a missing argument", call(command.MinArguments - 1, required), ""});
        if (command.MaxArguments != AnyNumber)
            misuses.push_back({"an extra argument", call(command.MaxArguments + 1, required), ""});
        if (!required.empty())
            misuses.push_back({"a missing option", call(command.MinArguments, {}), ""});
        for (const TMisuse& m : misuses) {
            out.str("");
            err.str("");
            EXPECT_EQ(run(m.Args), 2) << name << ": " << m.What;
            EXPECT_EQ(out.str(), "") << name << ": " << m.What;
            EXPECT_NE(err.str().find("Usage: zandor " + name), std::string::npos)
                << name << ": " << m.What << "\n"
                << err.str();
            EXPECT_NE(err.str().find(m.Says), std::string::npos) << name << ": " << err.str();
        }
    }
}

// Hand-picked mistakes in the command words, each with a piece of the message it must print. An
// empty argument list must show the global usage.
TEST_F(Cli, MistakesInTheCommandWordsExitTwo) {
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"find", "\xC3\x86rnwood Lantern", "--gap"}, "unknown option \"--gap\" for find"},
        {{"find", "\xC3\x86rnwood Lantern", "--gap", "--cut-marks", "--tapped"},
         "unknown option \"--gap\" for find"},
        {{"find", "\xC3\x86rnwood Lantern", "--tapped", "--cut-marks"},
         "unknown option \"--tapped\" for find"},
        {{"deck", "odds", "x.dec"}, "deck odds needs one deck file and --card NAME"},
        {{"card", "set", "\xC3\x86rnwood Lantern", "Value=1"}, "card set needs --edition CODE"},
        {{"prices"}, "prices needs one of: download update"},
        {{"prices", "fetch", "x"}, "prices needs one of: download update"},
        {{"prices", "update"}, "Usage: zandor prices update FILE"},
        {{"prices", "download", "x"}, "Usage: zandor prices download [--url URL]"},
        {{"rulings"}, "rulings needs one of: check update"},
        {{"deck"}, "deck needs one of:"},
        {{"deck", "shuffle", "x.dec"}, "deck needs one of:"},
        {{"edition", "remove", "GL"}, "edition needs one of: add delete list"},
        {{"render"}, "render needs a card name, several, or --list FILE"},
        {{"render", "a", "b", "--out", "x.png"}, "render writes several cards with --out-dir"},
        {{"render", "a", "b"}, "render needs --out-dir DIR for several cards"},
        {{"render", "a", "--list", "x.txt", "--proxy", "8x8", "--out-dir", "d"},
         "render draws one proxy at a time"},
        {{"tile", "--tapped"}, "Usage: zandor tile"},
        {{"tile", "a", "--list", "x.txt", "--out", "x.png"}, "tile writes several cards"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{}, "Usage: zandor [--data DIR] COMMAND"},
    };
    for (const auto& c : cases) {
        out.str("");
        err.str("");
        EXPECT_EQ(run(c.Args), 2) << joined(c.Args);
        EXPECT_EQ(out.str(), "") << joined(c.Args);
        EXPECT_NE(err.str().find(c.Says), std::string::npos) << joined(c.Args) << "\n" << err.str();
    }
}

// Several faces in one run: each card once, in a folder per edition under its art file's
// name; a name that finds nothing fails the run without stopping it.
TEST(CliSample, RenderAndTileWriteManyCardsIntoAFolder) {
    TTempDir dir;
    CopySampleData(dir.Path());
    const auto run = [&](std::vector<std::string> args, std::string& text, std::string& errors) {
        std::ostringstream out, err;
        args.insert(args.begin(), {"--data", dir.Path()});
        const int code = RunCommandLine(args, out, err);
        text = out.str();
        errors = err.str();
        return code;
    };
    // The list has a blank line and names Ashen Crossing, which is also named on the command line.
    WriteBytes(dir.File("list.txt"), "[SV] - Anchor Chain\n\n[4E] - Anchor Chain\n"
                                     "[EM] - Ashen Crossing\n");
    std::string text, errors;
    EXPECT_EQ(run({"render", "Ashen Crossing", "Gull Herald", "--list", dir.File("list.txt"),
                   "--out-dir", dir.File("faces")},
                  text, errors),
              0)
        << errors;
    const std::vector<std::string> written{
        dir.File("faces") + "/EM/Ashen Crossing.png", dir.File("faces") + "/4E/Gull Herald.png",
        dir.File("faces") + "/SV/Anchor Chain.png", dir.File("faces") + "/4E/Anchor Chain.png"};
    std::string expected;
    for (const std::string& path : written)
        expected += path + "\n";
    // Named cards come first and listed ones after, with each card drawn only once.
    EXPECT_EQ(text, expected); // Ashen Crossing, named and listed, is drawn once
    for (const std::string& path : written) {
        const QImage face(QString::fromStdString(path));
        // Each face is drawn at 210 by 300 pixels.
        EXPECT_EQ(face.size(), QSize(210, 300)) << path;
    }
    EXPECT_EQ(errors, "");

    EXPECT_EQ(run({"render", "Nowhere Hound", "Gull Herald", "--out-dir", dir.File("more")}, text,
                  errors),
              1);
    // The unknown name makes the exit code 1, yet Gull Herald is still written.
    EXPECT_NE(errors.find("no card \"Nowhere Hound\""), std::string::npos) << errors;
    EXPECT_EQ(text, dir.File("more") + "/4E/Gull Herald.png\n");

    // Without a frame file every face is still written, and the run says it is incomplete.
    std::filesystem::remove(dir.File("w.jpg"));
    // Without the frame file the run exits with 3 but still writes both faces.
    EXPECT_EQ(
        run({"render", "Gull Herald", "Anchor Chain", "--out-dir", dir.File("bare")}, text, errors),
        3);
    EXPECT_NE(errors.find("the faces are drawn without a frame"), std::string::npos) << errors;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

    ASSERT_EQ(run({"tile", "Gull Herald", "--tapped", "--list", dir.File("list.txt"), "--out-dir",
                   dir.File("tiles")},
                  text, errors),
              0)
        << errors;
    const QImage tile(QString::fromStdString(dir.File("tiles") + "/SV/Anchor Chain.png"));
    EXPECT_EQ(tile.size(), QSize(100, 100));
    // Gull Herald plus the three distinct cards of the list give four tapped tiles, each 100 by
    // 100 pixels.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}
