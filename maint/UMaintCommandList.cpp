/*
 * Builds the command line's maintenance command table. Each entry names its command by words,
 * declares its options and argument counts, and gives the help and misuse texts. Its Run callable
 * passes the parsed run's values, the database and the output and error streams to a Run...Command
 * function and returns that function's int. Only edition add needs more than one call, so its
 * options are gathered in editionAdd.
 */
#include "maint/UMaintCommandList.h"

#include "maint/UEditionCommands.h"
#include "maint/UMaintCommands.h"

namespace zandor {

namespace {

// Copies the edition add options into a TEditionAddCommand field by field, so that
// RunEditionAddCommand gets them all in one value rather than reading the command line itself.
int editionAdd(TCommandRun& run) {
    TEditionAddCommand command;
    command.Key = run.Value("--key");
    command.Name = run.Value("--name");
    command.SpoilerPath = run.Value("--spoiler");
    // The flag carries no value, so only its presence is read.
    command.OnlyCatalogue = run.Has("--only-catalogue");
    // The option may be given many times; Values gathers every "FIELD=LABEL" text in the order
    // given, unparsed, for the command to pair with spoiler fields.
    command.FieldKeys = run.Values("--field-key");
    return RunEditionAddCommand(run.Db, command, run.Out, run.Err);
}

} // namespace

// A new vector is built on each call; the entries' order is the order of this list.
std::vector<TCommand> MaintCommandList() {
    return {
        {.Words = {"edition", "list"},
         .Help = "print the edition catalogue, \"KEY - Name\"",
         .Misuse = "edition list takes no arguments",
         .Run = [](TCommandRun& run) { return RunEditionListCommand(run.Db, run.Out); }},
        {.Words = {"edition", "add"},
         .Options = {ValueOption("--key", "KEY", "the edition's key, at most 3 letters (needed)"),
                     ValueOption("--name", "NAME", "the edition's name (needed)"),
                     ValueOption("--spoiler", "FILE.txt", "the text spoiler of its cards"),
                     FlagOption("--only-catalogue", "add the edition without cards"),
                     RepeatedOption("--field-key", "FIELD=LABEL",
                                    "the label that starts FIELD in the spoiler")},
         .Help = "add an edition and the cards of its spoiler",
         .Misuse = "edition add takes options only: --key KEY --name NAME",
         .Run = editionAdd},
        {.Words = {"edition", "delete"},
         .Arguments = "KEY",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "delete an edition with all its cards",
         .Misuse = "edition delete needs one edition key",
         .Run =
             [](TCommandRun& run) {
                 // Arguments[0] is read unchecked; MinArguments and MaxArguments of 1 are what
                 // declare exactly one key.
                 return RunEditionDeleteCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"card", "set"},
         .Arguments = "NAME FIELD=VALUE ...",
         .MinArguments = 1,
         .MaxArguments = AnyNumber,
         .Options = {RequiredOption("--edition", "CODE", "the card's edition")},
         .Help = "change fields of a card (Program included)",
         .Misuse = "card set needs NAME --edition CODE FIELD=VALUE ...",
         .Run =
             [](TCommandRun& run) {
                 // Arguments[0] is the card name, and the rest, copied into a new vector, are the
                 // FIELD=VALUE pairs. With only NAME given, that vector is empty. MaxArguments is
                 // AnyNumber so that any count of pairs is accepted.
                 return RunCardSetCommand(run.Db, run.Arguments[0], run.Value("--edition"),
                                          {run.Arguments.begin() + 1, run.Arguments.end()}, run.Out,
                                          run.Err);
             }},
        {.Words = {"about"},
         .Help = "print the program's version and data dates",
         .Misuse = "about takes no arguments",
         .Run = [](TCommandRun& run) { return RunAboutCommand(run.Db, run.Out); }},
        {.Words = {"prices", "update"},
         .Arguments = "FILE",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "price the card base from a price list",
         .Misuse = "prices update needs one price-list file",
         .Run =
             [](TCommandRun& run) {
                 return RunPricesUpdateCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"prices", "download"},
         .Options = {ValueOption("--url", "URL", "the price server (default: the saved one)")},
         .Help = "download the price list and price the base",
         .Misuse = "prices download takes no arguments but --url URL",
         .Run =
             [](TCommandRun& run) {
                 // The --url value is passed as read, whether or not the option was given.
                 return RunPricesDownloadCommand(run.Db, run.Value("--url"), run.Out, run.Err);
             }},
        {.Words = {"rulings", "check"},
         .Arguments = "FILE",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "compare a changes-only rulings summary",
         .Misuse = "rulings check needs one rulings summary file",
         .Run =
             [](TCommandRun& run) {
                 return RunRulingsCheckCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"rulings", "update"},
         .Arguments = "FILE",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "take a changes-only rulings summary over",
         .Misuse = "rulings update needs one rulings summary file",
         .Run =
             [](TCommandRun& run) {
                 // Same file argument as rulings check, but handed to the update command.
                 return RunRulingsUpdateCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
    };
}

} // namespace zandor
