/*
 * Works out exact hypergeometric draw odds with big-number arithmetic, formats them as percent
 * text, and counts a named card's copies in a stat card list.
 */
#include "stats/UDrawOdds.h"

#include "deck/UTextDeck.h"
#include "stats/UBigNumber.h"

#include <algorithm>

namespace zandor {

namespace {

constexpr std::int64_t largestDeck = 2147483647;
constexpr std::int64_t largestSpread = 20000;

} // namespace

// Gives the chance of at least atLeast copies among the first seen cards, as 1 minus the hands
// with fewer copies over all hands, in hundredths of a percent. For a deck of 60 with 4 copies, 7
// seen and at least 1, this is 1 − C(56,7)/C(60,7), about 3995. Returns nullopt for a negative or
// oversized deck.
std::optional<std::int64_t> DrawOddsHundredths(std::int64_t deckSize, std::int64_t copies,
                                               std::int64_t seen, std::int64_t atLeast) {
    if (deckSize < 0 || deckSize > largestDeck)
        return std::nullopt;
    copies = std::clamp<std::int64_t>(copies, 0, deckSize);
    seen = std::clamp<std::int64_t>(seen, 0, deckSize);
    if (atLeast <= 0)
        return 10000;
    // Clamping has already turned seen beyond the deck into the whole deck, so this catches asking
    // for more copies than exist or can be seen.
    if (atLeast > std::min(copies, seen))
        return 0;
    // Limits the size of the Choose terms.
    if (std::min(seen, deckSize - seen) > largestSpread)
        return std::nullopt;
    // The hands of seen cards with fewer than atLeast copies, out of all hands.
    const TBigNumber hands = Choose(deckSize, seen);
    TBigNumber fewer;
    for (std::int64_t i = 0; i < atLeast; ++i)
        fewer.Add(TBigNumber::Product(Choose(copies, i), Choose(deckSize - copies, seen - i)));
    TBigNumber enough = hands;
    enough.Subtract(fewer);
    return RoundedHundredths(enough, hands);
}

std::string OddsPercentText(std::int64_t hundredths) {
    // 3995 gives "39.95" and 5 gives "0.05".
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

// DeckSize sums every card with a count of at least 1. Copies sums only the cards whose name key
// matches, and Name keeps the first match's spelling.
TCardCopies CardCopies(const std::vector<TZandorStatCard>& cards, std::string_view name) {
    TCardCopies result;
    const std::string key = CardNameKey(name);
    for (const TZandorStatCard& card : cards) {
        if (card.Count < 1)
            continue;
        result.DeckSize += card.Count;
        if (CardNameKey(card.Name) != key)
            continue;
        if (result.Name.empty())
            result.Name = card.Name;
        result.Copies += card.Count;
    }
    return result;
}

} // namespace zandor
