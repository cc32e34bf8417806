// The declarations of the command-line companion's commands: each command says once its
// words, arguments, options, help and run function; the usage texts, the option checks and
// the argument counts all come from here. Subsystems list their own commands.
#pragma once

#include "core/UCardDatabase.h"

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zandor {

// The exit codes of every command.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitMisuse = 2;            // a mistake in the arguments; nothing was done
inline constexpr int ExitPictureIncomplete = 3; // a picture written without its art or frame

struct TCommand;

struct TCommandOption {
    std::string Name{};  // "--edition"
    std::string Value{}; // what the value is, "CODE"; empty for a flag
    std::string Help{};  // one line
    bool Required = false;
    bool Repeated = false; // every value is kept, one a line; otherwise the last one counts
};

// What a command's run function gets: the loaded base (when the command needs it), its plain
// arguments, its options and the two streams.
struct TCommandRun {
    TCardDatabase& Db;
    std::vector<std::string> Arguments;         // after the command's words
    std::map<std::string, std::string> Options; // "--edition" -> "CODE"; a flag -> ""
    std::ostream& Out;
    std::ostream& Err;
    const TCommand* Command = nullptr; // the declaration being run

    bool Has(const std::string& option) const { return Options.count(option) > 0; }
    // The option's value; empty when it was not given.
    std::string Value(const std::string& option) const;
    std::optional<std::string> OptionalValue(const std::string& option) const;
    // Every value of a repeated option.
    std::vector<std::string> Values(const std::string& option) const;
    // A mistake the declaration cannot see: says the problem and the command's usage on Err
    // and gives ExitMisuse.
    int Misuse(const std::string& problem) const;
};

inline constexpr std::size_t AnyNumber = std::numeric_limits<std::size_t>::max();

struct TCommand {
    std::vector<std::string> Words{}; // {"deck", "hand"}
    std::string Arguments{};          // the plain arguments as the usage shows them, "FILE.dec"
    std::size_t MinArguments = 0;
    std::size_t MaxArguments = 0; // AnyNumber for a list
    std::vector<TCommandOption> Options{};
    std::string Help{}; // one line for the usage text
    // Said when the arguments do not fit, after "zandor: "; empty for "WORDS takes ARGUMENTS".
    std::string Misuse{};
    bool NeedsBase = true;
    int (*Run)(TCommandRun& run) = nullptr;
};

// Option declarations: a value option ("--edition", "CODE", help), a flag ("--base", help),
// one the command cannot do without, and one given any number of times.
TCommandOption ValueOption(std::string name, std::string value, std::string help);
TCommandOption FlagOption(std::string name, std::string help);
TCommandOption RequiredOption(std::string name, std::string value, std::string help);
TCommandOption RepeatedOption(std::string name, std::string value, std::string help);

// The options every command takes.
const std::vector<TCommandOption>& GlobalOptions();

// "deck hand FILE.dec [--seed N] [--draw K]": words, arguments and options, required ones
// first.
std::string CommandUsageLine(const TCommand& command);
// The text of "zandor WORDS --help": the usage line, the help line and every option.
std::string CommandHelp(const TCommand& command);
// The text of "zandor WORD --help" for a word that only groups sub-commands ("deck").
std::string GroupHelp(const std::vector<TCommand>& commands, const std::string& word);
// The text of "zandor --help" without the data folder line.
std::string GlobalUsage(const std::vector<TCommand>& commands);

// The declared option of that name in the command, or among the global ones; null when none.
const TCommandOption* FindCommandOption(const TCommand& command, const std::string& name);

// The command whose words begin words (the longest match); null when none.
const TCommand* FindCommand(const std::vector<TCommand>& commands,
                            const std::vector<std::string>& words);
// The sub-command words that follow word, sorted ("deck" -> "convert", "hand", ...); empty
// when word is no group.
std::vector<std::string> SubCommandWords(const std::vector<TCommand>& commands,
                                         const std::string& word);

} // namespace zandor
