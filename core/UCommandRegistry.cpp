/*
 * Turns command declarations into usage and help texts, and finds commands and options by name.
 * The help builders share one path: usagePieces orders a command's words, arguments and options,
 * wrap breaks those pieces into lines before column 79, and commandEntry or CommandHelp indents
 * the lines and adds the help line, while optionTable aligns option names with their help.
 * TCommandRun's accessors read an option map in which a repeated option's values are one string,
 * one value a line. The lookups only search the declarations and never change them.
 */
#include "core/UCommandRegistry.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace zandor {

namespace {

// Usage lines wrap before this column.
constexpr std::size_t lineWidth = 79;
// Where the help of a command starts in the global usage text.
constexpr std::size_t helpColumn = 31;

std::string joinWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// A value option gives "--edition CODE", a repeated one adds " ...", and a flag is its name alone.
std::string optionText(const TCommandOption& option) {
    std::string text = option.Name;
    if (!option.Value.empty())
        text += " " + option.Value;
    if (option.Repeated)
        text += " ...";
    return text;
}

// The pieces of a usage line in their order: words, arguments, required options, then the
// others in brackets.
std::vector<std::string> usagePieces(const TCommand& command) {
    std::vector<std::string> pieces = command.Words;
    if (!command.Arguments.empty())
        pieces.push_back(command.Arguments);
    for (const TCommandOption& option : command.Options)
        if (option.Required)
            pieces.push_back(optionText(option));
    for (const TCommandOption& option : command.Options)
        if (!option.Required)
            pieces.push_back("[" + optionText(option) + "]");
    return pieces;
}

// Lays pieces out from column first; continuation lines start at column indent.
std::vector<std::string> wrap(const std::vector<std::string>& pieces, std::size_t first,
                              std::size_t indent) {
    // The vector starts with one empty line, so lines.back() is always valid. A piece moves to a
    // new line only when the current line already holds text, so a piece wider than the limit
    // still lands on the first line instead of leaving it empty.
    std::vector<std::string> lines(1);
    std::size_t column = first;
    for (const std::string& piece : pieces) {
        // The 1 counts the blank before the piece: at column 70, a 9-character piece would end at
        // 80, past 79, so it wraps to column indent.
        if (!lines.back().empty() && column + 1 + piece.size() > lineWidth) {
            lines.emplace_back();
            column = indent;
        }
        if (!lines.back().empty()) {
            lines.back() += " ";
            ++column;
        }
        lines.back() += piece;
        column += piece.size();
    }
    return lines;
}

std::string optionTable(const std::vector<TCommandOption>& options) {
    std::size_t width = 0;
    for (const TCommandOption& option : options)
        width = std::max(width, optionText(option).size());
    std::string text;
    for (const TCommandOption& option : options) {
        const std::string name = optionText(option);
        // Names are padded to the widest one plus three blanks, so every help starts in one
        // column. With "--data DIR" (10) as the widest, "--help" gets 7 blanks.
        text += "  " + name + std::string(width - name.size() + 3, ' ') + option.Help + "\n";
    }
    return text;
}

// A command's entry in a list of commands: its usage, then its help at the help column.
std::string commandEntry(const TCommand& command) {
    // Continuation lines line up after the first word and its blank, which is column 7 for "deck".
    const std::size_t indent = 2 + command.Words.front().size() + 1;
    const std::vector<std::string> lines = wrap(usagePieces(command), 2, indent);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += std::string(i == 0 ? 2 : indent, ' ') + lines[i] + "\n";
    // The usage ends at this column: the start of its last line (2 for a single line, indent for a
    // continued one) plus that line's length.
    const std::size_t last = (lines.size() == 1 ? 2 : indent) + lines.back().size();
    // The help shares the last line only when at least two blanks fit before column 31, after
    // dropping the line's newline. "  find NAME [--edition CODE]" ends at 28, so 3 blanks follow.
    // A usage ending at 30 puts the help on its own line at column 31.
    if (last + 1 < helpColumn) {
        text.pop_back();
        text += std::string(helpColumn - last, ' ') + command.Help + "\n";
    } else {
        text += std::string(helpColumn, ' ') + command.Help + "\n";
    }
    return text;
}

} // namespace

std::string TCommandRun::Value(const std::string& option) const {
    const auto found = Options.find(option);
    return found == Options.end() ? std::string() : found->second;
}

std::optional<std::string> TCommandRun::OptionalValue(const std::string& option) const {
    const auto found = Options.find(option);
    return found == Options.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::string> TCommandRun::Values(const std::string& option) const {
    std::vector<std::string> values;
    const auto found = Options.find(option);
    if (found == Options.end())
        return values;
    // Each line of the stored string is one value, and a flag's empty value gives no values at
    // all.
    std::istringstream lines(found->second);
    for (std::string line; std::getline(lines, line);)
        values.push_back(line);
    return values;
}

TCommandOption ValueOption(std::string name, std::string value, std::string help) {
    return {std::move(name), std::move(value), std::move(help), false, false};
}
TCommandOption FlagOption(std::string name, std::string help) {
    return {std::move(name), std::string(), std::move(help), false, false};
}
TCommandOption RequiredOption(std::string name, std::string value, std::string help) {
    return {std::move(name), std::move(value), std::move(help), true, false};
}
TCommandOption RepeatedOption(std::string name, std::string value, std::string help) {
    return {std::move(name), std::move(value), std::move(help), false, true};
}

int TCommandRun::Misuse(const std::string& problem) const {
    Err << "zandor: " << problem << "\n";
    if (Command)
        Err << CommandHelp(*Command);
    return ExitMisuse;
}

const std::vector<TCommandOption>& GlobalOptions() {
    // The table is built on the first call and lives until exit, so the pointers that
    // FindCommandOption returns into it stay valid.
    static const std::vector<TCommandOption> options{
        {"--data", "DIR", "the data folder", false, false},
        {"--help", "", "this text", false, false},
        {"--version", "", "the program's version", false, false},
    };
    return options;
}

std::string CommandUsageLine(const TCommand& command) {
    return joinWords(usagePieces(command));
}

std::string CommandHelp(const TCommand& command) {
    const std::string start = "Usage: zandor";
    const std::vector<std::string> lines =
        wrap(usagePieces(command), start.size(), start.size() + 1);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? start + " " : std::string(start.size() + 1, ' ')) + lines[i] + "\n";
    text += "\n" + command.Help + "\n";
    std::vector<TCommandOption> options = command.Options;
    // Of the global options, only the first one in GlobalOptions, --data, is listed, so its place
    // in that table matters.
    options.push_back(GlobalOptions().front());
    text += "\nOptions:\n" + optionTable(options);
    return text;
}

std::string GroupHelp(const std::vector<TCommand>& commands, const std::string& word) {
    std::string text = "Usage: zandor " + word + " COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const TCommand& command : commands)
        if (command.Words.size() > 1 && command.Words.front() == word)
            text += commandEntry(command);
    text += "\nRun \"zandor " + word + " COMMAND --help\" for a command's options.\n";
    return text;
}

std::string GlobalUsage(const std::vector<TCommand>& commands) {
    std::string text = "Usage: zandor [--data DIR] COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const TCommand& command : commands)
        text += commandEntry(command);
    // This option text is written out by hand rather than built from GlobalOptions, so a change
    // there must be repeated here.
    text += "\n"
            "Options:\n"
            "  --data DIR   the data folder (default: \"data\" beside the program, or\n"
            "               ~/.local/share/zandor-library/data for an installed one)\n"
            "  --help       this text; \"zandor COMMAND --help\" tells a command's options\n"
            "  --version    the program's version\n";
    return text;
}

// The command's own options are searched first, so one that shares a global option's name hides
// the global one.
const TCommandOption* FindCommandOption(const TCommand& command, const std::string& name) {
    for (const TCommandOption& option : command.Options)
        if (option.Name == name)
            return &option;
    for (const TCommandOption& option : GlobalOptions())
        if (option.Name == name)
            return &option;
    return nullptr;
}

const TCommand* FindCommand(const std::vector<TCommand>& commands,
                            const std::vector<std::string>& words) {
    const TCommand* best = nullptr;
    for (const TCommand& command : commands) {
        // The size check keeps std::equal within words. A command matches when its words are a
        // prefix of words, the longest match wins, and on equal lengths the first one declared
        // stays.
        if (command.Words.size() > words.size() ||
            !std::equal(command.Words.begin(), command.Words.end(), words.begin()))
            continue;
        if (!best || command.Words.size() > best->Words.size())
            best = &command;
    }
    return best;
}

std::vector<std::string> SubCommandWords(const std::vector<TCommand>& commands,
                                         const std::string& word) {
    std::vector<std::string> words;
    for (const TCommand& command : commands)
        if (command.Words.size() > 1 && command.Words.front() == word)
            words.push_back(command.Words[1]);
    // Commands of three or more words can share their second word, and sort plus unique leave each
    // word once.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

} // namespace zandor
