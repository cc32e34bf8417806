// The draw odds command of the command-line companion: how likely a card of a deck, a group
// of its cards or its lands are among the first cards seen.
#pragma once

#include "core/UCardDatabase.h"
#include "stats/UStat.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zandor {

// Reads a ".dec" file (an old-format deck converted) into the statistics model; false after
// saying why on err when the file cannot be read or a deck line is broken. The lines read go
// to deckLines when it is given.
bool LoadDeckStats(const TCardDatabase& db, const std::string& deckFile, TStatCards& stats,
                   std::ostream& err, std::vector<std::string>* deckLines = nullptr);

// "zandor deck odds FILE.dec --card NAME [--card NAME ...] [--seen N]" and "... --lands":
// prints "at least K: P%" for K = 1 to 4 over the main deck, N cards seen (the opening hand
// of 7 without --seen), for the copies of any of the cards named, or for every land when
// lands is set. 1 when the deck cannot be read, a card is not in its main deck or the
// numbers are too large; 2 when N is not a whole number of at least 0.
int RunDeckOddsCommand(const TCardDatabase& db, const std::string& deckFile,
                       const std::vector<std::string>& cards, bool lands,
                       const std::optional<std::string>& seen, std::ostream& out,
                       std::ostream& err);

// The number of cards seen of "--seen N": 7 without it; false after saying why when N is not
// a whole number of at least 0.
bool ReadSeenOption(const std::optional<std::string>& seen, std::int64_t& seenCards,
                    std::ostream& err);

} // namespace zandor
