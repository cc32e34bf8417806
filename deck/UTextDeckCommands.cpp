/*
 * Command-line helpers that turn a text deck list into deck file lines, and a deck file back into
 * a text list. Problems go to the error stream, each prefixed "zandor: ". Each returns 0 on full
 * success and 1 when the file cannot be read or written, or when some lines could not be handled.
 * Stream output is UTF-8, while deck lines are held in the code page and converted when printed.
 */
#include "deck/UTextDeckCommands.h"

#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "deck/UDeckFile.h"
#include "deck/UTextDeck.h"

namespace zandor {

namespace {

// Text as it came from the outside: shown as it is when it is UTF-8, else from the data
// files' code page.
std::string asUtf8(const std::string& text) {
    // The converted value is discarded; only whether the conversion succeeds decides.
    return Utf8ToCp1252(text) ? text : Cp1252ToUtf8(text);
}

} // namespace

std::string TextDeckProblemText(std::size_t lineNumber, const std::string& line,
                                const std::string& reason) {
    return "line " + std::to_string(lineNumber) + ": \"" + asUtf8(line) + "\": " + reason;
}

int RunDeckImportCommand(const TCardDatabase& db, const std::string& path,
                         const std::string& outPath, std::ostream& out, std::ostream& err) {
    std::string reason;
    const auto text = ReadTextLines(path, &reason, DeckTextLimits);
    if (!text) {
        err << "zandor: " << CannotReadMessage(path, reason) << "\n";
        return 1;
    }
    const TTextDeckImport imported = ImportTextDeck(*text, db);
    // Problems are reported but do not stop the import; whatever was placed is still written.
    for (const TTextDeckProblem& problem : imported.Problems)
        err << "zandor: " << TextDeckProblemText(problem.LineNumber, problem.Line, problem.Reason)
            << "\n";
    // With no output path the lines go to the output stream; otherwise they are saved under the
    // path with the .dec extension and that path is printed.
    if (outPath.empty()) {
        for (const std::string& line : imported.Lines)
            out << Cp1252ToUtf8(line) << "\n";
    } else {
        const std::string target = WithDecExtension(outPath);
        const TWriteResult written = SaveDeckFile(target, imported.Lines);
        if (!written.Ok) {
            err << "zandor: " << written.Error << "\n";
            return 1;
        }
        out << target << "\n";
    }
    // Exit code 1 when some line could not be placed, even after a successful write.
    return imported.AllPlaced() ? 0 : 1;
}

int RunDeckExportTextCommand(const TCardDatabase& db, const std::string& path, std::ostream& out,
                             std::ostream& err) {
    std::string reason;
    auto lines = ReadTextLines(path, &reason, DeckTextLimits);
    if (!lines) {
        err << "zandor: " << CannotReadMessage(path, reason) << "\n";
        return 1;
    }
    // An old-format deck is converted first, using the database, before export.
    if (IsOldFormatDeck(*lines))
        *lines = ConvertOldDeck(*lines, db);
    const TTextDeckExport exported = ExportTextDeck(*lines);
    for (const std::string& line : exported.Lines)
        out << Cp1252ToUtf8(line) << "\n";
    for (const std::string& line : exported.Unreadable)
        err << "zandor: left out, its count is not a number: \"" << Cp1252ToUtf8(line) << "\"\n";
    // Exit code 1 when any line was left out for a count that is not a number.
    return exported.Unreadable.empty() ? 0 : 1;
}

} // namespace zandor
