// The deck analysis commands of the command-line companion: the odds of a group of cards or
// of the lands, the lands of the opening hand, the mulligan keep rates and the castability
// of every spell on its turn. Arguments and output are UTF-8.
#pragma once

#include "core/UCommandRegistry.h"

namespace zandor {

// Every command returns 0 when done, 1 when it failed (a deck that cannot be read, a card
// not in the main deck, numbers too large to work out exactly) and 2 for a usage mistake.

// "deck odds FILE.dec --card NAME [--card NAME ...] [--seen N]" and
// "deck odds FILE.dec --lands [--seen N]": "at least K: P%" for K = 1 to 4, for the copies
// of any of the cards named, or of the lands.
int RunDeckGroupOddsCommand(TCommandRun& run);
// "deck lands FILE.dec [--seen N]": "N lands: P%" for N = 0 to the cards seen (7 by default).
int RunDeckLandsCommand(TCommandRun& run);
// "deck keep FILE.dec --lands MIN-MAX": "keep at 7: P%" down to "keep at 1: P%", then
// "never: P%".
int RunDeckKeepCommand(TCommandRun& run);
// "deck curve FILE.dec [--play]": "[EDITION] - NAME: turn C: P%" for every distinct spell of
// converted cost 1 or more, in deck order.
int RunDeckCurveCommand(TCommandRun& run);

} // namespace zandor
