// A sample hand dealt from a deck's main deck: the shuffled library, the hand, drawing one
// more card and the mulligan as the play test takes it. Shuffles use the process-wide random
// generator, so a seeded generator deals known hands.
#pragma once

#include "core/UCardDatabase.h"

#include <string>
#include <vector>

namespace zandor {

struct TSampleCard {
    std::string Name;
    std::string Edition;
    friend bool operator==(const TSampleCard&, const TSampleCard&) = default;
};

// Every copy of the main deck's cards in deck order; lines of cards the base lacks, sideboard
// and comment lines, and lines whose count does not read are left out.
std::vector<TSampleCard> SampleDeckCards(const TCardDatabase& db,
                                         const std::vector<std::string>& deckLines);

class TSampleHand {
public:
    static constexpr int HandSize = 7;

    // Takes the cards as the library and deals a new hand.
    void SetDeck(std::vector<TSampleCard> cards);
    // Every card goes back, the library is shuffled and seven cards are drawn.
    void NewHand();
    // The top card of the library goes to the hand; false when the library is empty.
    bool Draw();
    // The hand goes back, the library is shuffled and one card fewer is drawn; false (and
    // nothing changes) when the hand is empty.
    bool Mulligan();

    const std::vector<TSampleCard>& Hand() const { return m_hand; }
    const std::vector<TSampleCard>& Library() const { return m_library; }
    // How many mulligans this hand has been through since the last new hand.
    int Mulligans() const { return m_mulligans; }

private:
    void shuffle();
    void deal(int cards);

    std::vector<TSampleCard> m_library; // the last card is the top
    std::vector<TSampleCard> m_hand;
    int m_mulligans = 0;
};

} // namespace zandor
