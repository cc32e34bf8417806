/*
 * Runs the collection jobs of the command line: RunCollectionCommand checks the words with
 * CollectionMisuse, takes the data folder's lock for the jobs that write, and passes each job to
 * its own function. Each job loads the collection first and exits 1 when it is Broken, so a broken
 * file is never saved over. The card names given to add and remove become printings through the
 * text-deck import, and collection text is converted from code page 1252 to UTF-8 before it is
 * printed.
 */
#include "deck/UCollectionCommands.h"

#include "core/UCodePage.h"
#include "core/UDataLock.h"
#include "core/UIniFile.h"
#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "deck/UCollection.h"
#include "deck/UDeckFile.h"
#include "deck/UDeckList.h"
#include "deck/UTextDeck.h"
#include "deck/UTextDeckCommands.h"

#include <charconv>
#include <unordered_set>

namespace zandor {

namespace {

const char* jobs = "collection needs one of: add NAME [--edition CODE] [--count N], remove NAME "
                   "[--edition CODE] [--count N], list, import FILE.txt, export-text, missing "
                   "FILE.dec";

// A count of 1 to the most a printing may be owned; false for anything else.
bool readCount(const std::string& text, long long& count) {
    const char* end = text.data() + text.size();
    // The whole text must be consumed without error, so "12x", "+5" and an empty text are refused;
    // "0" and "10000" parse but fall outside 1 to MaxOwnedCount.
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    return !text.empty() && error == std::errc() && stop == end && count >= 1 &&
           count <= MaxOwnedCount;
}

// The collection of the data folder, or nothing after saying why it cannot be used.
bool loadCollection(const TCardDatabase& db, TCollection& collection, std::ostream& err) {
    // A missing file loads as NoFile, an empty collection that can be changed and saved; only
    // Broken stops the job.
    if (collection.Load(db.DataDir) != TCollectionState::Broken)
        return true;
    err << "zandor: " << Cp1252ToUtf8(collection.Problem())
        << "; the collection is left as it is\n";
    return false;
}

bool save(const TCardDatabase& db, const TCollection& collection, std::ostream& err) {
    const TWriteResult written = SaveCollection(db, collection);
    if (!written.Ok)
        err << "zandor: " << Cp1252ToUtf8(written.Error) << "\n";
    return written.Ok;
}

// The printing a name and an optional edition mean, chosen as a text deck list's line is:
// the edition given, or the first of the catalogue holding the card. Empty when the base
// has no such card, or not in the edition given.
std::string chosenPrinting(const TCardDatabase& db, const std::string& name,
                           const std::optional<std::string>& edition) {
    // The name becomes a one-copy text-deck line, with "[CODE]" in front when an edition is given,
    // so the printing is chosen the way an imported list would choose it.
    const std::string line = edition ? "1 [" + *edition + "] " + name : "1 " + name;
    const TTextDeckImport imported = ImportTextDeck({line}, db);
    for (const std::string& deckLine : imported.Lines) {
        if (DeckLineKind(deckLine) == TDeckLineKind::Comment)
            continue;
        const std::string part(DeckLineCardPart(deckLine));
        // If the import settled on a different edition from the one asked for, the card counts as
        // absent in that edition.
        if (edition && !SameText(SplitBaseLine(part).Edition, Trim(*edition)))
            return {};
        return part;
    }
    return {};
}

int changeCommand(const TCardDatabase& db, const TCollectionArguments& args, std::ostream& out,
                  std::ostream& err) {
    // The result of readCount is not needed here because CollectionMisuse has already refused a
    // bad --count before any job runs.
    long long count = 1;
    if (args.Count)
        readCount(*args.Count, count);
    TCollection collection;
    if (!loadCollection(db, collection, err))
        return 1;
    const std::string& name = args.Words[1];
    const std::string part = chosenPrinting(db, name, args.Edition);
    if (part.empty()) {
        err << "zandor: the card base has no " << name;
        if (args.Edition)
            err << " [" << *args.Edition << "]";
        err << "\n";
        return 1;
    }
    const TOwnedChange change =
        args.Words[0] == "add" ? collection.Add(part, count) : collection.Remove(part, count);
    if (!change.Ok) {
        err << "zandor: " << Cp1252ToUtf8(change.Error) << "\n";
        return 1;
    }
    // The file is written only when a count changed, so removing an unowned card prints "0 [CODE]
    // - Name" and leaves the file as it is.
    if (change.Changed && !save(db, collection, err))
        return 1;
    out << Cp1252ToUtf8(OwnedLine(change.Count, part)) << "\n";
    return 0;
}

int listCommand(const TCardDatabase& db, std::ostream& out, std::ostream& err) {
    TCollection collection;
    if (!loadCollection(db, collection, err))
        return 1;
    for (const TOwnedPrinting& printing : collection.InCardListOrder(db))
        out << Cp1252ToUtf8(OwnedLine(printing.Count, printing.CardPart)) << "\n";
    out << CollectionSummary(CollectionTotal(db, collection)) << "\n";
    return 0;
}

int importCommand(const TCardDatabase& db, const std::string& path, std::ostream& out,
                  std::ostream& err) {
    TCollection collection;
    if (!loadCollection(db, collection, err))
        return 1;
    std::string reason;
    const auto text = ReadTextLines(path, &reason, DeckTextLimits);
    if (!text) {
        err << "zandor: " << CannotReadMessage(path, reason) << "\n";
        return 1;
    }
    const TTextDeckImport imported = ImportTextDeck(*text, db);
    // Lines the import cannot place are reported and give exit 1, but the lines it did place are
    // still added and saved.
    bool failed = !imported.AllPlaced();
    for (const TTextDeckProblem& problem : imported.Problems)
        err << "zandor: " << TextDeckProblemText(problem.LineNumber, problem.Line, problem.Reason)
            << "\n";
    // The main deck and the sideboard of a list are one pile of cards here.
    std::vector<std::string> changed;
    // seen lists each printing once, in first-seen order, even when the list names it on several
    // lines; it is printed with its final count from Owned.
    std::unordered_set<std::string> seen;
    for (const std::string& line : imported.Lines) {
        TDeckEntry entry;
        if (DeckLineKind(line) == TDeckLineKind::Comment || !ParseDeckLine(line, entry).Ok)
            continue;
        // An Add past the limit changes nothing for that line and gives exit 1, but the rest of
        // the import goes on.
        const TOwnedChange change = collection.Add(entry.CardPart, entry.Count);
        if (!change.Ok) {
            err << "zandor: " << Cp1252ToUtf8(change.Error) << "; not added\n";
            failed = true;
        } else if (seen.insert(entry.CardPart).second) {
            changed.push_back(entry.CardPart);
        }
    }
    // Saves only when some Add succeeded; if the save fails, the job exits 1 before any line is
    // printed.
    if (!changed.empty() && !save(db, collection, err))
        return 1;
    for (const std::string& part : changed)
        out << Cp1252ToUtf8(OwnedLine(collection.Owned(part), part)) << "\n";
    return failed ? 1 : 0;
}

int exportCommand(const TCardDatabase& db, std::ostream& out, std::ostream& err) {
    TCollection collection;
    if (!loadCollection(db, collection, err))
        return 1;
    for (const std::string& line : ExportTextDeck(collection.FileLines(db)).Lines)
        out << Cp1252ToUtf8(line) << "\n";
    return 0;
}

int missingCommand(const TCardDatabase& db, const std::string& path, std::ostream& out,
                   std::ostream& err) {
    std::string error;
    // The deck is read and, if it is in the old format, converted with the card base before the
    // collection is loaded.
    auto lines = ReadDeckFileLines(path, error);
    if (!lines) {
        err << "zandor: " << error << "\n";
        return 1;
    }
    if (IsOldFormatDeck(*lines))
        *lines = ConvertOldDeck(*lines, db);
    TCollection collection;
    if (!loadCollection(db, collection, err))
        return 1;
    const TMissingCards missing = MissingCards(*lines, collection, db);
    if (!missing.Ok) {
        err << "zandor: " << Cp1252ToUtf8(missing.Error) << "\n";
        return 1;
    }
    for (const TMissingCard& card : missing.Cards) {
        // A card the base lacks is still printed with its missing count, after a warning on err
        // that gives its deck line.
        if (!card.InBase)
            err << "zandor: line " << card.LineNumber << " of the deck: the card base has no "
                << Cp1252ToUtf8(card.CardPart) << "; its value is not counted\n";
        out << Cp1252ToUtf8(OwnedLine(card.Count, card.CardPart)) << "\n";
    }
    out << MissingSummary(missing) << "\n";
    return 0;
}

} // namespace

std::string CollectionMisuse(const TCollectionArguments& args) {
    // An empty word list gives an empty job, which matches no job and returns the usage text.
    const std::string job = args.Words.empty() ? std::string() : args.Words[0];
    const bool options = args.Edition || args.Count;
    if (job == "add" || job == "remove") {
        if (args.Words.size() != 2 || args.Words[1].empty())
            return "collection " + job + " needs one card name (quote names with blanks)";
        long long count = 0;
        if (args.Count && !readCount(*args.Count, count))
            return "--count needs a number from 1 to " + std::to_string(MaxOwnedCount);
        if (args.Edition && Trim(*args.Edition).empty())
            return "--edition needs an edition code";
        return {};
    }
    if (job == "list" || job == "export-text") {
        if (args.Words.size() != 1 || options)
            return "collection " + job + " takes no arguments";
        return {};
    }
    if (job == "import" || job == "missing") {
        if (args.Words.size() != 2 || options)
            return "collection " + job + " needs one " +
                   (job == "import" ? "text file" : "deck file");
        return {};
    }
    return jobs;
}

int RunCollectionCommand(const TCardDatabase& db, const TCollectionArguments& args,
                         std::ostream& out, std::ostream& err) {
    // Misuse exits with 2, apart from the 1 of a job that ran and failed.
    if (const std::string misuse = CollectionMisuse(args); !misuse.empty()) {
        err << "zandor: " << misuse << "\n";
        return 2;
    }
    const std::string& job = args.Words[0];
    if (job == "add" || job == "remove" || job == "import") {
        // The collection is read, changed and saved under the data folder's lock, so that
        // two programs changing it at once each keep the other's change.
        const TDataLock lock(db.DataDir);
        // Without the lock nothing is read or written; the lock object lives until the job
        // function returns, so it covers the load, the change and the save.
        if (!lock.Held()) {
            err << "zandor: " << lock.Error() << "\n";
            return 1;
        }
        if (job == "import")
            return importCommand(db, args.Words[1], out, err);
        return changeCommand(db, args, out, err);
    }
    // list, export-text and missing only read the collection and run without the lock.
    if (job == "list")
        return listCommand(db, out, err);
    if (job == "export-text")
        return exportCommand(db, out, err);
    return missingCommand(db, args.Words[1], out, err);
}

} // namespace zandor
