#include "stats/UDeckAnalysis.h"

#include "deck/UTextDeck.h"
#include "stats/UBigNumber.h"

#include <algorithm>
#include <functional>

namespace zandor {

namespace {

__extension__ typedef unsigned __int128 TWide;

constexpr std::int64_t largestDeck = 2147483647;
constexpr std::int64_t largestSpread = 20000;
// The most hands of land counts one castability figure may walk through; beyond it the
// figure is not worked out (only decks of absurd costs or counts get there).
constexpr double mostCastHands = 2e6;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The colours of the symbols from position i on: symbols "< X >" joined by "or", "and" or
// commas; the first other word ends them.
std::uint8_t symbolsFrom(std::string_view text, std::size_t i) {
    std::uint8_t colors = 0;
    while (i < text.size()) {
        if (isBlank(text[i]) || text[i] == ',') {
            ++i;
            continue;
        }
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close == std::string_view::npos)
                break;
            const std::string_view symbol = trimmed(text.substr(i + 1, close - i - 1));
            if (symbol.size() == 1)
                colors |= ManaBit(symbol.front());
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isLetter(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        if (word != "or" && word != "and")
            break;
        i = end;
    }
    return colors;
}

// n choose k in 128 bits; nothing when it or a step towards it does not fit.
std::optional<TWide> wideChoose(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n)
        return TWide{0};
    k = std::min(k, n - k);
    TWide result = 1;
    for (std::int64_t j = 1; j <= k; ++j) {
        TWide product = 0;
        if (__builtin_mul_overflow(result, static_cast<TWide>(n - k + j), &product))
            return std::nullopt;
        result = product / static_cast<TWide>(j);
    }
    return result;
}

// The largest whole of which 20000 × whole + whole still fits 128 bits.
constexpr TWide largestWhole = ~TWide{0} / 20001;

std::int64_t wideHundredths(TWide part, TWide whole) {
    return static_cast<std::int64_t>((part * 20000 + whole) / (whole * 2));
}

// The hands of `seen` cards holding between low and high cards of a kind the deck holds
// `copies` of, out of deckSize.
TBigNumber handsWithin(std::int64_t deckSize, std::int64_t copies, std::int64_t seen,
                       std::int64_t low, std::int64_t high) {
    TBigNumber hands;
    low = std::max<std::int64_t>(low, 0);
    high = std::min(high, std::min(copies, seen));
    for (std::int64_t k = low; k <= high; ++k)
        hands.Add(TBigNumber::Product(Choose(copies, k), Choose(deckSize - copies, seen - k)));
    return hands;
}

struct TCostNeeds {
    std::int64_t Converted = 0;
    std::array<std::int64_t, 5> Colors{}; // symbols of W U B R G
    friend bool operator==(const TCostNeeds&, const TCostNeeds&) = default;
};

TCostNeeds needsOf(std::string_view cost) {
    TCostNeeds needs;
    std::int32_t converted = 0;
    TryReadInt32(TStatCards::ConvertedCost(cost), converted);
    needs.Converted = converted;
    static constexpr std::string_view letters = "WUBRG";
    for (std::size_t c = 0; c < letters.size(); ++c)
        needs.Colors[c] = TStatCards::SymbolCount(cost, letters.substr(c, 1));
    return needs;
}

std::optional<std::int64_t> castable(const TCastDeck& deck, const TCostNeeds& needs,
                                     bool onThePlay) {
    const std::int64_t lands = needs.Converted;
    if (lands <= 0)
        return 10000;
    if (deck.DeckSize <= 0 || deck.DeckSize > largestDeck)
        return deck.DeckSize <= 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    const std::int64_t seen = std::min(deck.DeckSize, (onThePlay ? 6 : 7) + lands);
    const std::optional<TWide> hands = wideChoose(deck.DeckSize, seen);
    if (!hands || *hands > largestWhole || *hands == 0)
        return std::nullopt;

    // The card's colours, and for every set of them the symbols it needs.
    std::uint8_t wanted = 0;
    for (std::size_t c = 0; c < needs.Colors.size(); ++c)
        if (needs.Colors[c] > 0)
            wanted |= static_cast<std::uint8_t>(1u << c);
    std::array<std::int64_t, 32> needOf{};
    for (unsigned set = 1; set < 32; ++set)
        for (std::size_t c = 0; c < needs.Colors.size(); ++c)
            if (set & (1u << c))
                needOf[set] += needs.Colors[c];

    // Lands count by the card's colours they produce: lands that differ only in colours
    // the card does not need are one kind for it.
    struct TKind {
        std::uint8_t Colors = 0;
        std::int64_t Copies = 0;
        std::vector<TWide> Ways; // Ways[k]: the ways to take k of the kind
    };
    std::vector<TKind> kinds;
    for (const auto& [colors, copies] : deck.LandGroups) {
        const std::uint8_t useful = colors & wanted;
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [useful](const TKind& k) { return k.Colors == useful; });
        if (kind == kinds.end())
            kinds.push_back({useful, copies, {}});
        else
            kind->Copies += copies;
    }
    double walk = 1;
    for (TKind& kind : kinds) {
        const std::int64_t most = std::min(kind.Copies, seen);
        walk *= static_cast<double>(most + 1);
        for (std::int64_t k = 0; k <= most; ++k) {
            const auto ways = wideChoose(kind.Copies, k);
            if (!ways)
                return std::nullopt;
            kind.Ways.push_back(*ways);
        }
    }
    if (walk > mostCastHands)
        return std::nullopt;

    // Every split of the lands seen over the kinds; the rest of the seen cards are
    // non-lands. A split pays the cost when it holds enough lands and every set of the
    // card's colours finds lands enough producing one of them (then each coloured symbol
    // can be given a land of its own).
    std::vector<std::int64_t> taken(kinds.size(), 0);
    TWide payable = 0;
    const std::function<void(std::size_t, std::int64_t, TWide)> walkKinds =
        [&](std::size_t kind, std::int64_t left, TWide ways) {
            if (kind == kinds.size()) {
                const std::int64_t landsSeen = seen - left;
                if (landsSeen < lands || left > deck.NonLands)
                    return;
                for (unsigned set = wanted; set != 0; set = (set - 1) & wanted) {
                    std::int64_t supply = 0;
                    for (std::size_t k = 0; k < kinds.size(); ++k)
                        if (kinds[k].Colors & set)
                            supply += taken[k];
                    if (supply < needOf[set])
                        return;
                }
                // Each factor is at most the hands of seen cards, and so is their product.
                const std::optional<TWide> others = wideChoose(deck.NonLands, left);
                payable += ways * *others;
                return;
            }
            const std::vector<TWide>& choices = kinds[kind].Ways;
            const std::int64_t most =
                std::min<std::int64_t>(left, static_cast<std::int64_t>(choices.size()) - 1);
            for (std::int64_t k = 0; k <= most; ++k) {
                taken[kind] = k;
                walkKinds(kind + 1, left - k, ways * choices[static_cast<std::size_t>(k)]);
            }
            taken[kind] = 0;
        };
    walkKinds(0, seen, 1);
    return wideHundredths(payable, *hands);
}

} // namespace

std::uint8_t ManaBit(char letter) {
    switch (letter) {
    case 'W':
        return ManaWhite;
    case 'U':
        return ManaBlue;
    case 'B':
        return ManaBlack;
    case 'R':
        return ManaRed;
    case 'G':
        return ManaGreen;
    default:
        return 0;
    }
}

std::uint8_t ManaColorsOfText(std::string_view rulesText) {
    std::uint8_t colors = 0;
    for (std::size_t at = rulesText.find("Add"); at != std::string_view::npos;
         at = rulesText.find("Add", at + 3)) {
        // "Add" as a word of its own, not the end of "Padded" or the start of "Added".
        const bool wordStart = at == 0 || !isLetter(rulesText[at - 1]);
        const bool wordEnd = at + 3 >= rulesText.size() || !isLetter(rulesText[at + 3]);
        if (wordStart && wordEnd)
            colors |= symbolsFrom(rulesText, at + 3);
    }
    return colors;
}

TCardCopies GroupCopies(const std::vector<TZandorStatCard>& cards,
                        const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names)
        keys.push_back(CardNameKey(name));
    std::vector<std::string> found;
    TCardCopies result;
    for (const TZandorStatCard& card : cards) {
        if (card.Count < 1)
            continue;
        result.DeckSize += card.Count;
        const std::string key = CardNameKey(card.Name);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            continue;
        if (std::find(found.begin(), found.end(), key) == found.end()) {
            found.push_back(key);
            result.Name += (result.Name.empty() ? "" : ", ") + card.Name;
        }
        result.Copies += card.Count;
    }
    return result;
}

TCardCopies LandCopies(const std::vector<TZandorStatCard>& cards) {
    TCardCopies result;
    result.Name = "Lands";
    for (const TZandorStatCard& card : cards) {
        if (card.Count < 1)
            continue;
        result.DeckSize += card.Count;
        if (CountsAsLand(card.CardType))
            result.Copies += card.Count;
    }
    return result;
}

std::optional<std::vector<std::int64_t>>
LandSpreadHundredths(std::int64_t deckSize, std::int64_t lands, std::int64_t seen) {
    if (deckSize < 0 || deckSize > largestDeck || seen < 0)
        return std::nullopt;
    lands = std::clamp<std::int64_t>(lands, 0, deckSize);
    const std::int64_t drawn = std::min(seen, deckSize);
    if (std::min(drawn, deckSize - drawn) > largestSpread)
        return std::nullopt;
    std::vector<std::int64_t> spread(static_cast<std::size_t>(drawn) + 1, 0);
    const TBigNumber hands = Choose(deckSize, drawn);
    for (std::int64_t k = 0; k <= drawn; ++k)
        spread[static_cast<std::size_t>(k)] =
            RoundedHundredths(handsWithin(deckSize, lands, drawn, k, k), hands);
    return spread;
}

std::optional<TKeepRates> KeepRates(std::int64_t deckSize, std::int64_t lands,
                                    std::int64_t minLands, std::int64_t maxLands) {
    if (deckSize < 0 || deckSize > largestDeck)
        return std::nullopt;
    lands = std::clamp<std::int64_t>(lands, 0, deckSize);
    // Try t draws a hand of 7 − t cards (the whole deck when it is smaller): kept[t] of its
    // hands[t] hands keep it, the others go back.
    std::array<TBigNumber, KeepTries> hands, kept, back;
    for (int t = 0; t < KeepTries; ++t) {
        const std::int64_t size = std::min<std::int64_t>(KeepTries - t, deckSize);
        hands[t] = Choose(deckSize, size);
        kept[t] = handsWithin(deckSize, lands, size, minLands, maxLands);
        back[t] = hands[t];
        back[t].Subtract(kept[t]);
    }
    TKeepRates rates;
    // The chance to reach try t is the product of the earlier tries' going back.
    TBigNumber reached(1), all(1);
    for (int t = 0; t < KeepTries; ++t) {
        all = TBigNumber::Product(all, hands[t]);
        rates.At[t] = RoundedHundredths(TBigNumber::Product(reached, kept[t]), all);
        reached = TBigNumber::Product(reached, back[t]);
    }
    rates.Never = RoundedHundredths(reached, all);
    TBigNumber sixOrMore = TBigNumber::Product(kept[0], hands[1]);
    sixOrMore.Add(TBigNumber::Product(back[0], kept[1]));
    rates.SixOrMore = RoundedHundredths(sixOrMore, TBigNumber::Product(hands[0], hands[1]));
    return rates;
}

TCastDeck CastDeckOf(const std::vector<TZandorStatCard>& cards) {
    TCastDeck deck;
    for (const TZandorStatCard& card : cards) {
        if (card.Count < 1)
            continue;
        deck.DeckSize += card.Count;
        if (!CountsAsLand(card.CardType)) {
            deck.NonLands += card.Count;
            continue;
        }
        auto group = std::find_if(deck.LandGroups.begin(), deck.LandGroups.end(),
                                  [&card](const auto& g) { return g.first == card.ManaColors; });
        if (group == deck.LandGroups.end())
            deck.LandGroups.emplace_back(card.ManaColors, card.Count);
        else
            group->second += card.Count;
    }
    return deck;
}

std::optional<std::int64_t> CastableHundredths(const TCastDeck& deck, std::string_view cost,
                                               bool onThePlay) {
    return castable(deck, needsOf(cost), onThePlay);
}

std::vector<TRowCastability> CurveCastability(const std::vector<TZandorStatCard>& cards,
                                              bool onThePlay) {
    const TCastDeck deck = CastDeckOf(cards);
    std::vector<TRowCastability> rows(cards.size());
    std::vector<std::pair<TCostNeeds, std::optional<std::int64_t>>> known;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const TZandorStatCard& card = cards[i];
        if (CountsAsLand(card.CardType))
            continue;
        const TCostNeeds needs = needsOf(card.Cost);
        if (needs.Converted < 1)
            continue;
        rows[i].Applies = true;
        rows[i].Turn = needs.Converted;
        auto same = std::find_if(known.begin(), known.end(),
                                 [&needs](const auto& k) { return k.first == needs; });
        if (same == known.end()) {
            known.emplace_back(needs, castable(deck, needs, onThePlay));
            same = known.end() - 1;
        }
        rows[i].Hundredths = same->second;
    }
    return rows;
}

} // namespace zandor
