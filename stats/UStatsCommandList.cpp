/*
 * Declares the "deck" sub-commands of the statistics: stats, odds, lands, keep and curve. Each
 * declaration gives its words, its argument bounds, its options, its help and misuse texts, and
 * the function that runs it.
 */
#include "stats/UStatsCommandList.h"

#include "stats/UAnalysisCommands.h"
#include "stats/UOddsCommand.h"
#include "stats/UStatCommands.h"

namespace zandor {

std::vector<TCommand> StatsCommandList() {
    // The command-line tests hold every registered command to these rules: Help on one line,
    // Arguments text present exactly when arguments are allowed, and option names that start with
    // "--" and do not repeat a global option.
    return {
        {.Words = {"deck", "stats"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "print the statistics of a deck",
         .Misuse = "deck stats needs one deck file",
         .Run =
             [](TCommandRun& run) {
                 // The lambda unpacks the run into the arguments RunDeckStatsCommand takes.
                 // Arguments[0] relies on the declared bound of one argument being enforced before
                 // Run is called.
                 return RunDeckStatsCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"deck", "odds"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {RepeatedOption(
                         "--card", "NAME",
                         "a card of the group whose odds are asked (several for a group)"),
                     FlagOption("--lands", "the odds of the main deck's lands instead of cards"),
                     ValueOption("--seen", "N", "the number of cards seen (default: 7)")},
         .Help = "the odds of the card (or group, or the lands) among N cards seen",
         .Misuse = "deck odds needs one deck file and --card NAME (several for a group) or --lands",
         .Run = RunDeckGroupOddsCommand},
        {.Words = {"deck", "lands"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {ValueOption("--seen", "N", "the number of cards seen (default: 7)")},
         .Help = "the chance of each number of lands among N cards seen",
         .Misuse = "deck lands needs one deck file",
         .Run = RunDeckLandsCommand},
        {.Words = {"deck", "keep"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {RequiredOption("--lands", "MIN-MAX",
                                    "a hand is kept when its lands lie in MIN..MAX")},
         .Help = "how often a hand is kept at 7 down to 1 cards",
         .Misuse = "deck keep needs one deck file and --lands MIN-MAX",
         .Run = RunDeckKeepCommand},
        {.Words = {"deck", "curve"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {FlagOption("--play", "on the play: one card fewer seen by each turn")},
         .Help = "how often each spell can be cast on its turn",
         .Misuse = "deck curve needs one deck file",
         .Run = RunDeckCurveCommand},
    };
}

} // namespace zandor
