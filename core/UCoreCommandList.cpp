/*
 * Declares the one core command, find, which hands its single card name and the --edition value
 * (empty when absent) to RunFindCommand.
 */
#include "core/UCoreCommandList.h"

#include "core/UCardCommands.h"

namespace zandor {

std::vector<TCommand> CoreCommandList() {
    return {
        {.Words = {"find"},
         .Arguments = "NAME",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {ValueOption("--edition", "CODE", "the card of that edition")},
         .Help = "print the fields of a card",
         .Misuse = "find needs one card name (quote names with blanks)",
         .Run =
             [](TCommandRun& run) {
                 // Arguments[0] rests on the declared count of exactly one argument.
                 return RunFindCommand(run.Db, run.Arguments[0], run.Value("--edition"), run.Out);
             }},
    };
}

} // namespace zandor
