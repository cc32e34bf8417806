/*
 * Registers "deck hand", which takes exactly one deck file and optional --seed and --draw values
 * and hands them to RunDeckCommand with the database and output streams.
 */
#include "play/UPlayCommandList.h"

#include "play/UPlayCommands.h"

namespace zandor {

std::vector<TCommand> PlayCommandList() {
    return {
        {.Words = {"deck", "hand"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {ValueOption("--seed", "N", "shuffle with this seed (default: the clock)"),
                     ValueOption("--draw", "K", "draw K more cards after the hand")},
         .Help = "deal a sample opening hand",
         .Misuse = "usage: deck hand FILE.dec [--seed N] [--draw K]",
         .Run =
             [](TCommandRun& run) {
                 // RunDeckCommand checks the first word again and takes the file as the second;
                 // its return code is the command's result.
                 return RunDeckCommand(run.Db, {"hand", run.Arguments[0]},
                                       run.OptionalValue("--seed"), run.OptionalValue("--draw"),
                                       run.Out, run.Err);
             }},
    };
}

} // namespace zandor
