/*
 * Keeps the owned printings in three tied structures: a vector in the order read or added, an
 * index from card part to vector slot, and a total per name across editions. Load and LoadLines
 * fill them through put, Add and Remove change them, and setBroken empties them, so a Broken
 * collection holds nothing and refuses changes. The free functions price printings through the
 * card base, order them by the card list for saving, filter base lines by ownership and work out
 * what a deck needs beyond what is owned.
 */
#include "deck/UCollection.h"

#include "core/UTextFile.h"
#include "deck/UBaseList.h"
#include "deck/UDeckList.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>

namespace zandor {

namespace {

// A 128-bit integer lets AddValue multiply a 64-bit price by a 64-bit count without overflow
// before it clamps; __extension__ keeps pedantic builds quiet about this compiler extension type.
__extension__ typedef __int128 TWide;

// The name of a card part "[CODE] - Name", or empty when the text is no card part.
std::string_view cardPartName(std::string_view part) {
    if (part.size() < 6 || part.front() != '[')
        return {};
    const std::size_t close = part.find(']');
    // close < 2 rejects an empty code such as "[] - Elf"; for "[AB] - Elf" close is 3, the four
    // characters from there are "] - ", and the trimmed rest "Elf" is the name.
    if (close == std::string_view::npos || close < 2 || part.substr(close, 4) != "] - ")
        return {};
    return TrimView(part.substr(close + 4));
}

// The card line of a printing: the card itself, or the first half of a split card.
long long printingLine(const TCardDatabase& db, std::string_view cardPart) {
    const TBaseLineParts parts = SplitBaseLine(cardPart);
    if (parts.Name.empty())
        return -1;
    long long line = FindCardLine(db.NameIndex, db.CardLines, parts.Name, parts.Edition);
    const std::size_t slash = parts.Name.find('/');
    // A split card with no line of its own, such as "A/B", is looked up again as "A/B (A)", the
    // line of its first half.
    if (line < 0 && slash != std::string::npos)
        line = FindCardLine(db.NameIndex, db.CardLines,
                            parts.Name + " (" + parts.Name.substr(0, slash) + ")", parts.Edition);
    return line;
}

bool printingPrice(const TCardDatabase& db, std::string_view cardPart, TCurrency& price) {
    const long long line = printingLine(db, cardPart);
    if (line < 0)
        return false;
    // A printing the base holds returns true even when its price does not read, with the price set
    // to 0.
    const TZandorCard card = ParseCardLine(db.CardLines[static_cast<std::size_t>(line)]);
    if (!TryReadCurrency(card.Value, '.', price))
        price = {};
    return true;
}

} // namespace

void TCollection::clear() {
    m_problem.clear();
    m_printings.clear();
    m_byPart.clear();
    m_byName.clear();
}

void TCollection::setBroken(std::string problem) {
    clear();
    m_state = TCollectionState::Broken;
    m_problem = std::move(problem);
}

void TCollection::put(const std::string& cardPart, long long count) {
    // A part not yet indexed gets the next vector slot; a repeated part keeps its slot and only
    // its count grows, so the vector and the index stay one-to-one.
    const auto [at, fresh] = m_byPart.try_emplace(cardPart, m_printings.size());
    if (fresh)
        m_printings.push_back({cardPart, 0});
    m_printings[at->second].Count += count;
    m_byName[std::string(cardPartName(cardPart))] += count;
}

TCollectionState TCollection::Load(const std::string& dataDir) {
    const std::string path = IncludeTrailingSeparator(dataDir) + std::string(CollectionFile);
    struct stat info {};
    // Only a path that does not exist at all gives an empty NoFile collection; any other stat
    // failure falls through to the read, whose error makes the collection Broken.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        clear();
        m_state = TCollectionState::NoFile;
        return m_state;
    }
    std::string reason;
    const auto lines = ReadTextLines(path, &reason);
    if (!lines) {
        setBroken(CannotReadMessage(path, reason));
        return m_state;
    }
    return LoadLines(*lines, path);
}

TCollectionState TCollection::LoadLines(const std::vector<std::string>& lines,
                                        const std::string& fileName) {
    // Clears first so an earlier load never mixes in; the state becomes Loaded only after every
    // line passed, or Broken through the lambda.
    clear();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (TrimView(line).empty())
            continue;
        // One bad line empties the whole collection, and the message gives its 1-based number and
        // its text.
        const auto broken = [&](const std::string& why) {
            setBroken("\"" + fileName + "\" line " + std::to_string(n + 1) + " (\"" + line +
                      "\") " + why);
        };
        TDeckEntry entry;
        if (DeckLineKind(line) != TDeckLineKind::Main || !ParseDeckLine(line, entry).Ok ||
            cardPartName(entry.CardPart).empty()) {
            broken("is not a count and a card \"[CODE] - Name\"");
            return m_state;
        }
        const long long before = Owned(entry.CardPart);
        // before includes earlier lines of the same part, so repeated lines are limited in sum:
        // two lines of 6000 copies of one printing reach 12000 and break the file at the second
        // line.
        if (entry.Count < 1 || before + entry.Count > MaxOwnedCount) {
            broken("makes a count outside 1 to " + std::to_string(MaxOwnedCount));
            return m_state;
        }
        put(entry.CardPart, entry.Count);
    }
    m_state = TCollectionState::Loaded;
    return m_state;
}

long long TCollection::Owned(std::string_view cardPart) const {
    const auto found = m_byPart.find(cardPart);
    return found == m_byPart.end() ? 0 : m_printings[found->second].Count;
}

long long TCollection::OwnedByName(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? 0 : found->second;
}

long long TCollection::TotalCount() const {
    long long total = 0;
    for (const TOwnedPrinting& printing : m_printings)
        total += printing.Count;
    return total;
}

TOwnedChange TCollection::Add(std::string_view cardPart, long long count) {
    TOwnedChange change;
    const long long before = Owned(cardPart);
    change.Count = before;
    if (Broken()) {
        change.Ok = false;
        change.Error = m_problem;
        return change;
    }
    if (cardPartName(cardPart).empty()) {
        change.Ok = false;
        change.Error = "\"" + std::string(cardPart) + "\" is no card";
        return change;
    }
    // Written as count > MaxOwnedCount - before so a huge count cannot overflow the sum; with 9990
    // owned, adding 10 fails (10 > 9) and adding 9 reaches 9999.
    if (count < 1 || count > MaxOwnedCount - before) {
        change.Ok = false;
        change.Error = "a printing is owned at most " + std::to_string(MaxOwnedCount) + " times; " +
                       std::string(cardPart) + " is owned " + std::to_string(before) + " times";
        return change;
    }
    put(std::string(cardPart), count);
    change.Changed = true;
    change.Count = before + count;
    return change;
}

TOwnedChange TCollection::Remove(std::string_view cardPart, long long count) {
    TOwnedChange change;
    if (Broken()) {
        change.Ok = false;
        change.Error = m_problem;
        return change;
    }
    const auto found = m_byPart.find(cardPart);
    // An unknown part or a count below 1 is no error: Ok stays true, Changed stays false, and
    // Count reports 0 or what is owned.
    if (found == m_byPart.end() || count < 1) {
        change.Count = Owned(cardPart);
        return change;
    }
    const std::size_t index = found->second;
    const long long taken = std::min(count, m_printings[index].Count);
    // The name total drops by what was really taken, for example 3 when 5 are asked of 3, and the
    // name's entry is erased at 0.
    if (auto name = m_byName.find(cardPartName(cardPart)); name != m_byName.end()) {
        name->second -= taken;
        if (name->second <= 0)
            m_byName.erase(name);
    }
    m_printings[index].Count -= taken;
    change.Changed = true;
    change.Count = m_printings[index].Count;
    // Erasing a vector slot shifts the later ones down, so each index above it is decremented:
    // with A, B, C at 0, 1, 2, removing B leaves C at 1.
    if (change.Count == 0) {
        m_byPart.erase(found);
        m_printings.erase(m_printings.begin() + static_cast<std::ptrdiff_t>(index));
        for (auto& [part, at] : m_byPart)
            if (at > index)
                --at;
    }
    return change;
}

std::vector<TOwnedPrinting> TCollection::InCardListOrder(const TCardDatabase& db) const {
    std::vector<std::pair<std::size_t, const TOwnedPrinting*>> placed;
    placed.reserve(m_printings.size());
    for (const TOwnedPrinting& printing : m_printings) {
        const long long line = printingLine(db, printing.CardPart);
        // A printing the base no longer holds gets the largest key and sorts after all found ones;
        // stable_sort keeps equal keys in read order.
        placed.emplace_back(line < 0 ? std::numeric_limits<std::size_t>::max()
                                     : static_cast<std::size_t>(line),
                            &printing);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TOwnedPrinting> ordered;
    ordered.reserve(placed.size());
    for (const auto& [line, printing] : placed)
        ordered.push_back(*printing);
    return ordered;
}

std::vector<std::string> TCollection::FileLines(const TCardDatabase& db) const {
    std::vector<std::string> lines;
    for (const TOwnedPrinting& printing : InCardListOrder(db))
        lines.push_back(MainDeckLine(printing.Count, printing.CardPart));
    return lines;
}

std::vector<int> TCollection::OwnedCounts(const std::vector<std::string>& baseLines) const {
    std::vector<int> counts(baseLines.size(), 0);
    if (m_printings.empty())
        return counts;
    for (std::size_t i = 0; i < baseLines.size(); ++i) {
        const std::string& line = baseLines[i];
        // Only a split half needs its whole card's part made; every other line is its own.
        const bool half =
            line.find('/') != std::string::npos && line.find('(') != std::string::npos;
        counts[i] = static_cast<int>(half ? Owned(DeckCardPart(line)) : Owned(line));
    }
    return counts;
}

TWriteResult SaveCollection(const TCardDatabase& db, const TCollection& collection) {
    if (collection.Broken())
        return {false, collection.Problem() + "; the file is left as it is"};
    return SaveDataFile(db, CollectionFile, collection.FileLines(db));
}

std::string OwnedCardPart(std::string_view baseLine) {
    return DeckCardPart(baseLine);
}

std::string PrintingBaseLine(const TCardDatabase& db, std::string_view cardPart) {
    const long long line = printingLine(db, cardPart);
    return line < 0 ? std::string(cardPart)
                    : BaseLineOf(db.CardLines[static_cast<std::size_t>(line)]);
}

std::vector<std::string> FilterOwned(std::vector<std::string> baseLines,
                                     const TCollection& collection, TOwnedFilter filter) {
    // For the other filters a line stays when whether its count is above 0 matches the filter;
    // kept lines are compacted to the front in their order.
    if (filter == TOwnedFilter::All)
        return baseLines;
    const std::vector<int> counts = collection.OwnedCounts(baseLines);
    const bool owned = filter == TOwnedFilter::OwnedOnly;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < baseLines.size(); ++i) {
        if ((counts[i] > 0) != owned)
            continue;
        if (kept != i) // a line moved onto itself would be emptied
            baseLines[kept] = std::move(baseLines[i]);
        ++kept;
    }
    baseLines.resize(kept);
    return baseLines;
}

TCurrency PrintingPrice(const TCardDatabase& db, std::string_view cardPart) {
    TCurrency price;
    if (!printingPrice(db, cardPart, price))
        return {};
    return price;
}

TCurrency AddValue(TCurrency sum, TCurrency price, long long count) {
    // The sum is clamped to the 64-bit range, so a total that would pass the largest amount stays
    // at it instead of wrapping negative.
    const TWide total = static_cast<TWide>(sum.Units) + static_cast<TWide>(price.Units) * count;
    const TWide most = std::numeric_limits<std::int64_t>::max();
    const TWide least = std::numeric_limits<std::int64_t>::min();
    return {static_cast<std::int64_t>(std::clamp(total, least, most))};
}

TCollectionTotal CollectionTotal(const TCardDatabase& db, const TCollection& collection) {
    TCollectionTotal total;
    for (const TOwnedPrinting& printing : collection.Printings()) {
        total.Cards += printing.Count;
        total.Value = AddValue(total.Value, PrintingPrice(db, printing.CardPart), printing.Count);
    }
    return total;
}

TMissingCards MissingCards(const std::vector<std::string>& deckLines, const TCollection& collection,
                           const TCardDatabase& db) {
    TMissingCards result;
    struct TNeed {
        std::string CardPart;
        std::string Name;
        std::size_t LineNumber;
        long long Count;
    };
    std::vector<TNeed> needs;
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t n = 0; n < deckLines.size(); ++n) {
        const std::string& line = deckLines[n];
        if (TrimView(line).empty() || DeckLineKind(line) == TDeckLineKind::Comment)
            continue;
        TDeckEntry entry;
        const TDeckResult parsed = ParseDeckLine(line, entry);
        const std::string where =
            "line " + std::to_string(n + 1) + " of the deck (\"" + line + "\")";
        // A count of 0 is accepted and adds nothing; only a negative count or an unparsable line
        // stops the whole result with Ok false.
        if (!parsed.Ok || entry.Count < 0) {
            result.Ok = false;
            result.Error = where + ": " + (parsed.Ok ? "a count below 0" : parsed.Message);
            return result;
        }
        const std::string name(cardPartName(entry.CardPart));
        if (name.empty()) {
            result.Ok = false;
            result.Error = where + ": no card \"[CODE] - Name\"";
            return result;
        }
        // The first line of a name fixes the part and line number reported; later lines of that
        // name, in any edition, only add to its count.
        const auto [at, fresh] = byName.try_emplace(name, needs.size());
        if (fresh)
            needs.push_back({entry.CardPart, name, n + 1, 0});
        needs[at->second].Count += entry.Count;
    }
    for (const TNeed& need : needs) {
        const long long missing = need.Count - collection.OwnedByName(need.Name);
        if (missing <= 0)
            continue;
        TCurrency price;
        // The found flag becomes InBase, telling the caller the base lacks this printing.
        const bool inBase = printingPrice(db, need.CardPart, price);
        TMissingCard card{need.CardPart, missing, AddValue({}, price, missing), need.LineNumber,
                          inBase};
        result.Total += missing;
        result.Value = AddValue(result.Value, price, missing);
        result.Cards.push_back(std::move(card));
    }
    return result;
}

std::string OwnedLine(long long count, std::string_view cardPart) {
    return std::to_string(count) + " " + std::string(cardPart);
}

std::string MissingSummary(const TMissingCards& missing) {
    return "Missing: " + std::to_string(missing.Total) + " cards, value " +
           FormatCurrency(missing.Value, '.') + " $";
}

std::string CollectionSummary(const TCollectionTotal& total) {
    return "Total: " + std::to_string(total.Cards) + " cards, value " +
           FormatCurrency(total.Value, '.') + " $";
}

} // namespace zandor
