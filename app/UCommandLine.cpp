/*
 * Turns the argument list of "zandor" into one command run. parse splits the arguments into plain
 * words and a map of options, checking each "--" option against two fixed lists, and sets the data
 * folder from --data or DefaultDataDir(). RunCommandLine answers --help and --version first,
 * prepares the user's data folder when no --data is given, then picks a handler by the first word;
 * "deck", "prices" and "rulings" pick again by the second word. Most handlers check their words
 * and options before loading the card base, returning 2 on a usage error without reading data; a
 * base that fails to load gives 1.
 */
#include "app/UCommandLine.h"

#include "core/UCardCommands.h"
#include "core/UCardDatabase.h"
#include "core/UInstallPaths.h"
#include "core/UTextFile.h"
#include "deck/UDeckCommands.h"
#include "deck/UTextDeckCommands.h"
#include "maint/UEditionCommands.h"
#include "maint/UMaintCommands.h"
#include "play/UPlayCommands.h"
#include "render/UProxyCommand.h"
#include "render/URenderCommand.h"
#include "render/UTileCommand.h"
#include "stats/UOddsCommand.h"
#include "stats/UStatCommands.h"

#include <functional>
#include <map>

#ifndef ZANDOR_VERSION
// Used only when the build defines no ZANDOR_VERSION of its own; --version prints it.
#define ZANDOR_VERSION "0.9.0"
#endif

namespace zandor {

namespace {

// Result of parse. Words[0] is the command name and the later words are its plain arguments, so
// the handlers count Words with the command included.
struct TArguments {
    // Set by parse from --data when given, else from DefaultDataDir().
    std::string DataDir;
    std::vector<std::string> Words;             // the command and its plain arguments
    // A flag maps to an empty string, so handlers test flags with count(), not by value; a
    // repeated option keeps only its last value, except --field-key.
    std::map<std::string, std::string> Options; // "--edition" -> "CODE"
};

// Printed for --help, after an unknown option or command, and when no command word is given.
const char* usage =
    "Usage: zandor [--data DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  find NAME [--edition CODE]   print the fields of a card\n"
    "  render NAME --out FILE.png   draw the card face (--edition, --stretch)\n"
    "  tile NAME --out FILE.png     draw the table tile (--edition, --tapped,\n"
    "                               --face-down, --counters N, --keywords TEXT)\n"
    "  render NAME --proxy WIDTHxHEIGHT [--base] [--no-art] [--border] --out FILE.png\n"
    "                               draw the card's proxy at that size\n"
    "  proxies LIST --out FILE.pdf [--dpi N] [--paper A4|Letter|Legal] [--base]\n"
    "          [--no-art] [--border] [--gap] [--cut-marks] [--bleed MM]\n"
    "                               write the proxies of a deck or base-line list\n"
    "  deck hand FILE.dec [--seed N] [--draw K]\n"
    "                               deal a sample opening hand\n"
    "  deck stats FILE.dec          print the statistics of a deck\n"
    "  deck convert FILE.dec        print a deck, an old-format deck converted\n"
    "  deck export-apprentice FILE.dec OUT.dec\n"
    "                               write the deck for Apprentice\n"
    "  deck import FILE.txt [--out FILE.dec]\n"
    "                               read a plain-text deck list\n"
    "  deck export-text FILE.dec    print the deck as a plain-text list\n"
    "  deck odds FILE.dec --card NAME [--seen N]\n"
    "                               the odds of the card among N cards seen\n"
    "  filter                       print the base lines the saved filter passes\n"
    "  search TERM [--and TERM2 | --or TERM2] [--fields name,type,text,artist,pt]\n"
    "         [--whole-words]       print the base lines of the matching cards\n"
    "  edition list                 print the edition catalogue, \"KEY - Name\"\n"
    "  edition add --key KEY --name NAME [--spoiler FILE.txt] [--only-catalogue]\n"
    "         [--field-key FIELD=LABEL ...]\n"
    "                               add an edition and the cards of its spoiler\n"
    "  edition delete KEY           delete an edition with all its cards\n"
    "  card set NAME --edition CODE FIELD=VALUE ...\n"
    "                               change fields of a card (Program included)\n"
    "  about                        print the program's version and data dates\n"
    "  prices update FILE           price the card base from a price list\n"
    "  prices download [--url URL]  download the price list and price the base\n"
    "  rulings check FILE           compare a changes-only rulings summary\n"
    "  rulings update FILE          take a changes-only rulings summary over\n"
    "\n"
    "Options:\n"
    "  --data DIR   the data folder (default: \"data\" beside the program, or\n"
    "               ~/.local/share/zandor-library/data for an installed one)\n"
    "  --help       this text\n"
    "  --version    the program's version\n";

// Options that take a value; anything else starting with "--" is a flag.
bool takesValue(const std::string& option) {
    // Every option a handler reads with option() must be listed here; one missing from both this
    // list and isFlag is rejected by parse as unknown.
    return option == "--data" || option == "--edition" || option == "--stretch" ||
           option == "--out" || option == "--seed" || option == "--draw" || option == "--and" ||
           option == "--or" || option == "--fields" || option == "--key" || option == "--name" ||
           option == "--spoiler" || option == "--field-key" || option == "--proxy" ||
           option == "--dpi" || option == "--paper" || option == "--card" || option == "--seen" ||
           option == "--url" || option == "--counters" || option == "--keywords" ||
           option == "--bleed";
}

// Options that stand alone.
bool isFlag(const std::string& option) {
    return option == "--help" || option == "--version" || option == "--whole-words" ||
           option == "--only-catalogue" || option == "--base" || option == "--no-art" ||
           option == "--border" || option == "--gap" || option == "--cut-marks" ||
           option == "--tapped" || option == "--face-down";
}

// Options may come before or after the command and in any order. Example: {"find", "--edition",
// "X", "Y"} gives Words {"find", "Y"} and Options {"--edition": "X"}. A lone "--" fails the size
// check and is kept as a plain word.
bool parse(const std::vector<std::string>& args, TArguments& parsed, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind at position 0 only tests for the "--" prefix.
        if (a.rfind("--", 0) == 0 && a.size() > 2) {
            if (!takesValue(a) && !isFlag(a)) {
                err << "zandor: unknown option \"" << a << "\"\n" << usage;
                return false;
            }
            // The value is the next argument whatever it looks like, so "--out --base" stores
            // "--base" as the output file.
            if (takesValue(a)) {
                // An option that needs a value given last has nothing to take; this is an error
                // with code 2, without the usage text.
                if (i + 1 >= args.size()) {
                    err << "zandor: " << a << " needs a value\n";
                    return false;
                }
                // Repeated field keys are all kept, one a line.
                if (a == "--field-key" && parsed.Options.count(a))
                    parsed.Options[a] += "\n" + args[++i];
                else
                    parsed.Options[a] = args[++i];
            } else {
                // Present with an empty value, which the handlers read through count().
                parsed.Options[a] = "";
            }
        } else {
            // Anything not starting with "--", or just "--", is a plain word.
            parsed.Words.push_back(a);
        }
    }
    // Read after the loop, so the last --data given wins and its place among the arguments doesn't
    // matter.
    if (auto d = parsed.Options.find("--data"); d != parsed.Options.end())
        parsed.DataDir = d->second;
    else
        parsed.DataDir = DefaultDataDir();
    return true;
}

// Loads the card base for a command; a base that cannot be loaded is said on standard
// error, and the command ends with 1 instead of working on an empty base.
bool loadBase(TCardDatabase& db, const TArguments& a, std::ostream& err) {
    // Success is judged only by db.BaseProblems being empty after the load; every problem is
    // printed, not only the first.
    LoadCardDatabase(db, ProgramFolder(), a.DataDir);
    for (const std::string& problem : db.BaseProblems)
        err << "zandor: " << problem << "\n";
    return db.BaseProblems.empty();
}

// Gives an empty string both for an absent option and for a flag, so callers that must tell those
// apart use Options.count instead.
std::string option(const TArguments& a, const std::string& name) {
    const auto found = a.Options.find(name);
    return found == a.Options.end() ? std::string() : found->second;
}

int findCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // Words holds the command too, so 2 means exactly one card name; an unquoted name with blanks
    // arrives as several words and is refused with code 2.
    if (a.Words.size() != 2) {
        err << "zandor: find needs one card name (quote names with blanks)\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunFindCommand(db, a.Words[1], option(a, "--edition"), out);
}

int renderCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 2) {
        err << "zandor: render needs one card name (quote names with blanks)\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    // --proxy switches to the proxy renderer, which takes the size text and the --base, --no-art
    // and --border flags; without it --stretch is used and those flags are ignored.
    if (a.Options.count("--proxy"))
        return RunProxyRenderCommand(db, a.Words[1], option(a, "--edition"), option(a, "--proxy"),
                                     a.Options.count("--base") > 0, a.Options.count("--no-art") > 0,
                                     a.Options.count("--border") > 0, option(a, "--out"), out, err);
    return RunRenderCommand(db, a.Words[1], option(a, "--edition"), option(a, "--stretch"),
                            option(a, "--out"), out, err);
}

int tileCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 2) {
        err << "zandor: tile needs one card name (quote names with blanks)\n";
        return 2;
    }
    // The tile settings are gathered before the base loads; --counters and --keywords pass on as
    // raw text, empty when absent.
    TTileCommand command;
    command.Name = a.Words[1];
    command.Edition = option(a, "--edition");
    command.Tapped = a.Options.count("--tapped") > 0;
    command.FaceDown = a.Options.count("--face-down") > 0;
    command.Counters = option(a, "--counters");
    command.Keywords = option(a, "--keywords");
    command.OutFile = option(a, "--out");
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunTileCommand(db, command, out, err);
}

int deckHandCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // Unlike option(), this tells an absent --seed or --draw (nullopt) from one given with an
    // empty value.
    const auto value = [&a](const std::string& name) -> std::optional<std::string> {
        const auto found = a.Options.find(name);
        return found == a.Options.end() ? std::nullopt : std::optional(found->second);
    };
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    // No word count is checked here; RunDeckCommand gets every word after "deck", "hand" included.
    return RunDeckCommand(db, {a.Words.begin() + 1, a.Words.end()}, value("--seed"),
                          value("--draw"), out, err);
}

int deckStatsCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // Three words: "deck", "stats" and the deck file.
    if (a.Words.size() != 3) {
        err << "zandor: deck stats needs one deck file\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunDeckStatsCommand(db, a.Words[2], out, err);
}

int deckConvertCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 3) {
        err << "zandor: deck convert needs one deck file\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunDeckConvertCommand(db, a.Words[2], out, err);
}

int deckExportCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // Four words: "deck", "export-apprentice", the deck file and the file to write.
    if (a.Words.size() != 4) {
        err << "zandor: deck export-apprentice needs a deck file and the file to write\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunExportApprenticeCommand(db, a.Words[2], a.Words[3], out, err);
}

int deckImportCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 3) {
        err << "zandor: deck import needs one text file\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    // An absent --out reaches RunDeckImportCommand as an empty string.
    return RunDeckImportCommand(db, a.Words[2], option(a, "--out"), out, err);
}

int deckExportTextCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 3) {
        err << "zandor: deck export-text needs one deck file\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunDeckExportTextCommand(db, a.Words[2], out, err);
}

int deckOddsCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // --card is required; --seen is optional, and when absent it stays nullopt rather than empty
    // text.
    if (a.Words.size() != 3 || !a.Options.count("--card")) {
        err << "zandor: deck odds needs one deck file and --card NAME\n";
        return 2;
    }
    std::optional<std::string> seen;
    if (a.Options.count("--seen"))
        seen = option(a, "--seen");
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunDeckOddsCommand(db, a.Words[2], option(a, "--card"), seen, out, err);
}

int filterCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // Only the command word itself is allowed.
    if (a.Words.size() != 1) {
        err << "zandor: filter takes no arguments\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunFilterCommand(db, out);
}

int searchCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // --and and --or exclude each other; either one alone supplies the second term.
    if (a.Words.size() != 2 || (a.Options.count("--and") && a.Options.count("--or"))) {
        err << "zandor: search needs one term and at most one of --and and --or\n";
        return 2;
    }
    TSearchCommand command;
    command.Term = a.Words[1];
    // --or sets the Or operator; otherwise Operator stays as TSearchCommand sets it, and Term2 is
    // the --and value, empty when neither is given.
    if (const auto found = a.Options.find("--or"); found != a.Options.end()) {
        command.Term2 = found->second;
        command.Operator = TFindOperator::Or;
    } else {
        command.Term2 = option(a, "--and");
    }
    command.Fields = option(a, "--fields");
    command.WholeWords = a.Options.count("--whole-words") > 0;
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunSearchCommand(db, command, out, err);
}

// This command is given no output stream, only err.
int proxiesCommand(const TArguments& a, std::ostream&, std::ostream& err) {
    if (a.Words.size() != 2) {
        err << "zandor: proxies needs one list file (a .dec deck or a file of base lines)\n";
        return 2;
    }
    TProxiesCommand command;
    command.ListFile = a.Words[1];
    command.OutFile = option(a, "--out");
    // Dpi, Paper and Bleed stay text here; absent ones reach RunProxiesCommand as empty strings.
    command.Dpi = option(a, "--dpi");
    command.Paper = option(a, "--paper");
    command.Base = a.Options.count("--base") > 0;
    command.NoArt = a.Options.count("--no-art") > 0;
    command.Border = a.Options.count("--border") > 0;
    command.Gap = a.Options.count("--gap") > 0;
    command.CutMarks = a.Options.count("--cut-marks") > 0;
    command.Bleed = option(a, "--bleed");
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunProxiesCommand(db, command, err);
}

// "deck" takes its job from its second word.
int deckCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    using TDeckCommand = int (*)(const TArguments&, std::ostream&, std::ostream&);
    // Rebuilt on each call. Being a std::map, the error below lists the jobs in alphabetical
    // order: convert, export-apprentice, export-text, hand, import, odds, stats.
    const std::map<std::string, TDeckCommand> deckCommands{
        {"hand", deckHandCommand},
        {"stats", deckStatsCommand},
        {"convert", deckConvertCommand},
        {"export-apprentice", deckExportCommand},
        {"import", deckImportCommand},          // plain-text deck lists
        {"export-text", deckExportTextCommand}, // plain-text deck lists
        {"odds", deckOddsCommand},              // draw odds
    };
    // A bare "deck" has no second word and is treated like an unknown job.
    const auto command = a.Words.size() < 2 ? deckCommands.end() : deckCommands.find(a.Words[1]);
    if (command == deckCommands.end()) {
        err << "zandor: deck needs one of:";
        for (const auto& [word, run] : deckCommands)
            err << " " << word;
        err << "\n";
        return 2;
    }
    // The job gets the full arguments and counts its words with "deck" and the job word included.
    return command->second(a, out, err);
}

int editionCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    const std::string job = a.Words.size() < 2 ? std::string() : a.Words[1];
    // "list" and "add" take no further word ("add" takes its data from options), "delete" takes
    // exactly the key; anything else returns 2 before the base loads.
    if (!((job == "list" && a.Words.size() == 2) || (job == "add" && a.Words.size() == 2) ||
          (job == "delete" && a.Words.size() == 3))) {
        err << "zandor: edition needs one of: list, add --key KEY --name NAME, delete KEY\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    if (job == "list")
        return RunEditionListCommand(db, out);
    if (job == "delete")
        return RunEditionDeleteCommand(db, a.Words[2], out, err);
    // Only "add" reaches this point. --key and --name are not checked for here, so absent ones
    // reach RunEditionAddCommand as empty strings.
    TEditionAddCommand command;
    command.Key = option(a, "--key");
    command.Name = option(a, "--name");
    command.SpoilerPath = option(a, "--spoiler");
    command.OnlyCatalogue = a.Options.count("--only-catalogue") > 0;
    // parse joined repeated --field-key values with newlines; they are split back into FieldKeys
    // here, one entry per option given.
    if (a.Options.count("--field-key"))
        SplitLines(option(a, "--field-key"), command.FieldKeys);
    return RunEditionAddCommand(db, command, out, err);
}

int cardCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    // At least "card set NAME" plus --edition; the words after the name are the FIELD=VALUE pairs,
    // passed on as given, possibly none.
    if (a.Words.size() < 3 || a.Words[1] != "set" || !a.Options.count("--edition")) {
        err << "zandor: card set needs NAME --edition CODE FIELD=VALUE ...\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunCardSetCommand(db, a.Words[2], option(a, "--edition"),
                             {a.Words.begin() + 3, a.Words.end()}, out, err);
}

int aboutCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 1) {
        err << "zandor: about takes no arguments\n";
        return 2;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    return RunAboutCommand(db, out);
}

// "prices" and "rulings" take their job from their second word and work on the data folder.
int maintenanceCommand(const TArguments& a, std::ostream& out, std::ostream& err) {
    using TJob = int (*)(TCardDatabase&, const std::string&, std::ostream&, std::ostream&);
    // Called only from RunCommandLine after it has checked for "prices" or "rulings", so false
    // here means "rulings".
    const bool prices = a.Words[0] == "prices";
    // The word "update" maps to a different job in each table.
    const std::map<std::string, TJob> jobs =
        prices ? std::map<std::string, TJob>{{"update", RunPricesUpdateCommand},
                                             {"download", RunPricesDownloadCommand}}
               : std::map<std::string, TJob>{{"check", RunRulingsCheckCommand},
                                             {"update", RunRulingsUpdateCommand}};
    const auto job = a.Words.size() < 2 ? jobs.end() : jobs.find(a.Words[1]);
    const bool download = job != jobs.end() && job->first == "download";
    // "download" takes no file word, so it needs exactly 2 words and its URL from --url; the other
    // jobs need 3 with the file as Words[2]. Example: "prices update" without a file has 2 words
    // against 3 and fails. Usage errors here return 1, not 2.
    if (job == jobs.end() || a.Words.size() != (download ? 2u : 3u)) {
        err << "zandor: " << a.Words[0]
            << (prices ? " needs \"update FILE\" or \"download [--url URL]\"\n"
                       : " needs \"check FILE\" or \"update FILE\"\n");
        return 1;
    }
    TCardDatabase db;
    if (!loadBase(db, a, err))
        return 1;
    // The one text argument is the --url value (empty when absent) for download and the file word
    // otherwise.
    return job->second(db, download ? option(a, "--url") : a.Words[2], out, err);
}

} // namespace

// Used by parse when --data is absent, and so shown by --help; it only picks the folder, while
// RunCommandLine fills it separately through PrepareDataDir.
std::string DefaultDataDir() {
    return ChosenDataDir(ProgramFolder(), CurrentUserEnvironment());
}

// Returns 0 for help and version, 2 for a parse error or a missing or unknown command, and
// otherwise the handler's code.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TArguments a;
    if (!parse(args, a, err))
        return 2;
    // Answered after parse, so parse errors still come first, and the help shows the data folder a
    // command would use. --help wins over --version and over any command.
    if (a.Options.count("--help")) {
        out << usage << "\nData folder in use: " << a.DataDir << "\n";
        return 0;
    }
    if (a.Options.count("--version")) {
        out << "zandor " << ZANDOR_VERSION << "\n";
        return 0;
    }
    // Only options given, for example just --data, prints the usage to err and returns 2.
    if (a.Words.empty()) {
        err << usage;
        return 2;
    }
    // An installed program fills the user's data folder from its sample data on first start.
    if (!a.Options.count("--data")) {
        std::string problem;
        PrepareDataDir(ProgramFolder(), CurrentUserEnvironment(), &problem);
        if (!problem.empty())
            err << "zandor: " << problem << "\n";
    }
    // Checked before the table, which is why "prices" and "rulings" are not in it.
    if (a.Words[0] == "prices" || a.Words[0] == "rulings")
        return maintenanceCommand(a, out, err);
    using TCommand = std::function<int(const TArguments&, std::ostream&, std::ostream&)>;
    // Rebuilt on each run; lookup is by the exact, case-sensitive first word.
    const std::map<std::string, TCommand> commands{
        {"find", findCommand},     {"render", renderCommand}, {"deck", deckCommand},
        {"filter", filterCommand}, {"search", searchCommand}, {"edition", editionCommand},
        {"card", cardCommand},     {"about", aboutCommand},   {"proxies", proxiesCommand},
        {"tile", tileCommand},
    };
    const auto command = commands.find(a.Words[0]);
    if (command == commands.end()) {
        err << "zandor: unknown command \"" << a.Words[0] << "\"\n" << usage;
        return 2;
    }
    return command->second(a, out, err);
}

} // namespace zandor
