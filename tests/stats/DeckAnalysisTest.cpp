// The exact figures below were worked out apart from the program, with fractions of binomial
// coefficients (and, for castability, by trying every way to give each coloured symbol a
// land of its own among the lands seen).
#include "stats/UDeckAnalysis.h"

#include <gtest/gtest.h>

using namespace zandor;

namespace {

// Maps a refused result (an empty optional) to "none" and any value to its OddsPercentText form,
// so each expectation can be written as one string.
std::string percent(std::optional<std::int64_t> hundredths) {
    return hundredths ? OddsPercentText(*hundredths) : std::string("none");
}

// Builds a row with only the fields the analysis reads; colors defaults to 0, the value the tests
// also give a land that makes no coloured mana.
TZandorStatCard row(const char* name, std::int32_t count, const char* type, const char* cost,
                    std::uint8_t colors = 0) {
    TZandorStatCard card;
    card.Name = name;
    card.Count = count;
    card.CardType = type;
    card.Cost = cost;
    card.ManaColors = colors;
    return card;
}

} // namespace

// The result is the bitwise OR of the colour flags named right after the word "Add", so a repeated
// symbol ("< R >< R >") sets its bit once. "Added" does not count as "Add", and a symbol left
// unclosed ("Add < W") gives 0.
TEST(DeckAnalysis, ColoursFollowingAddInTheRulesText) {
    const struct {
        const char* text;
        std::uint8_t colors;
    } cases[] = {
        {"< T > : Add < B > or < R > to your mana pool.", ManaBlack | ManaRed},
        {"< T > : Add < 1 > to your mana pool.", 0},
        {"< T > : Add < G > to your mana pool.", ManaGreen},
        // Only the symbols right after "Add" count, in every ability that adds.
        {"Comes into play tapped. | < T > : Add < 1 > to your mana pool. &| < T > , Remove a "
         "charge counter: Add < G > or < W > to your mana pool.",
         ManaGreen | ManaWhite},
        {"< T > : Add < U > , < W > and < B > to your mana pool.",
         ManaBlue | ManaWhite | ManaBlack},
        {"< T > : Add < R >< R > to your mana pool.", ManaRed},
        // Symbols elsewhere in the text are costs, not mana made.
        {"< 2 > , < T > : Return < G > target card. Add nothing.", 0},
        {"< W > : Target creature gains flying.", 0},
        {"Padded < W > walls. Added < U > sorrow.", 0},
        {"", 0},
        {"Add", 0},
        {"Add < W", 0},
    };
    // The text is streamed on failure so that a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(ManaColorsOfText(c.text), c.colors) << c.text;
}

// Each result has one entry for each land count from 0 up to the number of cards seen, so seven
// seen gives eight entries. When more cards are seen than the deck holds, the count is capped at
// the deck size: a deck of 2 with 5 seen gives three entries.
TEST(DeckAnalysis, LandsOfTheOpeningHand) {
    const struct {
        std::int64_t deck, lands, seen;
        std::vector<std::string> percents;
    } cases[] = {
        // C(24,k)·C(36,7−k) / C(60,7): 3 lands is 2024·58905 / 386206920.
        {60, 24, 7, {"2.16", "12.10", "26.94", "30.87", "19.64", "6.93", "1.25", "0.09"}},
        {40, 17, 8, {"0.64", "5.42", "17.85", "29.75", "27.40", "14.25", "4.07", "0.58", "0.03"}},
        {60, 0, 2, {"100.00", "0.00", "0.00"}},
        {3, 3, 2, {"0.00", "0.00", "100.00"}},
        // More seen than the deck holds: the whole deck is seen.
        {2, 1, 5, {"0.00", "100.00", "0.00"}},
    };
    for (const auto& c : cases) {
        const auto spread = LandSpreadHundredths(c.deck, c.lands, c.seen);
        // ASSERT rather than EXPECT, since dereferencing a refused spread below would be
        // undefined.
        ASSERT_TRUE(spread) << c.deck;
        std::vector<std::string> texts;
        for (std::int64_t h : *spread)
            texts.push_back(OddsPercentText(h));
        EXPECT_EQ(texts, c.percents) << c.deck << " " << c.lands << " " << c.seen;
    }
    // A deck of three billion cards and a negative number seen are both refused (an empty
    // optional), not answered with a figure.
    EXPECT_FALSE(LandSpreadHundredths(3000000000LL, 4, 7));
    EXPECT_FALSE(LandSpreadHundredths(60, 24, -1));
}

TEST(DeckAnalysis, KeepRatesUnderAMulliganRule) {
    const struct {
        std::int64_t deck, lands, low, high;
        std::array<const char*, KeepTries> at;
        const char* never;
        const char* sixOrMore;
    } cases[] = {
        {60, 24, 2, 5, {"84.39", "12.14", "2.33", "0.60", "0.19", "0.05", "0.00"}, "0.30", "96.53"},
        {40, 17, 2, 4, {"79.45", "16.12", "3.15", "0.74", "0.21", "0.06", "0.00"}, "0.28", "95.57"},
        {60,
         24,
         3,
         3,
         {"30.87", "19.95", "11.48", "5.63", "1.90", "0.00", "0.00"},
         "30.17",
         "50.83"},
        {60,
         24,
         0,
         7,
         {"100.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
         "0.00",
         "100.00"},
        // A rule no hand meets.
        {60, 24, 5, 2, {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, "100.00", "0.00"},
    };
    for (const auto& c : cases) {
        const auto rates = KeepRates(c.deck, c.lands, c.low, c.high);
        ASSERT_TRUE(rates);
        // The failure message prints 7 − t, the hand size that At[t] stands for.
        for (int t = 0; t < KeepTries; ++t)
            EXPECT_EQ(OddsPercentText(rates->At[t]), c.at[t])
                << c.deck << " " << c.low << "-" << c.high << " at " << 7 - t;
        EXPECT_EQ(OddsPercentText(rates->Never), c.never) << c.low << "-" << c.high;
        EXPECT_EQ(OddsPercentText(rates->SixOrMore), c.sixOrMore) << c.low << "-" << c.high;
    }
    // An absurd deck size is refused here as well.
    EXPECT_FALSE(KeepRates(3000000000LL, 24, 2, 5));
}

// GroupCopies matches names without regard to case, so both "Gull Herald" rows (4 + 1) and
// Tidewall Sentry (3) give 8. The name asked for twice is counted once. DeckSize is the sum of
// every row's count: 4 + 24 + 3 + 1 + 28 = 60.
TEST(DeckAnalysis, GroupOddsCountCopiesOfAnyCardOfTheGroup) {
    const std::vector<TZandorStatCard> cards = {
        row("Gull Herald", 4, "Creature - Bird", "1U"),
        row("Orren Plateau", 24, "Land", ""),
        row("Tidewall Sentry", 3, "Creature - Wall", "2U"),
        row("gull herald", 1, "Creature - Bird", "1U"),
        row("Brine Lash", 28, "Instant", "U"),
    };
    const TCardCopies group = GroupCopies(cards, {"GULL HERALD", "Tidewall Sentry", "Gull Herald"});
    EXPECT_EQ(group.Name, "Gull Herald, Tidewall Sentry");
    EXPECT_EQ(group.Copies, 8);
    EXPECT_EQ(group.DeckSize, 60);
    // A name with no row gives 0 copies, not a refusal.
    EXPECT_EQ(GroupCopies(cards, {"Nothing Such"}).Copies, 0);
    // Only the row whose type is "Land" counts, giving 24.
    const TCardCopies lands = LandCopies(cards);
    EXPECT_EQ(lands.Copies, 24);
    EXPECT_EQ(lands.DeckSize, 60);

    // A two-card group of 4 + 3 copies in 60, by the opening hand and by turn 3.
    const struct {
        std::int64_t seen;
        std::array<const char*, 4> atLeast;
    } odds[] = {{7, {"60.09", "18.48", "2.87", "0.22"}}, {10, {"74.14", "32.99", "8.30", "1.15"}}};
    for (const auto& o : odds)
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(percent(DrawOddsHundredths(60, 7, o.seen, k)), o.atLeast[k - 1]) << k;
}

// The last argument picks the play (true) or the draw (false). On the draw, turn t sees 7 + t
// cards; on the play it sees one fewer. For cost "W" in deck A, 14 lands pay white: 1 −
// C(46,8)/C(60,8) ≈ 89.80 on the draw, and 1 − C(46,7)/C(60,7) ≈ 86.14 on the play.
TEST(DeckAnalysis, CastableOnCurveWithSingleAndDualLands) {
    const struct {
        const char* deck;
        std::vector<std::pair<std::uint8_t, std::int64_t>> lands;
        std::int64_t others;
        const char* cost;
        const char* onTheDraw;
        const char* onThePlay;
    } cases[] = {
        // 10 white, 8 blue, 4 white-blue, 2 colourless lands and 36 other cards.
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "2W",
         "83.57",
         "76.64"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "1WW",
         "70.48",
         "62.70"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "WU",
         "80.98",
         "74.99"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "1WU",
         "79.34",
         "72.06"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "UU",
         "58.02",
         "50.72"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "3",
         "85.59",
         "78.87"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "W",
         "89.80",
         "86.14"},
        {"A",
         {{ManaWhite, 10}, {ManaBlue, 8}, {ManaWhite | ManaBlue, 4}, {0, 2}},
         36,
         "B",
         "0.00",
         "0.00"},
        // 12 white and 12 blue lands.
        {"B", {{ManaWhite, 12}, {ManaBlue, 12}}, 36, "2W", "81.40", "74.34"},
        {"B", {{ManaWhite, 12}, {ManaBlue, 12}}, 36, "WU", "77.95", "71.69"},
        {"B", {{ManaWhite, 12}, {ManaBlue, 12}}, 36, "WWUU", "46.92", "38.38"},
        // 24 white-blue lands: any land pays either colour, and still one symbol a land.
        {"C", {{ManaWhite | ManaBlue, 24}}, 36, "2W", "85.59", "78.87"},
        {"C", {{ManaWhite | ManaBlue, 24}}, 36, "WU", "94.45", "90.99"},
        // A cost of nothing needs no land.
        {"C", {{ManaWhite | ManaBlue, 24}}, 36, "0", "100.00", "100.00"},
    };
    for (const auto& c : cases) {
        TCastDeck deck;
        deck.LandGroups = c.lands;
        deck.NonLands = c.others;
        // DeckSize is derived, not given: the other cards plus every land group, 36 + 24 = 60 for
        // each deck here.
        deck.DeckSize = c.others;
        for (const auto& group : c.lands)
            deck.DeckSize += group.second;
        EXPECT_EQ(percent(CastableHundredths(deck, c.cost, false)), c.onTheDraw)
            << c.deck << " " << c.cost;
        EXPECT_EQ(percent(CastableHundredths(deck, c.cost, true)), c.onThePlay)
            << c.deck << " " << c.cost;
    }
}

TEST(DeckAnalysis, CastabilityOfEveryRowOfTheModel) {
    // Deck A of the table above, written as rows; the land kinds split over several rows
    // and a legendary land among them.
    const std::vector<TZandorStatCard> cards = {
        row("Pale Meadow", 6, "Land", "", ManaWhite),
        row("Gull Herald", 4, "Creature - Bird", "1WU"),
        row("Deepwater Shoal", 8, "Land", "", ManaBlue),
        row("Brine Lash", 20, "Instant", "UU"),
        row("Pale Meadow", 4, "Land", "", ManaWhite),
        row("Mistgate Ford", 4, "Legendary Land", "", ManaWhite | ManaBlue),
        row("Hollow Quarry", 2, "Land", "", 0),
        row("Gull Herald", 2, "Creature - Bird", "1WU"),
        row("Ember Token", 10, "Artifact", "0"),
        row("Lantern Ward", 0, "Enchantment", "2W"),
    };
    // Rows of the same land kind are merged, and a "Legendary Land" still counts as a land. The
    // non-lands are 4 + 20 + 2 + 10 + 0 = 36.
    const TCastDeck deck = CastDeckOf(cards);
    EXPECT_EQ(deck.DeckSize, 60);
    EXPECT_EQ(deck.NonLands, 36);
    // There is one result per row, in row order, even for a row with no copies. Lands and the cost
    // "0" row do not apply and carry no figure, unlike CastableHundredths, which gives 100.00 for
    // a cost of "0".
    const std::vector<TRowCastability> rows = CurveCastability(cards, false);
    ASSERT_EQ(rows.size(), cards.size());
    const struct {
        std::size_t row;
        bool applies;
        std::int64_t turn;
        const char* percent;
    } expected[] = {{0, false, 0, "none"}, {1, true, 3, "79.34"}, {3, true, 2, "58.02"},
                    {5, false, 0, "none"}, {7, true, 3, "79.34"}, {8, false, 0, "none"},
                    {9, true, 3, "83.57"}};
    for (const auto& e : expected) {
        EXPECT_EQ(rows[e.row].Applies, e.applies) << e.row;
        EXPECT_EQ(rows[e.row].Turn, e.turn) << e.row;
        EXPECT_EQ(percent(rows[e.row].Hundredths), e.percent) << e.row;
    }
    // Passing true gives the figures on the play, as in the table.
    EXPECT_EQ(percent(CurveCastability(cards, true)[3].Hundredths), "50.72");
}

// CastableHundredths refuses a deck too large to work out. An empty deck is not refused: it gives
// 0.00.
TEST(DeckAnalysis, CastabilityOfAbsurdDecksIsRefusedNotGuessed) {
    TCastDeck huge;
    huge.DeckSize = 2000000000;
    huge.NonLands = 1000000000;
    huge.LandGroups = {{ManaWhite, 1000000000}};
    EXPECT_FALSE(CastableHundredths(huge, "9W", false));
    TCastDeck empty;
    EXPECT_EQ(percent(CastableHundredths(empty, "2W", false)), "0.00");
    // The whole deck seen: castable or not, nothing between.
    TCastDeck small;
    // On the draw, turn 3 sees 10 cards, more than these 5, so the whole deck is seen. Its 3 white
    // lands pay 2W (100.00) but cannot pay 3W, which needs four (0.00).
    small.DeckSize = 5;
    small.NonLands = 2;
    small.LandGroups = {{ManaWhite, 3}};
    EXPECT_EQ(percent(CastableHundredths(small, "2W", false)), "100.00");
    EXPECT_EQ(percent(CastableHundredths(small, "3W", false)), "0.00");
}
