/*
 * Runs a two-player play-test game: two TPlayerObj with four zones each, plus a shared table zone.
 * The table's last item is hit-tested first and is where BringToFront puts a card. Most calls that
 * take a player name resolve it through playerOf and do nothing, or return false, -1 or no value,
 * when the name is unknown. Static abilities are kept in m_stabs, with each owning card at the
 * same index in m_stabOwners. The owner records that index in Play.StabIndex, and each affected
 * card records in Received what every ability gave it, so StabLeave can take back exactly that.
 * MoveCard is the rule-checked entry point, and its TMoveResult reports which hands and piles
 * changed.
 */
#include "play/UTest.h"

#include "play/UCardProgram.h"

#include <algorithm>
#include <limits>

namespace zandor {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// At most one mark per source exists on a card, because bestow refuses to add a second.
std::vector<TStabMark>::iterator findMark(TZandorCardObj& card, const TZandorCardObj* source) {
    return std::find_if(card.Received.begin(), card.Received.end(),
                        [source](const TStabMark& m) { return m.Source == source; });
}

} // namespace

// An index outside the list gives nullptr.
const TZandorCardObj* TPlayerTest::StabOwner(int k) const {
    if (k < 0 || k >= static_cast<int>(m_stabOwners.size()))
        return nullptr;
    return m_stabOwners[static_cast<std::size_t>(k)];
}

// With useCopy set, NewGame loads decks without the cache, so cards get no picture index from it.
// The cache is still cleared on each new game.
void TPlayerTest::SetSmallArtCache(TSmallArtSource* cache, bool useCopy) {
    m_artCache = cache;
    m_useCopy = useCopy;
}

// When both players carry the same name, that name means player 1.
TPlayerObj* TPlayerTest::playerOf(std::string_view name) {
    if (name == Player1Name)
        return &m_player1;
    if (name == Player2Name)
        return &m_player2;
    return nullptr;
}

// Reuses the non-const lookup, which changes nothing; the cast only lets the call go through.
const TPlayerObj* TPlayerTest::playerOf(std::string_view name) const {
    return const_cast<TPlayerTest*>(this)->playerOf(name);
}

// Any value that is not Hand, Library or Graveyard falls to Removed.
TCardZone& TPlayerTest::zoneOf(TPlayerObj& player, TSource source) {
    switch (source) {
    case TSource::Hand:
        return player.Hand;
    case TSource::Library:
        return player.Library;
    case TSource::Graveyard:
        return player.Graveyard;
    case TSource::Removed:
        break;
    }
    return player.Removed;
}

// ---- Game ----

TNewGameResult TPlayerTest::NewGame(const std::string& name1, const std::string& name2,
                                    const std::string& picDir,
                                    const std::vector<std::string>& programLines,
                                    const TCardLines& cardLines, const TNameIndex& nameIndex,
                                    const std::vector<std::string>& deck1,
                                    const std::vector<std::string>& deck2) {
    // m_stabOwners points at table cards, so the ability lists are cleared along with the table
    // before LoadDeck empties the zones.
    m_table.Clear();
    if (m_artCache)
        m_artCache->Clear();
    m_stabs.clear();
    m_stabOwners.clear();
    TSmallArtSource* art = m_useCopy ? nullptr : m_artCache;
    TNewGameResult result;
    result.Player1Skipped =
        m_player1.LoadDeck(name1, deck1, picDir, programLines, nameIndex, cardLines, art);
    result.Player2Skipped =
        m_player2.LoadDeck(name2, deck2, picDir, programLines, nameIndex, cardLines, art);
    result.Player1Refused = m_player1.RefusedCards;
    result.Player2Refused = m_player2.RefusedCards;
    // Life stays 0 until StartGame sets StartingLife. The new names are stored only after both
    // decks are loaded.
    m_player1.Life = 0;
    m_player2.Life = 0;
    Player1Name = name1;
    Player2Name = name2;
    return result;
}

void TPlayerTest::StartGame() {
    m_player1.ShuffleLibrary();
    m_player2.ShuffleLibrary();
    // The players draw one card each in turn, OpeningHand times. A library shorter than that
    // leaves a smaller hand, because Draw ignores an empty library.
    for (int n = 0; n < OpeningHand; ++n) {
        m_player1.Draw();
        m_player2.Draw();
    }
    m_player1.Life = StartingLife;
    m_player2.Life = StartingLife;
}

void TPlayerTest::Clear() {
    m_player1.Clear();
    m_player2.Clear();
    m_table.Clear();
    m_stabs.clear();
    m_stabOwners.clear();
}

// ---- Zones of one player ----

void TPlayerTest::ShuffleLibrary(std::string_view name) {
    if (TPlayerObj* p = playerOf(name))
        p->ShuffleLibrary();
}
void TPlayerTest::ShuffleGraveyard(std::string_view name) {
    if (TPlayerObj* p = playerOf(name))
        p->ShuffleGraveyard();
}
void TPlayerTest::Draw(std::string_view name) {
    if (TPlayerObj* p = playerOf(name))
        p->Draw();
}
void TPlayerTest::Mulligan(std::string_view name) {
    if (TPlayerObj* p = playerOf(name))
        p->Mulligan();
}
int TPlayerTest::LibraryLast(std::string_view name) const {
    const TPlayerObj* p = playerOf(name);
    return p ? p->LibraryLast() : -1;
}
int TPlayerTest::GraveyardLast(std::string_view name) const {
    const TPlayerObj* p = playerOf(name);
    return p ? p->GraveyardLast() : -1;
}
int TPlayerTest::RemovedLast(std::string_view name) const {
    const TPlayerObj* p = playerOf(name);
    return p ? p->RemovedLast() : -1;
}
int TPlayerTest::HandLast(std::string_view name) const {
    const TPlayerObj* p = playerOf(name);
    return p ? p->Hand.Last() : -1;
}
bool TPlayerTest::LibraryToHand(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->LibraryToHand(i);
}
bool TPlayerTest::LibraryToGraveyard(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->LibraryToGraveyard(i);
}
bool TPlayerTest::LibraryToRemoved(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->LibraryToRemoved(i);
}
bool TPlayerTest::MoveInLibrary(std::string_view name, int from, int to) {
    TPlayerObj* p = playerOf(name);
    return p && p->MoveInLibrary(from, to);
}
bool TPlayerTest::GraveyardToHand(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->GraveyardToHand(i);
}
bool TPlayerTest::GraveyardToLibrary(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->GraveyardToLibrary(i);
}
bool TPlayerTest::GraveyardToRemoved(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->GraveyardToRemoved(i);
}
bool TPlayerTest::MoveInGraveyard(std::string_view name, int from, int to) {
    TPlayerObj* p = playerOf(name);
    return p && p->MoveInGraveyard(from, to);
}
bool TPlayerTest::HandToGraveyard(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->HandToGraveyard(i);
}
bool TPlayerTest::HandToLibrary(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->HandToLibrary(i);
}
bool TPlayerTest::HandToRemoved(std::string_view name, int i) {
    TPlayerObj* p = playerOf(name);
    return p && p->HandToRemoved(i);
}

// ---- Looking at cards ----

void TPlayerTest::HandNames(std::string_view name, std::vector<std::string>& list) const {
    if (const TPlayerObj* p = playerOf(name))
        for (const TZoneItem& item : p->Hand.Items())
            list.push_back(item.Text);
}

std::optional<TZandorCard> TPlayerTest::HandCard(std::string_view name, int i) const {
    const TPlayerObj* p = playerOf(name);
    const TZandorCardObj* card = p ? p->Hand.Card(i) : nullptr;
    if (!card)
        return std::nullopt;
    return card->Printed;
}

std::optional<TMCardPlay> TPlayerTest::prepareZoneCard(std::string_view name, TSource source,
                                                       int i) {
    TPlayerObj* p = playerOf(name);
    TZandorCardObj* card = p ? zoneOf(*p, source).Card(i) : nullptr;
    if (!card)
        return std::nullopt;
    PrepareCard(card->Play);
    return card->Play;
}

std::optional<TMCardPlay> TPlayerTest::PrepareHandCard(std::string_view name, int i) {
    return prepareZoneCard(name, TSource::Hand, i);
}
std::optional<TMCardPlay> TPlayerTest::PrepareLibraryCard(std::string_view name, int i) {
    return prepareZoneCard(name, TSource::Library, i);
}
std::optional<TMCardPlay> TPlayerTest::PrepareGraveyardCard(std::string_view name, int i) {
    return prepareZoneCard(name, TSource::Graveyard, i);
}
std::optional<TMCardPlay> TPlayerTest::PrepareRemovedCard(std::string_view name, int i) {
    return prepareZoneCard(name, TSource::Removed, i);
}

std::optional<TZandorCard> TPlayerTest::TablePrinted(int i) const {
    const TZandorCardObj* card = m_table.Card(i);
    if (!card)
        return std::nullopt;
    return card->Printed;
}

std::optional<TMCardPlay> TPlayerTest::TableCard(int i) const {
    const TZandorCardObj* card = m_table.Card(i);
    if (!card)
        return std::nullopt;
    return card->Play;
}

// Walks from the last table item down, so where cards overlap the topmost one wins. The bounds are
// strict: a card at X 100 with size s is hit only for x from 101 to 100 + s - 1. Every item owns a
// card, so the dereference is always on a real object. No hit returns a default TTableHit.
TTableHit TPlayerTest::TableHit(int x, int y, bool printed) const {
    for (int i = m_table.Last(); i >= 0; --i) {
        const TZandorCardObj& card = *m_table.Card(i);
        // 64-bit, so that a card near the edge of the coordinate range cannot overflow.
        const std::int64_t left = card.Play.X;
        const std::int64_t top = card.Play.Y;
        if (left < x && x < left + TableCardSize && top < y && y < top + TableCardSize)
            return {i, printed ? card.Printed : card.Play.Card};
    }
    return {};
}

// A name other than player 1's, including an unknown one, reads player 2's life; SetLife below
// does the same.
int TPlayerTest::GetLife(std::string_view name) const {
    return name == Player1Name ? m_player1.Life : m_player2.Life;
}

void TPlayerTest::SetLife(std::string_view name, int value) {
    (name == Player1Name ? m_player1 : m_player2).Life = value;
}

// ---- Changing cards on the table ----

void TPlayerTest::BringToFront(int i) {
    // A card already last is left alone. Otherwise it is moved to the end, where TableHit looks
    // first.
    if (m_table.Valid(i) && i != m_table.Last())
        m_table.Append(m_table.Take(i));
}

void TPlayerTest::ToggleTapped(int i) {
    if (TZandorCardObj* card = tableCard(i))
        card->Play.Untapped = card->Play.Untapped ? 0 : 1;
}

void TPlayerTest::ToggleFaceDown(int i) {
    if (TZandorCardObj* card = tableCard(i))
        card->Play.FaceDown = card->Play.FaceDown ? 0 : 1;
}

// Acts on the last table item, so callers set a position right after BringToFront or an append.
void TPlayerTest::SetLastPosition(int x, int y) {
    if (TZandorCardObj* card = tableCard(m_table.Last())) {
        card->Play.X = x;
        card->Play.Y = y;
    }
}

void TPlayerTest::SetPT(int i, const std::string& text) {
    if (TZandorCardObj* card = tableCard(i))
        card->Play.Card.PT = text;
}

void TPlayerTest::SetColour(int i, std::string_view code) {
    TZandorCardObj* card = tableCard(i);
    if (!card)
        return;
    // The word "Reset" puts back the printed colour; any other text is stored as the colour code.
    if (code == "Reset")
        card->Play.Card.Color = card->Printed.Color;
    else
        card->Play.Card.Color = code;
}

void TPlayerTest::ChangeCounters(int i, int number, std::string_view op) {
    TZandorCardObj* card = tableCard(i);
    if (!card)
        return;
    std::string& counters = card->Play.Counters;
    // A text that is not a count (a state handed in from outside) counts as none on it.
    const auto current = [&counters]() {
        const auto v = ParseDecimal(counters);
        return v && *v > 0 ? *v : 0;
    };
    // A number of -1 takes one counter off, never going below 0, and leaves empty text and "0"
    // alone. Example: "3" becomes "2", and unreadable text becomes "0".
    if (number == -1 && !counters.empty() && counters != "0")
        counters = std::to_string(std::max(current() - 1, 0));
    // Add raises the count by one and stays at the int maximum instead of wrapping. Empty text
    // starts at 0, so the first Add gives "1".
    if (op == "Add") {
        const int v = counters.empty() ? 0 : current();
        counters = std::to_string(v == std::numeric_limits<int>::max() ? v : v + 1);
    }
    // Set stores the number, with negatives stored as 0. The three steps are separate ifs, so -1
    // with "Set" first takes one off and then stores 0.
    if (op == "Set")
        counters = std::to_string(std::max(number, 0));
}

// ---- Between the zones and the table ----

bool TPlayerTest::zoneToTable(std::string_view name, TSource source, int i, bool hooks, int x,
                              int y) {
    // With hooks off the card still moves and false is returned; the result reports only whether
    // an ability changed a card.
    TPlayerObj* p = playerOf(name);
    if (!p || !zoneOf(*p, source).Valid(i))
        return false;
    TZoneItem item = zoneOf(*p, source).Take(i);
    item.Card->Play.X = x;
    item.Card->Play.Y = y;
    // A card in a zone holds no ability entry; only StabEnter below gives it one.
    item.Card->Play.StabIndex = -1;
    item.Card->Received.clear();
    m_table.Append(std::move(item));
    if (!hooks)
        return false;
    // Both hooks always run: a card whose own ability changed others still receives the
    // abilities already active, so two copies of a lord each get both bonuses.
    const bool entered = StabEnter(m_table.Last());
    const bool applied = StabApply(m_table.Last());
    return entered || applied;
}

bool TPlayerTest::HandToTable(std::string_view name, int i, bool hooks, int x, int y) {
    return zoneToTable(name, TSource::Hand, i, hooks, x, y);
}
bool TPlayerTest::LibraryToTable(std::string_view name, int i, bool hooks, int x, int y) {
    return zoneToTable(name, TSource::Library, i, hooks, x, y);
}
bool TPlayerTest::GraveyardToTable(std::string_view name, int i, bool hooks, int x, int y) {
    return zoneToTable(name, TSource::Graveyard, i, hooks, x, y);
}

bool TPlayerTest::zoneToTableAs(std::string_view name, TSource source, int i,
                                const TMCardPlay& play) {
    // The whole given play state is copied onto the card, and no ability hooks run.
    TPlayerObj* p = playerOf(name);
    if (!p || !zoneOf(*p, source).Valid(i))
        return false;
    TZoneItem item = zoneOf(*p, source).Take(i);
    item.Card->Play = play;
    // No hooks ran, so the card holds no ability entry; and it must belong to a player of
    // this game, or it could never leave the table again.
    item.Card->Play.StabIndex = -1;
    item.Card->Received.clear();
    // Example: an Owner naming neither player is replaced by the zone's player for both Owner and
    // Controller. A valid Owner is kept along with whatever Controller came with it.
    if (play.Owner != Player1Name && play.Owner != Player2Name) {
        item.Card->Play.Owner = p->PlayerName;
        item.Card->Play.Controller = p->PlayerName;
    }
    m_table.Append(std::move(item));
    return true;
}

bool TPlayerTest::HandToTableAs(std::string_view name, int i, const TMCardPlay& play) {
    return zoneToTableAs(name, TSource::Hand, i, play);
}
bool TPlayerTest::LibraryToTableAs(std::string_view name, int i, const TMCardPlay& play) {
    return zoneToTableAs(name, TSource::Library, i, play);
}
bool TPlayerTest::GraveyardToTableAs(std::string_view name, int i, const TMCardPlay& play) {
    return zoneToTableAs(name, TSource::Graveyard, i, play);
}

// moved is reset first, so it reads true only once the card is off the table. The card returns to
// its owner's zones, not its controller's. An owner that is neither player leaves the card on the
// table and returns false.
bool TPlayerTest::tableToZone(int i, bool hooks, TDestination destination, bool top, bool* moved) {
    if (moved)
        *moved = false;
    TZandorCardObj* card = tableCard(i);
    if (!card)
        return false;
    TPlayerObj* owner = playerOf(card->Play.Owner);
    if (!owner)
        return false;
    // Face and keywords are cleared on every exit, whether or not the card is a token.
    card->Play.FaceDown = 0;
    card->Play.Keywords.clear();
    // An ability that is active always ends with its card, hooks or not, so that no entry
    // of Stabs outlives the card that it belongs to.
    bool changed = false;
    if (hooks || card->Play.StabIndex != -1)
        changed = StabLeave(i);
    // The take comes after StabLeave, which finds this card by index i and walks the table while
    // the card is still on it.
    TZoneItem item = m_table.Take(i);
    if (moved)
        *moved = true;
    item.Card->Received.clear();
    // The token test reads the play card's type, before that is reset to the printed card below.
    if (contains(item.Card->Play.Card.CardType, "Token"))
        return changed; // a token leaves the game: item goes out of scope
    item.Card->Play.Card = item.Card->Printed;
    item.Card->Play.Untapped = 1;
    switch (destination) {
    case TDestination::Graveyard:
        owner->Graveyard.Append(std::move(item));
        break;
    case TDestination::Removed:
        owner->Removed.Append(std::move(item));
        break;
    case TDestination::Hand:
        owner->Hand.Append(std::move(item));
        break;
    case TDestination::Library:
        // Top appends, because the last item is the top; bottom inserts at position 0. An empty
        // library takes the card the same way in either case.
        if (top || owner->Library.Count() == 0)
            owner->Library.Append(std::move(item));
        else
            owner->Library.Insert(0, std::move(item));
        break;
    }
    return changed;
}

bool TPlayerTest::TableToGraveyard(int i, bool hooks, bool* moved) {
    return tableToZone(i, hooks, TDestination::Graveyard, true, moved);
}
bool TPlayerTest::TableToRemoved(int i, bool hooks, bool* moved) {
    return tableToZone(i, hooks, TDestination::Removed, true, moved);
}
bool TPlayerTest::TableToLibrary(int i, bool hooks, bool top, bool* moved) {
    return tableToZone(i, hooks, TDestination::Library, top, moved);
}
bool TPlayerTest::TableToHand(int i, bool hooks, bool* moved) {
    return tableToZone(i, hooks, TDestination::Hand, true, moved);
}

// ---- Tokens ----

bool TPlayerTest::CreateToken(const TZandorCard& card, int source, int x, int y) {
    // The token belongs to the source card's owner, who also controls it, and it borrows the
    // source's picture index. Its keywords start as the token card's program text. Only abilities
    // already active are applied; StabEnter is not called, so none of its own is registered.
    const TZandorCardObj* from = tableCard(source);
    if (!from)
        return false;
    auto token = std::make_unique<TZandorCardObj>(card);
    TMCardPlay& play = token->Play;
    play.Owner = from->Play.Owner;
    play.Controller = from->Play.Owner;
    play.Untapped = 1;
    play.FaceDown = 0;
    play.StabIndex = -1;
    play.X = x;
    play.Y = y;
    play.Keywords = card.Program;
    play.ImageIndex = from->Play.ImageIndex;
    m_table.Append({card.Name, std::move(token)});
    return StabApply(m_table.Last());
}

// ---- Static abilities ----

bool TPlayerTest::bestow(std::size_t k, TZandorCardObj& card) {
    // Applies ability k to one card. Every clause matching the card's current play card adds its
    // effect, and the amounts added go into one mark. A card already marked by this source is
    // skipped, so repeated offers never double a bonus. If no clause matches, no mark is left.
    const TZandorCardObj* source = m_stabOwners[k];
    if (findMark(card, source) != card.Received.end())
        return false; // it already acts on this card
    TStabMark mark;
    mark.Source = source;
    bool matched = false;
    for (const TStabClause& clause : ParseStabBody(m_stabs[k])) {
        if (!ClauseMatches(clause, card.Play.Card))
            continue;
        matched = true;
        ApplyClause(clause, card.Play, mark);
    }
    if (matched)
        card.Received.push_back(mark);
    return matched;
}

bool TPlayerTest::StabEnter(int i) {
    TZandorCardObj* card = tableCard(i);
    // A card that already has an entry, or whose program lacks "STAB", registers nothing, so
    // entering twice cannot create a second entry.
    if (!card || card->Play.StabIndex != -1 || !contains(card->Play.Card.Program, "STAB"))
        return false;
    // "STAB" without a whole "STAB[...]" body registers nothing.
    auto body = StabBody(card->Play.Card.Program);
    if (!body)
        return false;
    // The entry goes at the end, so k is its index in both lists. Example: with two abilities
    // active, the new one gets k = 2 and the card's StabIndex becomes 2.
    const std::size_t k = m_stabs.size();
    card->Play.StabIndex = static_cast<std::int32_t>(k);
    m_stabs.push_back(std::move(*body));
    m_stabOwners.push_back(card);
    bool matched = false;
    // The owner itself is skipped here; whether it receives abilities is left to StabApply.
    for (int j = 0; j < m_table.Count(); ++j)
        if (j != i && bestow(k, *tableCard(j)))
            matched = true;
    return matched;
}

// Every active ability is offered to card i, including one that card i owns itself. bestow's mark
// check skips those it already carries.
bool TPlayerTest::StabApply(int i) {
    TZandorCardObj* card = tableCard(i);
    if (!card)
        return false;
    bool matched = false;
    for (std::size_t k = 0; k < m_stabs.size(); ++k)
        if (bestow(k, *card))
            matched = true;
    return matched;
}

bool TPlayerTest::StabLeave(int i) {
    TZandorCardObj* card = tableCard(i);
    // Refuses unless the entry index is in range and that entry's owner is this very card, so a
    // stale index cannot remove another card's ability.
    if (!card || card->Play.StabIndex < 0 ||
        card->Play.StabIndex >= static_cast<int>(m_stabs.size()) ||
        m_stabOwners[static_cast<std::size_t>(card->Play.StabIndex)] != card)
        return false;
    const std::size_t k = static_cast<std::size_t>(card->Play.StabIndex);
    // The clauses are parsed once and reused for each affected card. Words are removed only where
    // a clause still matches that card's current play card.
    const std::vector<TStabClause> clauses = ParseStabBody(m_stabs[k]);
    bool changed = false;
    for (int j = 0; j < m_table.Count(); ++j) {
        TZandorCardObj& other = *tableCard(j);
        const auto mark = findMark(other, card);
        if (mark == other.Received.end())
            continue;
        changed = true;
        for (const TStabClause& clause : clauses)
            if (ClauseMatches(clause, other.Play.Card))
                RemoveClauseWords(clause, other.Play);
        // The ability takes back exactly the power and toughness it gave.
        if (mark->Power != 0 || mark->Toughness != 0)
            if (auto pt = AddPT(other.Play.Card.PT, -mark->Power, -mark->Toughness))
                other.Play.Card.PT = std::move(*pt);
        // Erasing the mark ends this ability's record on the card; if AddPT gives no value, the PT
        // text was left unchanged above.
        other.Received.erase(mark);
    }
    // Erasing entry k shifts every later entry down by one, so StabIndex values above k are
    // lowered to match. Example: with entries 0, 1 and 2 and k = 1, the card holding 2 now holds
    // 1.
    card->Play.StabIndex = -1;
    for (int j = 0; j < m_table.Count(); ++j) {
        TMCardPlay& play = tableCard(j)->Play;
        if (play.StabIndex > static_cast<int>(k))
            --play.StabIndex;
    }
    // Both lists are erased at the same index so that they stay parallel.
    m_stabs.erase(m_stabs.begin() + static_cast<std::ptrdiff_t>(k));
    m_stabOwners.erase(m_stabOwners.begin() + static_cast<std::ptrdiff_t>(k));
    return changed;
}

} // namespace zandor

namespace zandor {

// ---- Moves by the rules of the table ----

namespace {

// Library gives 0, Graveyard 1 and any other zone 2; only piles reach this through noteZone and
// PileChanged.
int pileIndex(TZone zone) {
    return zone == TZone::Library ? 0 : zone == TZone::Graveyard ? 1 : 2;
}

// Player 1 maps to slot 0 and any other number to slot 1. The table is not recorded, since it
// belongs to neither player.
void noteZone(TMoveResult& result, int player, TZone zone) {
    if (zone == TZone::Table)
        return;
    if (zone == TZone::Hand)
        result.Hands[player == 1 ? 0 : 1] = true;
    else
        result.Piles[player == 1 ? 0 : 1][pileIndex(zone)] = true;
}

bool isPile(TZone zone) {
    return zone == TZone::Library || zone == TZone::Graveyard || zone == TZone::Removed;
}

} // namespace

bool TMoveResult::PileChanged(int player, TZone zone) const {
    return isPile(zone) && Piles[player == 1 ? 0 : 1][pileIndex(zone)];
}

// The table ignores number. For a player zone only 1 and 2 are accepted; anything else gives
// nullptr.
const TCardZone* TPlayerTest::zoneAt(TZone zone, int number) const {
    if (zone == TZone::Table)
        return &m_table;
    if (number != 1 && number != 2)
        return nullptr;
    const TPlayerObj& p = player(number);
    switch (zone) {
    case TZone::Hand:
        return &p.Hand;
    case TZone::Library:
        return &p.Library;
    case TZone::Graveyard:
        return &p.Graveyard;
    case TZone::Removed:
    case TZone::Table:
        break;
    }
    return &p.Removed;
}

int TPlayerTest::ZoneLast(TZone zone, int number) const {
    const TCardZone* z = zoneAt(zone, number);
    return z ? z->Last() : -1;
}

std::optional<TMCardPlay> TPlayerTest::CardAt(const TCardPlace& place) const {
    const TCardZone* zone = zoneAt(place.Zone, place.Player);
    const TZandorCardObj* card = zone ? zone->Card(place.Index) : nullptr;
    if (!card)
        return std::nullopt;
    return card->Play;
}

bool TPlayerTest::IsSplitCard(const TCardPlace& place) const {
    const auto card = CardAt(place);
    return card && card->Card.Name.find('/') != std::string::npos;
}

// Judged on the printed type, so type changes made in play have no effect on the answer.
bool TPlayerTest::CanChangePT(int i) const {
    const TZandorCardObj* card = m_table.Card(i);
    // "Smn" is the short form of "Summon" that older card lists use.
    return card && (contains(card->Printed.CardType, "Creature - ") ||
                    contains(card->Printed.CardType, "Summon") ||
                    card->Printed.CardType.rfind("Smn ", 0) == 0);
}

bool TPlayerTest::MakesToken(int i) const {
    const TZandorCardObj* card = m_table.Card(i);
    return card && contains(card->Printed.Program, "TOKEN[");
}

TMoveResult TPlayerTest::MoveCard(const TCardPlace& from, const TMoveTarget& to,
                                  const TZandorCard* as) {
    if (from.Zone == TZone::Table)
        return moveFromTable(from.Index, to);
    return moveFromZone(from, to, as);
}

TMoveResult TPlayerTest::moveFromTable(int i, const TMoveTarget& to) {
    TMoveResult result;
    const TZandorCardObj* card = m_table.Card(i);
    if (!card)
        return result;
    // A move onto the table itself only brings the card to the front at the new position and runs
    // no hooks. Every move off the table runs them.
    if (to.Zone == TZone::Table) {
        BringToFront(i);
        SetLastPosition(to.X, to.Y);
        result.Moved = true;
        result.OnTable = true;
        return result;
    }
    const bool token = contains(card->Play.Card.CardType, "Token");
    // The owner is read before the card leaves; any name other than player 1's counts as player 2.
    const int owner = card->Play.Owner == Player1Name ? 1 : 2;
    bool moved = false;
    switch (to.Zone) {
    case TZone::Hand:
        result.OthersChanged = TableToHand(i, true, &moved);
        break;
    case TZone::Library:
        // Any position other than LibraryBottom puts the card on top.
        result.OthersChanged =
            TableToLibrary(i, true, to.Position != TMoveTarget::LibraryBottom, &moved);
        break;
    case TZone::Graveyard:
        result.OthersChanged = TableToGraveyard(i, true, &moved);
        break;
    case TZone::Removed:
    // Table is handled above, so only Removed really reaches this case.
    case TZone::Table:
        result.OthersChanged = TableToRemoved(i, true, &moved);
        break;
    }
    result.Moved = moved;
    // A token that moved has left the game, so no pile is noted as changed for it.
    result.LeftGame = moved && token;
    if (moved && !token)
        noteZone(result, owner, to.Zone);
    return result;
}

TMoveResult TPlayerTest::moveFromZone(const TCardPlace& from, const TMoveTarget& to,
                                      const TZandorCard* as) {
    TMoveResult result;
    if (from.Player != 1 && from.Player != 2)
        return result;
    TPlayerObj& p = player(from.Player);
    // The player is 1 or 2 here and the zone is not the table, so zoneAt is non-null. Its result
    // is const, and the cast lets the zone be changed.
    TCardZone& zone = const_cast<TCardZone&>(*zoneAt(from.Zone, from.Player));
    if (!zone.Valid(from.Index))
        return result;
    // Marks this player's source and target zones as changed; noteZone skips the table.
    const auto done = [&](TZone target) {
        result.Moved = true;
        noteZone(result, from.Player, from.Zone);
        noteZone(result, from.Player, target);
    };
    if (to.Zone == TZone::Table) {
        TZoneItem item = zone.Take(from.Index);
        item.Card->Play.X = to.X;
        item.Card->Play.Y = to.Y;
        item.Card->Play.StabIndex = -1;
        item.Card->Received.clear();
        // With a chosen half, the play state is replaced by that half, and the hooks below do not
        // run.
        if (as) {
            // The chosen half comes in as it is printed, with no program of its own.
            TMCardPlay& play = item.Card->Play;
            play.Card = *as;
            play.Owner = p.PlayerName;
            play.Controller = p.PlayerName;
            play.Untapped = 1;
            play.FaceDown = 0;
            play.ImageIndex = -1;
            play.Counters.clear();
            play.Keywords.clear();
        }
        m_table.Append(std::move(item));
        done(TZone::Table);
        result.OnTable = true;
        if (!as) {
            const bool entered = StabEnter(m_table.Last());
            const bool applied = StabApply(m_table.Last());
            result.OthersChanged = entered || applied;
        }
        return result;
    }
    if (to.Zone == TZone::Hand) {
        // Into the owner's hand, whichever hand took it; a hand card stays where it is.
        if (from.Zone == TZone::Hand || !MoveBetweenZones(zone, from.Index, p.Hand))
            return result;
        done(TZone::Hand);
        return result;
    }
    // A pile takes only its own player's cards.
    if (to.Player != from.Player)
        return result;
    TCardZone& target = const_cast<TCardZone&>(*zoneAt(to.Zone, from.Player));
    // A move within one pile needs a valid target different from the source. Insert after Take
    // puts the card at that position in the shortened zone, and the card's state is not reset.
    if (to.Zone == from.Zone) {
        if (!zone.Valid(to.Position) || to.Position == from.Index)
            return result;
        zone.Insert(to.Position, zone.Take(from.Index));
        done(to.Zone);
        return result;
    }
    // Between two different piles, MoveBetweenZones resets the card's play state and appends it.
    if (!MoveBetweenZones(zone, from.Index, target))
        return result;
    // The appended card sits on top, so for LibraryBottom it is taken back off and inserted at
    // position 0.
    if (to.Zone == TZone::Library && to.Position == TMoveTarget::LibraryBottom)
        target.Insert(0, target.Take(target.Last()));
    done(to.Zone);
    return result;
}

} // namespace zandor
