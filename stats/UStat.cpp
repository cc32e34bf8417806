/*
 * Builds the statistics model of a deck and computes its figures. Build reads each main-deck line
 * (one that starts with a blank) into a count, an edition and a name, looks the card up in the
 * card base, and fills one row per found card; lines whose card is missing are kept apart in
 * Missing. The query methods fold the rows into symbol totals, curve buckets, rarity and type
 * counts, and the deck's money value. Sums of products are taken in 128 bits and saturated to 64
 * bits. Integers and prices are read by hand-written parsers, and the text helpers turn ratios cut
 * towards zero into shortest decimal text.
 */
#include "stats/UStat.h"

#include "core/UIniFile.h"
#include "stats/UDeckAnalysis.h"

#include <charconv>
#include <limits>

namespace zandor {

namespace {

// A 128-bit integer, a GCC and Clang extension. A product of two 64-bit values plus a 64-bit sum
// always fits in it, so clamp64 can saturate the result before anything wraps.
__extension__ typedef __int128 TWide;

constexpr std::int64_t wideMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t wideMin = std::numeric_limits<std::int64_t>::min();

// Figures saturate instead of wrapping, so that absurd hand-typed counts give absurd but
// well-defined figures.
std::int64_t clamp64(TWide value) {
    if (value > wideMax)
        return wideMax;
    if (value < wideMin)
        return wideMin;
    return static_cast<std::int64_t>(value);
}

std::int64_t addProduct(std::int64_t sum, std::int64_t a, std::int64_t b) {
    // Example: a sum of 0 with a of 2^62 and b of 4 gives 2^64 in the wide type, which clamps to
    // the int64 maximum.
    return clamp64(static_cast<TWide>(sum) + static_cast<TWide>(a) * b);
}

// Compares with exactly "Land", unlike CountsAsLand, which also accepts prefixes. A "Legendary
// Land" row therefore gets a converted cost and counts in NonLandCount and in the symbol totals.
bool isLand(const TZandorStatCard& row) {
    return row.CardType == "Land";
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// A colour letter is one symbol and X counts as 3. With colourless set, the colour letters count
// 0, so the scan sums only the colourless part. The value -1 marks a character that ends the scan.
int symbolValue(char c, bool colourless) {
    switch (c) {
    case 'W':
    case 'U':
    case 'B':
    case 'R':
    case 'G':
        return colourless ? 0 : 1;
    case 'X':
        return 3;
    default:
        return -1;
    }
}

// Scans the cost from its right end: symbols add their value, and the text up to the first
// character that is no symbol adds its number when it reads as one.
std::int64_t scanCost(std::string_view cost, bool colourless) {
    std::int64_t sum = 0;
    // Example "2WW": the two W add 1 each, then '2' is no symbol, so the prefix "2" is read and
    // added, giving 4. With colourless set, "3G" gives 0 + 3 = 3. An empty cost, or one made only
    // of symbols, never reaches TryReadInt32.
    for (std::size_t i = cost.size(); i-- > 0;) {
        const int value = symbolValue(cost[i], colourless);
        if (value >= 0) {
            sum += value;
            continue;
        }
        std::int32_t prefix = 0;
        // A prefix that does not read as an integer adds nothing; the symbols already summed are
        // kept.
        if (TryReadInt32(cost.substr(0, i + 1), prefix))
            sum += prefix;
        break;
    }
    return sum;
}

int bucketOf(const TZandorStatCard& row) {
    std::int64_t cost = 0;
    const std::string& text = row.ConvCost;
    // from_chars leaves cost at 0 when the text does not start with digits (the empty ConvCost of
    // a "Land" row) or when the value is out of range, so such rows fall into bucket 1.
    std::from_chars(text.data(), text.data() + text.size(), cost);
    // Costs 0 and 1 share bucket 1, and every cost of CurveBuckets or more shares the last bucket:
    // "12" goes to bucket 7.
    if (cost <= 1)
        return 1;
    if (cost >= CurveBuckets)
        return CurveBuckets;
    return static_cast<int>(cost);
}

// An ASCII-only test. Unlike std::isdigit, it depends on neither the locale nor the signedness of
// char.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Only outer blanks are trimmed, so "- 5" fails at the blank after the sign. A lone sign or an
// empty text fails too.
bool TryReadInt32(std::string_view text, std::int32_t& value) {
    text = TrimView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // With at most ten digits the magnitude always fits in int64, so the range test below sees the
    // true value. "-2147483648" passes and "2147483648" fails.
    if (text.empty() || text.size() > 10)
        return false;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (!isDigit(c))
            return false;
        magnitude = magnitude * 10 + (c - '0');
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::string NoCardMessage(std::string_view line) {
    return "the deck line \"" + std::string(line) + "\" has a count and no card";
}

std::string MissingCardsMessage(const std::vector<TMissingStatCard>& missing) {
    std::string text =
        std::to_string(missing.size()) +
        (missing.size() == 1 ? " deck line names a card" : " deck lines name cards") +
        " that the card base lacks; they are not counted:";
    for (const TMissingStatCard& card : missing)
        text += "\n" + std::to_string(card.Count) + " [" + card.Edition + "] - " + card.Name +
                " (line " + std::to_string(card.LineNumber) + ")";
    return text;
}

// Rows, missing cards and the non-land count are gathered in locals and moved into the members
// only at the end, so every early return leaves the previous Cards, Missing and NonLandCount
// untouched.
TStatResult TStatCards::Build(const std::vector<std::string>& deckLines,
                              const TNameIndex& nameIndex, const TCardLines& cardLines) {
    std::vector<TZandorStatCard> rows;
    std::vector<TMissingStatCard> missing;
    std::int64_t nonLand = 0;
    for (std::size_t n = 0; n < deckLines.size(); ++n) {
        const std::string& line = deckLines[n];
        if (line.empty() || line.front() != ' ')
            continue; // sideboard and comment lines
        TZandorStatCard row;
        // The count is everything before '['. With no '[' the count text is empty and fails below,
        // unless the whole line is a lone number.
        const std::size_t open = line.find('[');
        const std::string_view countText =
            std::string_view(line).substr(0, open == std::string::npos ? 0 : open);
        std::int32_t lone = 0;
        // A line with no '[' that reads wholly as an integer is a count with no card, and it gets
        // that message rather than the integer message.
        if (open == std::string::npos && TryReadInt32(line, lone))
            return {false, NoCardMessage(line)};
        // A count below zero is no count of cards, whatever its digits.
        if (!TryReadInt32(countText, row.Count) || row.Count < 0) {
            return {false,
                    NotAnIntegerMessage(Trim(countText)) + " in the deck line \"" + line + "\""};
        }
        // open is a real position here, because a line without '[' has already returned.
        const std::size_t close = line.find(']', open);
        if (close == std::string::npos) {
            row.Name = Trim(std::string_view(line).substr(open + 1));
        } else {
            row.Edition = Trim(std::string_view(line).substr(open + 1, close - open - 1));
            // The name follows "] - ".
            row.Name = close + 3 < line.size() ? Trim(std::string_view(line).substr(close + 3))
                                               : std::string();
        }
        // A split card A/B is stored as the two records A/B (A) and A/B (B); the row takes
        // the first half.
        std::string lookupName = row.Name;
        // Example: "Mend/Rend" is looked up as "Mend/Rend (Mend)".
        if (const std::size_t slash = row.Name.find('/'); slash != std::string::npos)
            lookupName += " (" + row.Name.substr(0, slash) + ")";
        // Tested after trimming, so a line such as "  2 [SV] - " also fails as a count with no
        // card.
        if (row.Name.empty())
            return {false, NoCardMessage(line)};
        const TZandorCard card = FindCard(nameIndex, cardLines, lookupName, row.Edition.str());
        // A card the base lacks has no type, cost or rarity to count; it is set aside and
        // named instead of being taken for a spell of cost 0.
        if (IsNotFound(card)) {
            // n + 1 counts every deck line, including sideboard and comment lines, so the number
            // matches the line in the file.
            missing.push_back({static_cast<int>(n + 1), row.Name, row.Edition.str(), row.Count});
            continue;
        }
        row.Color = card.Color.str();
        row.Rarity = card.Rarity.str();
        row.Cost = card.Cost;
        row.CardType = card.CardType;
        row.PT = card.PT;
        row.Value = card.Value;
        row.ManaColors = ManaColorsOfText(card.Text);
        // Only rows not of type exactly "Land" get a converted cost and add their copies to
        // NonLandCount. A "Land" row keeps an empty ConvCost.
        if (!isLand(row)) {
            row.ConvCost = ConvertedCost(row.Cost);
            nonLand += row.Count;
        }
        rows.push_back(std::move(row));
    }
    Cards = std::move(rows);
    Missing = std::move(missing);
    NonLandCount = nonLand;
    return {};
}

std::string TStatCards::ConvertedCost(std::string_view cost) {
    // Example "2WW" gives "4", and "XG" gives "4" (3 for X, 1 for G).
    return std::to_string(scanCost(cost, false));
}

std::int64_t TStatCards::SymbolCount(std::string_view cost, std::string_view colorKey) {
    // "Art" gives the colourless part of the cost (X counts 3). A one-letter key counts that
    // letter in the cost, and any other key counts 0. For "2WW", W gives 2 and Art gives 2.
    if (colorKey == "Art")
        return scanCost(cost, true);
    if (colorKey.size() != 1)
        return 0;
    std::int64_t count = 0;
    for (char c : cost)
        if (c == colorKey.front())
            ++count;
    return count;
}

// The symbols of the key, times the copies, summed over the non-"Land" rows with saturation.
std::int64_t TStatCards::ColorTotal(std::string_view colorKey) const {
    std::int64_t total = 0;
    for (const TZandorStatCard& row : Cards)
        if (!isLand(row))
            total = addProduct(total, SymbolCount(row.Cost, colorKey), row.Count);
    return total;
}

std::int64_t TStatCards::AllColorTotal() const {
    std::int64_t total = 0;
    for (std::string_view key : StatColorKeys)
        total = addProduct(total, ColorTotal(key), 1);
    return total;
}

// A bucket outside 1..CurveBuckets matches no row and gives 0.
std::int64_t TStatCards::CurveCount(int bucket) const {
    std::int64_t total = 0;
    for (const TZandorStatCard& row : Cards)
        if (!isLand(row) && bucketOf(row) == bucket)
            total += row.Count;
    return total;
}

std::int64_t TStatCards::ColorCurveCount(std::string_view colorKey, int bucket) const {
    std::int64_t total = 0;
    for (const TZandorStatCard& row : Cards)
        if (!isLand(row) && bucketOf(row) == bucket)
            total = addProduct(total, SymbolCount(row.Cost, colorKey), row.Count);
    return total;
}

// Only the letters C, U and R are counted. Rows of any other rarity fall in no field, so the three
// counts can sum to fewer than the deck's cards.
TRarityCounts TStatCards::RarityCounts() const {
    TRarityCounts counts;
    for (const TZandorStatCard& row : Cards) {
        if (row.Rarity == "C")
            counts.Commons += row.Count;
        else if (row.Rarity == "U")
            counts.Uncommons += row.Count;
        else if (row.Rarity == "R")
            counts.Rares += row.Count;
    }
    return counts;
}

namespace {

bool isCreatureType(std::string_view type) {
    return startsWith(type, "Creature") || startsWith(type, "Smn ") || startsWith(type, "Summon ");
}

} // namespace

bool CountsAsLand(std::string_view cardType) {
    // Types that start with "Land" or "Legendary Land" count as lands.
    return !isCreatureType(cardType) &&
           (startsWith(cardType, "Land") || startsWith(cardType, "Legendary Land"));
}

TTypeCounts TStatCards::TypeCounts() const {
    TTypeCounts counts;
    for (const TZandorStatCard& row : Cards) {
        const std::string_view type = row.CardType;
        // The creature test comes first and every other row is a spell, so each row adds its
        // copies to exactly one field and Total() equals all copies of all rows.
        if (isCreatureType(type))
            counts.Creatures += row.Count;
        else if (CountsAsLand(type))
            counts.Lands += row.Count;
        else
            counts.Spells += row.Count;
    }
    return counts;
}

TStatResult TStatCards::UpdateRow(std::size_t row, std::string_view cost,
                                  std::string_view countText) {
    // The row and the count are both checked before anything changes, so a failure leaves the row
    // as it was.
    if (row >= Cards.size())
        return {false, "There is no row " + std::to_string(row)};
    std::int32_t count = 0;
    if (!TryReadInt32(countText, count) || count < 0)
        return {false, NotAnIntegerMessage(countText)};
    TZandorStatCard& card = Cards[row];
    card.Cost = std::string(cost);
    if (!isLand(card))
        NonLandCount += static_cast<std::int64_t>(count) - card.Count;
    card.Count = count;
    // Recomputed for every row, so after an edit a "Land" row has a converted cost instead of an
    // empty one.
    card.ConvCost = ConvertedCost(card.Cost);
    return {};
}

TCurrency TStatCards::DeckValue(char decimalSeparator) const {
    std::int64_t units = 0;
    for (const TZandorStatCard& row : Cards) {
        TCurrency price;
        // Example: a price "1,50" on 2 copies adds 15000 × 2 = 30000 units, which is 3.
        if (TryReadCurrency(row.Value, decimalSeparator, price))
            units = addProduct(units, price.Units, row.Count);
    }
    return {units};
}

bool TryReadCurrency(std::string_view text, char decimalSeparator, TCurrency& amount) {
    text = TrimView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    TWide units = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        units = units * 10 + (text[i] - '0');
        anyDigit = true;
        // Checked before the scaling below, so multiplying by Scale cannot go past the int64
        // maximum.
        if (units > wideMax / TCurrency::Scale)
            return false;
    }
    units *= TCurrency::Scale;
    // The fraction is read after the given separator or after a comma. Its first four digits fill
    // the places 1000, 100, 10 and 1.
    if (i < text.size() && (text[i] == decimalSeparator || text[i] == ',')) {
        ++i;
        std::int64_t place = TCurrency::Scale / 10;
        bool roundUp = false;
        for (std::size_t digit = 0; i < text.size() && isDigit(text[i]); ++i, ++digit) {
            anyDigit = true;
            if (place > 0) {
                units += (text[i] - '0') * place;
                place /= 10;
            } else if (digit == 4) {
                // The fifth decimal rounds half up, and any later digits are read but ignored.
                // Example with '.': "0.12345" gives 1234 + 1 = 1235 units.
                roundUp = text[i] >= '5';
            }
        }
        if (roundUp)
            units += 1;
    }
    // ".5" passes on the digits of its fraction. "", "-", "1.2.3" and "1x" fail, and so does a
    // value that rounding or the fraction pushes past the int64 maximum.
    if (!anyDigit || i != text.size() || units > wideMax)
        return false;
    amount.Units = static_cast<std::int64_t>(negative ? -units : units);
    return true;
}

std::string FormatCurrency(TCurrency amount, char decimalSeparator) {
    const bool negative = amount.Units < 0;
    // The magnitude is taken in 128 bits so that negating the int64 minimum cannot overflow.
    const TWide magnitude = negative ? -static_cast<TWide>(amount.Units) : amount.Units;
    std::string text = negative ? "-" : "";
    text += std::to_string(static_cast<std::uint64_t>(magnitude / TCurrency::Scale));
    std::int64_t fraction = static_cast<std::int64_t>(magnitude % TCurrency::Scale);
    if (fraction != 0) {
        // Adding Scale keeps the leading zeros of the fraction: a fraction of 1 gives "10001",
        // then "0001", so the value 1 prints as "0.0001" and 12500 prints as "1.25".
        std::string digits = std::to_string(fraction + TCurrency::Scale).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text += decimalSeparator + digits;
    }
    return text;
}

// Example: SharePercent(17, 40) gives 17 × 10000 / 40 = 4250 hundredths, and 1 of 3 gives 3333.
std::int64_t TruncatedRatio(std::int64_t numerator, std::int64_t factor, std::int64_t denominator) {
    if (denominator == 0)
        return 0;
    // Division of the wide product truncates towards zero, as the figures are cut.
    return clamp64(static_cast<TWide>(numerator) * factor / denominator);
}

// Example: 4250 hundredths become 425000 units, which print as "42.5".
std::string FormatHundredths(std::int64_t hundredths, char decimalSeparator) {
    // Hundredths are ten-thousandths with two zeros more.
    return FormatCurrency({clamp64(static_cast<TWide>(hundredths) * 100)}, decimalSeparator);
}

std::string SharePercent(std::int64_t count, std::int64_t total, char decimalSeparator) {
    return FormatHundredths(TruncatedRatio(count, 10000, total), decimalSeparator);
}

std::string AverageText(std::int64_t total, std::int64_t cards, char decimalSeparator) {
    // Example: 10 symbols over 4 cards give 1000 / 4 = 250 hundredths, which print as "2.5".
    return FormatHundredths(TruncatedRatio(total, 100, cards), decimalSeparator);
}

std::string LocalCostText(std::int64_t keyCount, std::int64_t bucketSum, int bucket,
                          char decimalSeparator) {
    // scaled is the key's part of the bucket's cost in hundredths, and dividing it by the bucket
    // gives the percent of that cost. Example: 1 of 3 symbols in bucket 3 gives 100, then 100 / 3
    // = 33, so "1 - (33%)".
    const std::int64_t scaled = TruncatedRatio(keyCount, std::int64_t{bucket} * 100, bucketSum);
    const std::int64_t percent = TruncatedRatio(scaled, 1, bucket);
    return FormatHundredths(scaled, decimalSeparator) + " - (" + std::to_string(percent) + "%)";
}

} // namespace zandor
