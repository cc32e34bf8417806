#include "app/UCommandLine.h"

#include "core/UCoreCommandList.h"
#include "core/UInstallPaths.h"
#include "deck/UDeckCommandList.h"
#include "maint/UMaintCommandList.h"
#include "play/UPlayCommandList.h"
#include "render/URenderCommandList.h"
#include "stats/UStatsCommandList.h"

#include <algorithm>
#include <map>

#ifndef ZANDOR_VERSION
#define ZANDOR_VERSION "0.9.0"
#endif

namespace zandor {

namespace {

// The subsystems whose commands "zandor" runs; a subsystem with commands adds its list here.
std::vector<TCommand> (*const commandLists[])() = {
    CoreCommandList,  DeckCommandList,   PlayCommandList,
    StatsCommandList, RenderCommandList, MaintCommandList,
};

struct TArguments {
    std::vector<std::string> Words;             // the command and its plain arguments
    std::map<std::string, std::string> Options; // "--edition" -> "CODE"
    std::vector<std::string> Given;             // the options in the order they were given
    std::vector<std::string> Unknown;           // options no command declares
};

// An option's declaration: the command named by the words read so far decides ("--lands"
// is a flag of "deck odds" and takes a range in "deck keep"); before the command's words,
// the global options, then any command's. Null when no command has it.
const TCommandOption* declaredOption(const std::string& name,
                                     const std::vector<std::string>& wordsSoFar) {
    if (const TCommand* command = FindCommand(CommandRegistry(), wordsSoFar))
        if (const TCommandOption* option = FindCommandOption(*command, name))
            return option;
    for (const TCommandOption& option : GlobalOptions())
        if (option.Name == name)
            return &option;
    for (const TCommand& command : CommandRegistry())
        for (const TCommandOption& option : command.Options)
            if (option.Name == name)
                return &option;
    return nullptr;
}

bool parse(const std::vector<std::string>& args, TArguments& parsed, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0 || a.size() <= 2) {
            parsed.Words.push_back(a);
            continue;
        }
        const TCommandOption* option = declaredOption(a, parsed.Words);
        if (!option) {
            parsed.Unknown.push_back(a);
            continue;
        }
        parsed.Given.push_back(a);
        if (option->Value.empty()) {
            parsed.Options[a] = "";
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "zandor: " << a << " needs a value\n";
            return false;
        }
        // A value that looks like an option is still the value. A repeated option keeps
        // every value, one a line; otherwise the last one counts.
        const std::string& value = args[++i];
        const auto known = parsed.Options.find(a);
        if (known != parsed.Options.end() && option->Repeated)
            known->second += "\n" + value;
        else
            parsed.Options[a] = value;
    }
    return true;
}

std::string wordsText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Checks the options and the arguments against the declaration; empty when they fit.
std::string argumentProblem(const TCommand& command, const TArguments& a, std::size_t arguments) {
    for (const std::string& name : a.Given)
        if (!FindCommandOption(command, name))
            return "unknown option \"" + name + "\" for " + wordsText(command.Words);
    if (arguments < command.MinArguments || arguments > command.MaxArguments) {
        if (!command.Misuse.empty())
            return command.Misuse;
        return wordsText(command.Words) + " takes " +
               (command.Arguments.empty() ? std::string("no arguments") : command.Arguments);
    }
    for (const TCommandOption& option : command.Options)
        if (option.Required && !a.Options.count(option.Name))
            return wordsText(command.Words) + " needs " + option.Name + " " + option.Value;
    return {};
}

// Loads the card base for a command; a base that cannot be loaded is said on standard
// error, and the command ends with 1 instead of working on an empty base.
bool loadBase(TCardDatabase& db, const std::string& dataDir, std::ostream& err) {
    LoadCardDatabase(db, ProgramFolder(), dataDir);
    for (const std::string& problem : db.BaseProblems)
        err << "zandor: " << problem << "\n";
    return db.BaseProblems.empty();
}

} // namespace

const std::vector<TCommand>& CommandRegistry() {
    static const std::vector<TCommand> commands = [] {
        std::vector<TCommand> all;
        for (const auto list : commandLists)
            for (TCommand& command : list())
                all.push_back(std::move(command));
        std::stable_sort(all.begin(), all.end(),
                         [](const TCommand& a, const TCommand& b) { return a.Words < b.Words; });
        return all;
    }();
    return commands;
}

std::string DefaultDataDir() {
    return ChosenDataDir(ProgramFolder(), CurrentUserEnvironment());
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::vector<TCommand>& commands = CommandRegistry();
    TArguments a;
    if (!parse(args, a, err))
        return ExitMisuse;
    const auto data = a.Options.find("--data");
    const std::string dataDir = data != a.Options.end() ? data->second : DefaultDataDir();
    const TCommand* command = FindCommand(commands, a.Words);
    const std::vector<std::string> group =
        a.Words.empty() ? std::vector<std::string>() : SubCommandWords(commands, a.Words[0]);

    if (!a.Unknown.empty()) {
        err << "zandor: unknown option \"" << a.Unknown.front() << "\"";
        if (command)
            err << " for " << wordsText(command->Words) << "\n" << CommandHelp(*command);
        else
            err << "\n" << GlobalUsage(commands);
        return ExitMisuse;
    }
    if (a.Options.count("--help")) {
        if (command)
            out << CommandHelp(*command);
        else if (!group.empty())
            out << GroupHelp(commands, a.Words[0]);
        else
            out << GlobalUsage(commands) << "\nData folder in use: " << dataDir << "\n";
        return ExitDone;
    }
    if (a.Options.count("--version")) {
        out << "zandor " << ZANDOR_VERSION << "\n";
        return ExitDone;
    }
    if (a.Words.empty()) {
        err << GlobalUsage(commands);
        return ExitMisuse;
    }
    if (!command) {
        if (!group.empty()) {
            err << "zandor: " << a.Words[0] << " needs one of:";
            for (const std::string& word : group)
                err << " " << word;
            err << "\n" << GroupHelp(commands, a.Words[0]);
        } else {
            err << "zandor: unknown command \"" << a.Words[0] << "\"\n" << GlobalUsage(commands);
        }
        return ExitMisuse;
    }
    const std::size_t arguments = a.Words.size() - command->Words.size();
    TCardDatabase db;
    TCommandRun run{
        db,
        {a.Words.begin() + static_cast<std::ptrdiff_t>(command->Words.size()), a.Words.end()},
        a.Options,
        out,
        err,
        command};
    run.Options.erase("--data");
    if (const std::string problem = argumentProblem(*command, a, arguments); !problem.empty())
        return run.Misuse(problem);

    // An installed program fills the user's data folder from its sample data on first start.
    if (data == a.Options.end()) {
        std::string problem;
        PrepareDataDir(ProgramFolder(), CurrentUserEnvironment(), &problem);
        if (!problem.empty())
            err << "zandor: " << problem << "\n";
    }
    if (command->NeedsBase && !loadBase(db, dataDir, err))
        return ExitFailed;
    return command->Run(run);
}

} // namespace zandor
