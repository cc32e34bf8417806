// The player's collection: "collection.dat" in the data folder, one main-deck line per owned
// printing in the order of the card list, the owned counts read from it, and what a deck
// still needs beyond them.
#pragma once

#include "core/UCardDatabase.h"
#include "deck/UCardFilter.h"
#include "stats/UStat.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zandor {

inline constexpr std::string_view CollectionFile = "collection.dat";
// A printing is owned 1 to this many times; a line of more is no line of the collection.
inline constexpr long long MaxOwnedCount = 9999;

enum class TCollectionState {
    NoFile, // nothing owned yet; the first change writes the file
    Loaded,
    Broken // the file could not be read or holds a line that is no owned printing
};

struct TOwnedPrinting {
    std::string CardPart; // "[" + edition + "] - " + name; a split card by its whole name
    long long Count = 0;
    friend bool operator==(const TOwnedPrinting&, const TOwnedPrinting&) = default;
};

// The outcome of a change to one printing: its count afterwards, or why nothing changed.
struct TOwnedChange {
    bool Ok = true;
    bool Changed = false;
    long long Count = 0; // the printing's count afterwards
    std::string Error;
};

class TCollection {
public:
    // Reads dataDir + "collection.dat". A missing file is an empty collection. A file that
    // cannot be read, or holds a line that is not a main-deck line of 1 to 9999 copies of
    // "[CODE] - Name", is Broken: nothing of it is kept, Problem() says what is wrong, and
    // the collection refuses every change so that the file is never written over. Empty
    // lines are passed over; a printing on two lines counts once with both counts.
    TCollectionState Load(const std::string& dataDir);
    // The same from lines already read; fileName names the file in the messages.
    TCollectionState LoadLines(const std::vector<std::string>& lines,
                               const std::string& fileName = std::string(CollectionFile));
    TCollectionState State() const { return m_state; }
    bool Broken() const { return m_state == TCollectionState::Broken; }
    const std::string& Problem() const { return m_problem; }

    // In the order they were read or added; FileLines gives the card-list order.
    const std::vector<TOwnedPrinting>& Printings() const { return m_printings; }
    bool empty() const { return m_printings.empty(); }
    // The copies owned of a printing ("[CODE] - Name"; a split half counts as its card).
    long long Owned(std::string_view cardPart) const;
    // The copies owned of a name in every edition together.
    long long OwnedByName(std::string_view name) const;
    long long TotalCount() const;

    // Adds copies of a printing; more than 9999 in all changes nothing and fails.
    TOwnedChange Add(std::string_view cardPart, long long count);
    // Takes copies away, never below 0; a printing at 0 leaves the collection.
    TOwnedChange Remove(std::string_view cardPart, long long count);

    // The printings in the order of the card list (a printing the base no longer holds
    // after them, in the order read), as main-deck lines.
    std::vector<TOwnedPrinting> InCardListOrder(const TCardDatabase& db) const;
    std::vector<std::string> FileLines(const TCardDatabase& db) const;

    // The owned count of every line of a base list (0 for lines not owned), made in one
    // pass so that drawing a line is a look-up by its index.
    std::vector<int> OwnedCounts(const std::vector<std::string>& baseLines) const;

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using TIndex = std::unordered_map<std::string, std::size_t, THash, std::equal_to<>>;
    using TCounts = std::unordered_map<std::string, long long, THash, std::equal_to<>>;

    void clear();
    void setBroken(std::string problem);
    // Adds to the printing's line and the name's total, appending a line when it is new.
    void put(const std::string& cardPart, long long count);

    TCollectionState m_state = TCollectionState::NoFile;
    std::string m_problem;
    std::vector<TOwnedPrinting> m_printings;
    TIndex m_byPart;
    TCounts m_byName;
};

// The one save of the collection: its lines in card-list order written to "collection.dat"
// through a new file renamed over the old one. A broken collection is never written.
TWriteResult SaveCollection(const TCardDatabase& db, const TCollection& collection);

// The printing of a card, the whole card for a split half: "[CODE] - Name".
std::string OwnedCardPart(std::string_view baseLine);
// The base line of a printing's card (a split card's first half), as the proxy list and
// the base list hold it; the card part itself when the base lacks the card.
std::string PrintingBaseLine(const TCardDatabase& db, std::string_view cardPart);

// The base lines the owned filter lets through, in their order.
std::vector<std::string> FilterOwned(std::vector<std::string> baseLines,
                                     const TCollection& collection, TOwnedFilter filter);
// The price of a printing's card, 0 when the base lacks it or its price does not read.
TCurrency PrintingPrice(const TCardDatabase& db, std::string_view cardPart);
// price × count added to sum, stopping at the largest amount instead of wrapping.
TCurrency AddValue(TCurrency sum, TCurrency price, long long count);

// The collection's copies and their value, priced as the statistics price a deck.
struct TCollectionTotal {
    long long Cards = 0;
    TCurrency Value;
};
TCollectionTotal CollectionTotal(const TCardDatabase& db, const TCollection& collection);

// One card a deck needs more copies of than the collection holds.
struct TMissingCard {
    std::string CardPart;       // the edition and name of the deck's first line of the card
    long long Count = 0;        // copies needed beyond those owned, in any edition
    TCurrency Value;            // Count × the price of that printing
    std::size_t LineNumber = 0; // of that deck line, from 1
    bool InBase = true;         // false: the base lacks the printing, its value is unknown
    friend bool operator==(const TMissingCard&, const TMissingCard&) = default;
};

struct TMissingCards {
    bool Ok = true;
    std::string Error; // a deck line whose count is not a number, or below 0
    std::vector<TMissingCard> Cards;
    long long Total = 0;
    TCurrency Value;
};

// For each card of the deck (main deck and sideboard together, in deck order, each name
// once) the copies it needs beyond those owned of the same name in any edition.
TMissingCards MissingCards(const std::vector<std::string>& deckLines, const TCollection& collection,
                           const TCardDatabase& db);
// "N [CODE] - Name", the line of a printing in every list of the collection.
std::string OwnedLine(long long count, std::string_view cardPart);
// "Missing: N cards, value V $".
std::string MissingSummary(const TMissingCards& missing);
// "Total: N cards, value V $".
std::string CollectionSummary(const TCollectionTotal& total);

} // namespace zandor
