/*
 * Builds the main deck's card copies from deck lines and deals sample hands from them.
 * SampleDeckCards keeps only cards found in the database and stops at MaxDeckCards copies.
 * TSampleHand holds the library, whose last element is the top, and the hand. NewHand and Mulligan
 * put the hand back into the library, shuffle it with Random and deal from the back.
 */
#include "stats/USampleHand.h"

#include "core/URandom.h"
#include "deck/UDeckList.h"
#include "play/UPlayTestObj.h"

#include <utility>

namespace zandor {

std::vector<TSampleCard> SampleDeckCards(const TCardDatabase& db,
                                         const std::vector<std::string>& deckLines) {
    std::vector<TSampleCard> cards;
    for (const std::string& line : deckLines) {
        TDeckEntry entry;
        if (DeckLineKind(line) != TDeckLineKind::Main || !ParseDeckLine(line, entry).Ok ||
            entry.Count < 1)
            continue;
        const std::string_view part = entry.CardPart;
        const std::size_t open = part.find('[');
        const std::size_t close = part.find(']');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            continue;
        TSampleCard card;
        card.Edition = std::string(part.substr(open + 1, close - open - 1));
        std::string_view name = part.substr(close + 1);
        if (name.substr(0, 3) == " - ")
            name.remove_prefix(3);
        card.Name = std::string(name);
        std::string lookup = card.Name;
        // A split name "Fire/Ice" is looked up as "Fire/Ice (Fire)". The card keeps its name as
        // written.
        if (const std::size_t slash = lookup.find('/'); slash != std::string::npos)
            lookup += " (" + lookup.substr(0, slash) + ")";
        if (IsNotFound(FindCard(db.NameIndex, db.CardLines, lookup, card.Edition)))
            continue;
        // A deck of absurd counts is dealt from its first copies, as the play test refuses
        // to load more than it can hold.
        for (long long n = 0;
             n < entry.Count && static_cast<std::int64_t>(cards.size()) < MaxDeckCards; ++n)
            cards.push_back(card);
    }
    return cards;
}

// The hand is cleared first, so NewHand does not add the previous deck's hand to the new library.
void TSampleHand::SetDeck(std::vector<TSampleCard> cards) {
    m_library = std::move(cards);
    m_hand.clear();
    NewHand();
}

void TSampleHand::NewHand() {
    for (TSampleCard& card : m_hand)
        m_library.push_back(std::move(card));
    m_hand.clear();
    m_mulligans = 0;
    shuffle();
    deal(HandSize);
}

bool TSampleHand::Draw() {
    if (m_library.empty())
        return false;
    deal(1);
    return true;
}

// The size is read before the hand goes back: a 7-card hand becomes 6. A 1-card hand deals none,
// and the next Mulligan then returns false.
bool TSampleHand::Mulligan() {
    const int size = static_cast<int>(m_hand.size());
    if (size == 0)
        return false;
    for (TSampleCard& card : m_hand)
        m_library.push_back(std::move(card));
    m_hand.clear();
    ++m_mulligans;
    shuffle();
    deal(size - 1);
    return true;
}

void TSampleHand::shuffle() {
    // Each card in turn changes places with one at random from those not yet placed.
    for (std::size_t i = m_library.size(); i > 1; --i)
        std::swap(m_library[i - 1],
                  m_library[static_cast<std::size_t>(Random(static_cast<int>(i)))]);
}

// Stops early when the library runs out: with 5 cards left, a new hand holds 5.
void TSampleHand::deal(int cards) {
    for (int n = 0; n < cards && !m_library.empty(); ++n) {
        m_hand.push_back(std::move(m_library.back()));
        m_library.pop_back();
    }
}

} // namespace zandor
