/*
 * Holds the card zones and a player's four of them, and loads a deck into the library. TCardZone
 * keeps a vector of items, and each item owns one card object; every index it is given is checked
 * against Count first. LoadDeck reads the deck lines twice with ReadDeckLine. The first pass, in
 * DeckCardCount, refuses an oversized deck whole before any card is built. The second pass looks
 * each line up once and builds one card object per copy. After that, cards only move by Take from
 * one zone and Append or Insert into another, so each object changes owner and is never
 * duplicated. MoveBetweenZones resets the play card as it moves; moves inside one zone change
 * nothing on the card.
 */
#include "play/UPlayTestObj.h"

#include "core/UIniFile.h"
#include "core/URandom.h"
#include "play/UCardProgram.h"

namespace zandor {

namespace {

// Text returns a reference even for a bad index, so the empty result must outlive every caller; a
// namespace-scope object does.
const std::string emptyText;

constexpr int shuffleExchanges = 200;

// Shuffles by 200 exchanges of two random positions. A pair may name the same position, which
// Exchange ignores. An empty zone returns before Random is called with zero.
void shuffleZone(TCardZone& zone) {
    const int n = zone.Count();
    if (n == 0)
        return;
    for (int k = 0; k < shuffleExchanges; ++k) {
        const int a = Random(n);
        const int b = Random(n);
        zone.Exchange(a, b);
    }
}

// Both positions are checked against the zone as it is before the take. After Take the zone is one
// shorter, and Insert treats a position equal to Count as the end. Example: in a zone of 3, moving
// from 0 to 2 takes the item, leaves 2, and Insert(2) puts it last.
bool moveWithin(TCardZone& zone, int from, int to) {
    if (!zone.Valid(from) || !zone.Valid(to))
        return false;
    TZoneItem item = zone.Take(from);
    zone.Insert(to, std::move(item));
    return true;
}

} // namespace

const std::string& TCardZone::Text(int i) const {
    return Valid(i) ? m_items[static_cast<std::size_t>(i)].Text : emptyText;
}

TZandorCardObj* TCardZone::Card(int i) {
    return Valid(i) ? m_items[static_cast<std::size_t>(i)].Card.get() : nullptr;
}

const TZandorCardObj* TCardZone::Card(int i) const {
    return Valid(i) ? m_items[static_cast<std::size_t>(i)].Card.get() : nullptr;
}

// An item without a card is dropped here and in Insert, so every stored item owns a card and
// Card(i) is non-null for any valid i.
void TCardZone::Append(TZoneItem item) {
    if (item.Card)
        m_items.push_back(std::move(item));
}

void TCardZone::Insert(int i, TZoneItem item) {
    if (!item.Card)
        return;
    // Example: with Count 3, both i = 7 and i = -1 become 3, so the item goes to the end.
    if (i < 0 || i > Count())
        i = Count();
    m_items.insert(m_items.begin() + i, std::move(item));
}

// The item is moved out before its slot is erased. An invalid index returns a default item with a
// null Card, which Append and Insert then refuse.
TZoneItem TCardZone::Take(int i) {
    if (!Valid(i))
        return {};
    TZoneItem item = std::move(m_items[static_cast<std::size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    return item;
}

void TCardZone::Exchange(int a, int b) {
    if (Valid(a) && Valid(b) && a != b)
        std::swap(m_items[static_cast<std::size_t>(a)], m_items[static_cast<std::size_t>(b)]);
}

// Lines starting with '/' or 'S' are Ignored before any parsing. front() is read only after the
// trimmed line is known to be non-empty. A line without "[" is Malformed.
TPlayDeckLineKind ReadDeckLine(std::string_view line, TPlayDeckEntry& entry) {
    if (TrimView(line).empty() || line.front() == '/' || line.front() == 'S')
        return TPlayDeckLineKind::Ignored;
    const std::size_t open = line.find('[');
    if (open == std::string_view::npos)
        return TPlayDeckLineKind::Malformed;
    const auto count = ParseDecimal(line.substr(0, open));
    // The name follows the first "-" after the edition's "]", so that an edition code
    // holding a "-" still leaves the name whole.
    const std::size_t close = line.find(']', open + 1);
    // Without a "]", dash is set to npos, so the line is reported Malformed below instead of being
    // searched from a bad position.
    const std::size_t dash = close == std::string_view::npos ? close : line.find('-', close + 1);
    // A count of 0 still makes an Entry here; both callers skip entries whose Count is not
    // positive.
    if (!count || *count > MaxDeckLineCount || dash == std::string_view::npos)
        return TPlayDeckLineKind::Malformed;
    const std::string_view name = TrimView(line.substr(dash + 1));
    if (name.empty())
        return TPlayDeckLineKind::Malformed;
    entry.Count = *count;
    // The edition is the text strictly between "[" and "]". Example: with "[" at 2 and "]" at 6,
    // substr(3, 3) takes the three characters between them.
    entry.Edition = std::string(line.substr(open + 1, close - open - 1));
    entry.Name = std::string(name);
    return TPlayDeckLineKind::Entry;
}

// Sums in 64 bits so a long list of large lines stays exact. Lines that are not Entries add
// nothing.
std::int64_t DeckCardCount(const std::vector<std::string>& deckLines) {
    std::int64_t cards = 0;
    for (const std::string& line : deckLines) {
        TPlayDeckEntry entry;
        if (ReadDeckLine(line, entry) == TPlayDeckLineKind::Entry && entry.Count > 0)
            cards += entry.Count;
    }
    return cards;
}

std::string DeckTooLargeMessage(std::string_view deckName, std::int64_t cards) {
    return "The deck \"" + std::string(deckName) + "\" would deal " + std::to_string(cards) +
           " cards; a deck may hold at most " + std::to_string(MaxDeckCards) + ".";
}

std::vector<TSkippedDeckLine>
TPlayerObj::LoadDeck(const std::string& name, const std::vector<std::string>& deckLines,
                     const std::string& picDir, const std::vector<std::string>& programLines,
                     const TNameIndex& nameIndex, const TCardLines& cardLines,
                     TSmallArtSource* art) {
    // Clearing comes first, so a refused deck leaves every zone empty instead of keeping an
    // earlier game's cards.
    Clear();
    PlayerName = name;
    RefusedCards = 0;
    // Example: two lines of 6000 give 12000, which is more than MaxDeckCards. RefusedCards becomes
    // 12000 and no skipped lines are returned, even if some were malformed.
    if (const std::int64_t cards = DeckCardCount(deckLines); cards > MaxDeckCards) {
        RefusedCards = cards;
        return {};
    }
    std::vector<TSkippedDeckLine> skipped;
    for (std::size_t n = 0; n < deckLines.size(); ++n) {
        TPlayDeckEntry entry;
        const TPlayDeckLineKind kind = ReadDeckLine(deckLines[n], entry);
        if (kind == TPlayDeckLineKind::Malformed)
            skipped.push_back({static_cast<int>(n + 1), deckLines[n]});
        if (kind != TPlayDeckLineKind::Entry || entry.Count <= 0)
            continue;

        // Every copy of a line gets the same record and picture, so both are found once.
        const bool split = entry.Name.find('/') != std::string::npos;
        const std::string lookup =
            split ? entry.Name + " (" + entry.Name.substr(0, entry.Name.find('/')) + ")"
                  : entry.Name;
        TZandorCard record = FindCard(nameIndex, cardLines, lookup, entry.Edition);
        if (split && !IsNotFound(record))
            record.Name = entry.Name;
        record.Program = CardProgram(programLines, record.Name);
        int imageIndex = -1;
        // Split cards and names with a bracketed suffix have no picture file of their own.
        if (art && entry.Name.find_first_of("/(") == std::string::npos)
            imageIndex = art->AddCardArt(picDir, entry.Edition, entry.Name);

        // Each copy gets its own card object built from the same record, with its play fields set
        // before PrepareCard. The item's shown text is the name as written in the deck.
        for (int copy = 0; copy < entry.Count; ++copy) {
            auto card = std::make_unique<TZandorCardObj>(record);
            TMCardPlay& play = card->Play;
            play.ImageIndex = imageIndex;
            play.Owner = name;
            play.Controller = name;
            play.Untapped = 1;
            play.FaceDown = 0;
            play.StabIndex = -1;
            play.X = 0;
            play.Y = 0;
            PrepareCard(play);
            Library.Append({entry.Name, std::move(card)});
        }
    }
    return skipped;
}

void TPlayerObj::ShuffleLibrary() {
    shuffleZone(Library);
}

void TPlayerObj::ShuffleGraveyard() {
    shuffleZone(Graveyard);
}

// Takes the last item, which is the top of the library. An empty library draws nothing.
void TPlayerObj::Draw() {
    if (Library.Count() > 0)
        Hand.Append(Library.Take(Library.Last()));
}

// Because every stored item owns a card, the checked take below yields a non-null Card. The
// printed card replaces the play card, which undoes Color and PT changes. Counters, FaceDown,
// Keywords and position are left as they were.
bool MoveBetweenZones(TCardZone& from, int i, TCardZone& to) {
    if (!from.Valid(i))
        return false;
    TZoneItem item = from.Take(i);
    item.Card->Play.Card = item.Card->Printed;
    item.Card->Play.Untapped = 1;
    to.Append(std::move(item));
    return true;
}

bool TPlayerObj::LibraryToHand(int i) {
    return MoveBetweenZones(Library, i, Hand);
}
bool TPlayerObj::LibraryToGraveyard(int i) {
    return MoveBetweenZones(Library, i, Graveyard);
}
bool TPlayerObj::LibraryToRemoved(int i) {
    return MoveBetweenZones(Library, i, Removed);
}
bool TPlayerObj::GraveyardToHand(int i) {
    return MoveBetweenZones(Graveyard, i, Hand);
}
bool TPlayerObj::GraveyardToLibrary(int i) {
    return MoveBetweenZones(Graveyard, i, Library);
}
bool TPlayerObj::GraveyardToRemoved(int i) {
    return MoveBetweenZones(Graveyard, i, Removed);
}
bool TPlayerObj::HandToGraveyard(int i) {
    return MoveBetweenZones(Hand, i, Graveyard);
}
bool TPlayerObj::HandToLibrary(int i) {
    return MoveBetweenZones(Hand, i, Library);
}
bool TPlayerObj::HandToRemoved(int i) {
    return MoveBetweenZones(Hand, i, Removed);
}

bool TPlayerObj::MoveInLibrary(int from, int to) {
    return moveWithin(Library, from, to);
}

bool TPlayerObj::MoveInGraveyard(int from, int to) {
    return moveWithin(Graveyard, from, to);
}

bool TPlayerObj::MoveInRemoved(int from, int to) {
    return moveWithin(Removed, from, to);
}

// Example: a hand of 7 goes back card by card from position 0 onto the top of the library. The
// library is then shuffled and 6 cards are drawn. An empty hand returns at once and draws nothing.
void TPlayerObj::Mulligan() {
    const int k = Hand.Count();
    if (k == 0)
        return;
    for (int n = 0; n < k; ++n)
        HandToLibrary(0);
    ShuffleLibrary();
    for (int n = 0; n < k - 1; ++n)
        Draw();
}

// The qualified name is needed: unqualified, it would find this member and call itself.
void TPlayerObj::PrepareCard(TMCardPlay& play) {
    zandor::PrepareCard(play);
}

void TPlayerObj::Clear() {
    Library.Clear();
    Hand.Clear();
    Graveyard.Clear();
    Removed.Clear();
}

} // namespace zandor
