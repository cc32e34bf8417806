// What a deck will do before a game, worked out exactly from the statistics model: the odds
// of a group of cards, the lands of the opening hand, how often a hand is kept under a
// mulligan rule, and how often each spell can be cast on its turn.
#pragma once

#include "stats/UDrawOdds.h"
#include "stats/UStat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

// The colours a land produces, one bit each, in the order of the cost letters W U B R G.
inline constexpr std::uint8_t ManaWhite = 1;
inline constexpr std::uint8_t ManaBlue = 2;
inline constexpr std::uint8_t ManaBlack = 4;
inline constexpr std::uint8_t ManaRed = 8;
inline constexpr std::uint8_t ManaGreen = 16;
// The bit of a cost letter (W, U, B, R or G); 0 for anything else.
std::uint8_t ManaBit(char letter);
// The colours whose symbols follow "Add" in a rules text: "< T > : Add < B > or < R > to your
// mana pool." gives black and red, "Add < 1 >" nothing.
std::uint8_t ManaColorsOfText(std::string_view rulesText);

// The copies of a group of cards (copies of any of them; a name given twice counts once) in
// the main deck. Name lists the names found, as the deck writes them, joined by ", ".
TCardCopies GroupCopies(const std::vector<TZandorStatCard>& cards,
                        const std::vector<std::string>& names);
// Every land of the main deck as one group, named "Lands".
TCardCopies LandCopies(const std::vector<TZandorStatCard>& cards);

// The chance of exactly N lands among the first seen cards, for N = 0 to seen, in hundredths
// of a percent. Nothing when the numbers are too large to work out exactly.
std::optional<std::vector<std::int64_t>>
LandSpreadHundredths(std::int64_t deckSize, std::int64_t lands, std::int64_t seen);

// The mulligan tries: a hand of 7 cards, then 6, down to 1, each a fresh draw from the whole
// deck, kept when its lands lie in the rule's range.
inline constexpr int KeepTries = 7;
struct TKeepRates {
    // At[0] is the chance to keep the hand of 7, At[1] to keep the hand of 6 after sending
    // back the 7, ... At[6] to keep the hand of 1.
    std::array<std::int64_t, KeepTries> At{};
    std::int64_t Never = 0;     // no hand of 7 down to 1 is kept
    std::int64_t SixOrMore = 0; // the hand of 7 or the hand of 6 is kept
};
// Every figure in hundredths of a percent, each rounded on its own; nothing when the deck is
// too large to work out exactly.
std::optional<TKeepRates> KeepRates(std::int64_t deckSize, std::int64_t lands,
                                    std::int64_t minLands, std::int64_t maxLands);

// The lands of a main deck grouped by the colours they produce, and the other cards.
struct TCastDeck {
    std::int64_t DeckSize = 0;
    std::int64_t NonLands = 0;
    std::vector<std::pair<std::uint8_t, std::int64_t>> LandGroups; // colours, copies
};
TCastDeck CastDeckOf(const std::vector<TZandorStatCard>& cards);

// The chance that by the turn of a cost's converted cost C (7 + C cards seen on the draw,
// 6 + C on the play) at least C lands are seen that can pay it: each coloured symbol a land
// of its own producing its colour, the other symbols any land. Nothing when the numbers are
// too large to work out exactly.
std::optional<std::int64_t> CastableHundredths(const TCastDeck& deck, std::string_view cost,
                                               bool onThePlay);

// The castability of each row of the model: rows of lands and of cards whose converted cost
// is below 1 have none (Applies false). Rows with the same cost share one computation.
struct TRowCastability {
    bool Applies = false;
    std::int64_t Turn = 0;
    std::optional<std::int64_t> Hundredths;
};
std::vector<TRowCastability> CurveCastability(const std::vector<TZandorStatCard>& cards,
                                              bool onThePlay);

} // namespace zandor
