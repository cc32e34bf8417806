#include "stats/UStatsCommandList.h"

#include "stats/UOddsCommand.h"
#include "stats/UStatCommands.h"

namespace zandor {

std::vector<TCommand> StatsCommandList() {
    return {
        {.Words = {"deck", "stats"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Help = "print the statistics of a deck",
         .Misuse = "deck stats needs one deck file",
         .Run =
             [](TCommandRun& run) {
                 return RunDeckStatsCommand(run.Db, run.Arguments[0], run.Out, run.Err);
             }},
        {.Words = {"deck", "odds"},
         .Arguments = "FILE.dec",
         .MinArguments = 1,
         .MaxArguments = 1,
         .Options = {RequiredOption("--card", "NAME", "the card whose odds are asked"),
                     ValueOption("--seen", "N", "the number of cards seen (default: 7)")},
         .Help = "the odds of the card among N cards seen",
         .Misuse = "deck odds needs one deck file and --card NAME",
         .Run =
             [](TCommandRun& run) {
                 return RunDeckOddsCommand(run.Db, run.Arguments[0], run.Value("--card"),
                                           run.OptionalValue("--seen"), run.Out, run.Err);
             }},
    };
}

} // namespace zandor
