// Any bytes as "collection.dat": reading it never reads out of range; a collection read whole
// holds only counts of 1 to 9999 of card parts, keeps them through its own file lines, and
// stays within bounds through adds and removes; the same bytes as a deck give missing cards
// that never exceed what the deck asks for.
#include "deck/UCollection.h"
#include "deck/UDeckList.h"
#include "fuzz/DeckFuzzBase.h"

#include <cstdint>

using namespace zandor;
using zandor::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::InputLines(data, size, 200);
    const TCardDatabase& db = fuzz::SmallBase();
    TCollection collection;
    const TCollectionState state = collection.LoadLines(lines);
    check(state != TCollectionState::NoFile);
    check((state == TCollectionState::Broken) == !collection.Problem().empty());
    long long total = 0;
    for (const TOwnedPrinting& printing : collection.Printings()) {
        check(printing.Count >= 1 && printing.Count <= MaxOwnedCount);
        check(collection.Owned(printing.CardPart) == printing.Count);
        total += printing.Count;
    }
    check(total == collection.TotalCount());
    if (!collection.Broken()) {
        TCollection again;
        check(again.LoadLines(collection.FileLines(db)) == TCollectionState::Loaded);
        check(again.TotalCount() == total &&
              again.Printings().size() == collection.Printings().size());
        for (const TOwnedPrinting& printing : collection.Printings()) {
            check(again.Owned(printing.CardPart) == printing.Count);
            const TOwnedChange added = again.Add(printing.CardPart, MaxOwnedCount);
            check(!added.Ok && again.Owned(printing.CardPart) == printing.Count);
            const TOwnedChange removed = again.Remove(printing.CardPart, printing.Count + 1);
            check(removed.Ok && removed.Count == 0 && again.Owned(printing.CardPart) == 0);
        }
        check(again.empty() && again.TotalCount() == 0);
    }
    const TMissingCards missing = MissingCards(lines, collection, db);
    if (missing.Ok) {
        long long asked = 0;
        for (const std::string& line : lines) {
            TDeckEntry entry;
            if (DeckLineKind(line) != TDeckLineKind::Comment && ParseDeckLine(line, entry).Ok)
                asked += entry.Count;
        }
        long long listed = 0;
        for (const TMissingCard& card : missing.Cards) {
            check(card.Count >= 1);
            listed += card.Count;
        }
        check(listed == missing.Total && missing.Total <= asked);
    }
    return 0;
}
