/*
 * Builds the deck and collection subcommands of the command-line companion as a table of TCommand
 * records. Each record gives the command words, the argument text and counts, options, help and
 * misuse texts, and a Run function. Run turns the parsed TCommandRun into a call of the matching
 * runner in the deck or collection command files. The Run functions index run.Arguments only up to
 * the MinArguments declared beside them, so changing a count means checking its Run as well.
 */
#include "deck/UDeckCommandList.h"

#include "deck/UCollectionCommands.h"
#include "deck/UDeckCommands.h"
#include "deck/UTextDeckCommands.h"

namespace zandor {

namespace {

int search(TCommandRun& run) {
    // Asking for both --and and --or is refused with ExitMisuse before any search is made.
    if (run.Has("--and") && run.Has("--or")) {
        run.Err << "zandor: search needs one term and at most one of --and and --or\n";
        return ExitMisuse;
    }
    TSearchCommand command;
    command.Term = run.Arguments[0];
    // For example, "search goblin --or elf" sets Term2 to "elf" with Operator Or. Without --or,
    // Term2 takes whatever Value gives for --and, and Operator keeps the TSearchCommand default.
    if (run.Has("--or")) {
        command.Term2 = run.Value("--or");
        command.Operator = TFindOperator::Or;
    } else {
        command.Term2 = run.Value("--and");
    }
    // An empty field list leaves the search's default fields; see setFields.
    command.Fields = run.Value("--fields");
    command.WholeWords = run.Has("--whole-words");
    return RunSearchCommand(run.Db, command, run.Out, run.Err);
}

// "collection JOB ...": the job's own words and options go to the collection's runner, which
// checks what the registry cannot (a count from 1 to 9999, an edition code not blank).
template <const char* Job> int collection(TCommandRun& run) {
    // Words start with the job and then take the positional arguments. For example, "collection
    // add Shock --count 3" gives Words {"add", "Shock"} and the count text "3", which the
    // collection runner checks.
    TCollectionArguments arguments{
        {Job}, run.OptionalValue("--edition"), run.OptionalValue("--count")};
    arguments.Words.insert(arguments.Words.end(), run.Arguments.begin(), run.Arguments.end());
    return RunCollectionCommand(run.Db, arguments, run.Out, run.Err);
}

// The job names are constexpr arrays because a template argument of type const char* must point to
// an object with linkage, and a string literal cannot be used there.
constexpr char addJob[] = "add";
constexpr char removeJob[] = "remove";
constexpr char listJob[] = "list";
constexpr char importJob[] = "import";
constexpr char exportTextJob[] = "export-text";
constexpr char missingJob[] = "missing";

// Add and remove share the same two options; only the verb in the --count help differs, for
// example "the copies to add (default: 1)".
std::vector<TCommandOption> countOptions(const char* what) {
    return {ValueOption("--edition", "CODE",
                        "the printing's edition (default: the first edition holding the card)"),
            ValueOption("--count", "N", std::string("the copies to ") + what + " (default: 1)")};
}

} // namespace

// The commands are returned in the order listed.
std::vector<TCommand> DeckCommandList() {
    return {
        {.Words = {"collection", "add"},
         .Arguments = "NAME",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = countOptions("add"),
         .Help = "add copies of a card to the collection",
         .Misuse = "collection add needs one card name (quote names with blanks)",
         .Run = collection<addJob>},
        {.Words = {"collection", "remove"},
         .Arguments = "NAME",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = countOptions("remove"),
         .Help = "remove copies of a card from the collection",
         .Misuse = "collection remove needs one card name (quote names with blanks)",
         .Run = collection<removeJob>},
        {.Words = {"collection", "list"},
         .Help = "print the owned cards and their value",
         .Run = collection<listJob>},
        {.Words = {"collection", "import"},
         .Arguments = "FILE.txt",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "add the cards of a plain-text list to the collection",
         .Misuse = "collection import needs one text file",
         .Run = collection<importJob>},
        {.Words = {"collection", "export-text"},
         .Help = "print the collection as a plain-text list",
         .Run = collection<exportTextJob>},
        {.Words = {"collection", "missing"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "print the cards a deck still needs beyond those owned, and their value",
         .Misuse = "collection missing needs one deck file",
         .Run = collection<missingJob>},
        {.Words = {"filter"},
         .Help = "print the base lines the saved filter passes",
         .Misuse = "filter takes no arguments",
         .Run = [](TCommandRun& run) { return RunFilterCommand(run.Db, run.Out); }},
        {.Words = {"search"},
         .Arguments = "TERM",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {ValueOption("--and", "TERM2", "cards that also match TERM2"),
                     ValueOption("--or", "TERM2", "cards that match TERM or TERM2"),
                     ValueOption("--fields", "name,type,text,artist,pt",
                                 "the fields searched (default: name,type,text)"),
                     FlagOption("--whole-words", "match whole words only")},
         .Help = "print the base lines of the matching cards",
         .Misuse = "search needs one term and at most one of --and and --or",
         .Run = search},
        {.Words = {"deck", "convert"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "print a deck, an old-format deck converted",
         .Misuse = "deck convert needs one deck file",
         .Run =
             [](TCommandRun& run) {
                 // Arguments[0] exists because this command declares MinArguments 1.
                 return RunDeckConvertCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"deck", "export-apprentice"},
         .Arguments = "FILE.dec OUT.dec",
         .MinArguments = 2,
         .MaxArguments = 2,
         .Help = "write the deck for Apprentice",
         .Misuse = "deck export-apprentice needs a deck file and the file to write",
         .Run =
             [](TCommandRun& run) {
                 // Both arguments exist because MinArguments is 2: the deck to read, then the file
                 // to write.
                 return RunExportApprenticeCommand(run.Db, run.Arguments[0], run.Arguments[1],
                                                   run.Out, run.Err);
             }},
        {.Words = {"deck", "import"},
         .Arguments = "FILE.txt",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {ValueOption("--out", "FILE.dec",
                                 "write the deck there instead of printing it")},
         .Help = "read a plain-text deck list",
         .Misuse = "deck import needs one text file",
         .Run =
             [](TCommandRun& run) {
                 return RunDeckImportCommand(run.Db, run.Arguments[0], run.Value("--out"), run.Out,
                                             run.Err);
             }},
        {.Words = {"deck", "export-text"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "print the deck as a plain-text list",
         .Misuse = "deck export-text needs one deck file",
         .Run =
             [](TCommandRun& run) {
                 return RunDeckExportTextCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
    };
}

} // namespace zandor
