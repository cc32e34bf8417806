// The engine's one entry point for moves: every source zone against every target, whose
// zone a card really enters, what the answer names for redrawing, the static abilities a
// move starts and ends, tokens leaving the game, split cards, and the table's questions.
#include "play/UCardProgram.h"
#include "play/UTest.h"
#include "tests/play/PlayTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace zandor;
using namespace zandor::test;

namespace {

const TZone pileZones[] = {TZone::Library, TZone::Graveyard, TZone::Removed};

// The targets every source is tried against, in the order of the expectation strings.
struct TTargetCase {
    TZone Zone;
    int Player;
};
const TTargetCase targets[] = {
    {TZone::Table, 1},     {TZone::Hand, 1},    {TZone::Hand, 2},
    {TZone::Library, 1},   {TZone::Library, 2}, {TZone::Graveyard, 1},
    {TZone::Graveyard, 2}, {TZone::Removed, 1}, {TZone::Removed, 2},
};

char letterOf(TZone zone) {
    switch (zone) {
    case TZone::Table:
        return 'T';
    case TZone::Hand:
        return 'H';
    case TZone::Library:
        return 'L';
    case TZone::Graveyard:
        return 'G';
    case TZone::Removed:
        break;
    }
    return 'R';
}

// A game in which the only "Quib Hound" is player's, put in the zone; the libraries hold
// one "Card B" each below it, so that no library is empty by chance.
TCardPlace deal(TPlayerTest& game, const TPlayBase& base, TZone zone, int player) {
    const auto with = DeckOf({"Card B", "Quib Hound"});
    const auto without = DeckOf({"Card B"});
    LoadGame(game, base, player == 1 ? with : without, player == 1 ? without : with);
    const std::string name = player == 1 ? "Player1" : "Player2";
    const int top = game.LibraryLast(name);
    switch (zone) {
    case TZone::Hand:
        game.LibraryToHand(name, top);
        break;
    case TZone::Graveyard:
        game.LibraryToGraveyard(name, top);
        break;
    case TZone::Removed:
        game.LibraryToRemoved(name, top);
        break;
    case TZone::Table:
        game.LibraryToTable(name, top, true, 10, 20);
        break;
    case TZone::Library:
        break;
    }
    return {zone, player, game.ZoneLast(zone, player)};
}

// Where the hound is now: the zone's letter and the player whose zone it is, or "-" when
// it has left the game.
std::string whereIsTheHound(const TPlayerTest& game) {
    for (int i = 0; i <= game.TableLast(); ++i)
        if (game.TableCard(i)->Card.Name == "Quib Hound")
            return "T";
    for (int player : {1, 2})
        for (TZone zone : {TZone::Hand, TZone::Library, TZone::Graveyard, TZone::Removed})
            for (int i = 0; i <= game.ZoneLast(zone, player); ++i)
                if (game.CardAt({zone, player, i})->Card.Name == "Quib Hound")
                    return std::string(1, letterOf(zone)) + std::to_string(player);
    return "-";
}

TEST(MoveCard, EverySourceAgainstEveryTarget) {
    // Per source, what each target of the list above does: the letter of the zone the
    // hound enters ('T' the table), or '.' when it stays where it is. The owner's zone is
    // always the one entered.
    const struct {
        TZone Zone;
        int Player;
        const char* Outcome;
    } cases[] = {
        {TZone::Hand, 1, "T..L.G.R."},      {TZone::Hand, 2, "T...L.G.R"},
        {TZone::Library, 1, "THH..G.R."},   {TZone::Library, 2, "THH...G.R"},
        {TZone::Graveyard, 1, "THHL...R."}, {TZone::Graveyard, 2, "THH.L...R"},
        {TZone::Removed, 1, "THHL.G..."},   {TZone::Removed, 2, "THH.L.G.."},
        {TZone::Table, 1, "THHLLGGRR"},     {TZone::Table, 2, "THHLLGGRR"},
    };
    TPlayBase base;
    for (const auto& c : cases)
        for (std::size_t t = 0; t < std::size(targets); ++t) {
            TPlayerTest game;
            const TCardPlace from = deal(game, base, c.Zone, c.Player);
            const std::string before = whereIsTheHound(game);
            TMoveTarget to;
            to.Zone = targets[t].Zone;
            to.Player = targets[t].Player;
            to.X = 300;
            to.Y = 200;
            const TMoveResult result = game.MoveCard(from, to);
            const char expected = c.Outcome[t];
            const std::string label = std::string("from ") + letterOf(c.Zone) +
                                      std::to_string(c.Player) + " to " + letterOf(to.Zone) +
                                      std::to_string(to.Player);
            if (expected == '.') {
                EXPECT_FALSE(result.Moved) << label;
                EXPECT_EQ(whereIsTheHound(game), before) << label;
                continue;
            }
            EXPECT_TRUE(result.Moved) << label;
            const std::string now = whereIsTheHound(game);
            if (expected == 'T') {
                EXPECT_EQ(now, "T") << label;
                EXPECT_TRUE(result.OnTable) << label;
                const auto card = game.TableCard(game.TableLast());
                EXPECT_EQ(card->Card.Name, "Quib Hound") << label;
                EXPECT_EQ((std::pair{card->X, card->Y}), (std::pair{300, 200})) << label;
                EXPECT_EQ(card->Owner, c.Player == 1 ? "Player1" : "Player2") << label;
                continue;
            }
            EXPECT_EQ(now, std::string(1, expected) + std::to_string(c.Player)) << label;
            EXPECT_FALSE(result.OnTable) << label;
            // The answer names the zone left and the zone entered, and no other.
            for (int player : {1, 2}) {
                EXPECT_EQ(result.HandChanged(player),
                          player == c.Player && (expected == 'H' || (c.Zone == TZone::Hand)))
                    << label << " hand " << player;
                for (TZone zone : pileZones)
                    EXPECT_EQ(result.PileChanged(player, zone),
                              player == c.Player && (letterOf(zone) == expected || zone == c.Zone))
                        << label << " pile " << letterOf(zone) << player;
            }
        }
}

TEST(MoveCard, PositionsInALibraryAndWithinAPile) {
    TPlayBase base;
    TPlayerTest game;
    LoadGame(game, base, DeckOf({"Card A", "Card B", "Zork Pup", "Quib Hound"}));
    game.LibraryToTable("Player1", 3, false, 0, 0); // the hound
    TMoveTarget bottom;
    bottom.Zone = TZone::Library;
    bottom.Position = TMoveTarget::LibraryBottom;
    EXPECT_TRUE(game.MoveCard({TZone::Table, 1, 0}, bottom).Moved);
    EXPECT_EQ(game.CardAt({TZone::Library, 1, 0})->Card.Name, "Quib Hound");
    // Within the pile: the card at index 0 to index 2, the others close up.
    TMoveTarget within;
    within.Zone = TZone::Library;
    within.Player = 1;
    within.Position = 2;
    const TMoveResult result = game.MoveCard({TZone::Library, 1, 0}, within);
    EXPECT_TRUE(result.Moved);
    EXPECT_TRUE(result.PileChanged(1, TZone::Library));
    const char* order[] = {"Card A", "Card B", "Quib Hound", "Zork Pup"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.CardAt({TZone::Library, 1, i})->Card.Name, order[i]) << i;
    // Onto its own place or outside the pile: nothing.
    within.Position = 2;
    EXPECT_FALSE(game.MoveCard({TZone::Library, 1, 2}, within).Moved);
    within.Position = 4;
    EXPECT_FALSE(game.MoveCard({TZone::Library, 1, 0}, within).Moved);
    // A hand card to the top of the library: the last item.
    game.LibraryToHand("Player1", 0);
    bottom.Position = TMoveTarget::LibraryTop;
    bottom.Player = 1;
    EXPECT_TRUE(game.MoveCard({TZone::Hand, 1, 0}, bottom).Moved);
    EXPECT_EQ(game.CardAt({TZone::Library, 1, game.LibraryLast("Player1")})->Card.Name, "Card A");
}

TEST(MoveCard, TableMovesBringTheCardToTheFront) {
    TPlayBase base;
    TPlayerTest game;
    LoadGame(game, base, DeckOf({"Card B", "Quib Hound"}));
    game.LibraryToTable("Player1", 1, false, 0, 0);
    game.LibraryToTable("Player1", 0, false, 50, 50);
    TMoveTarget to;
    to.Zone = TZone::Table;
    to.X = 400;
    to.Y = 90;
    const TMoveResult result = game.MoveCard({TZone::Table, 1, 0}, to);
    EXPECT_TRUE(result.Moved);
    EXPECT_TRUE(result.OnTable);
    EXPECT_FALSE(result.OthersChanged);
    EXPECT_EQ(game.TableCard(1)->Card.Name, "Quib Hound");
    EXPECT_EQ(game.TableCard(1)->X, 400);
    EXPECT_EQ(game.TableCard(1)->Y, 90);
}

TEST(MoveCard, StaticAbilitiesStartAndEndWithTheMovesAndTheAnswerSaysSo) {
    TPlayBase base;
    TPlayerTest game;
    // Card A gives every Zork +1/+0; Zork Pup is a 1/1 Zork, Card B no Zork.
    LoadGame(game, base, DeckOf({"Card B", "Zork Pup", "Card A"}));
    TMoveTarget to;
    to.Zone = TZone::Table;
    game.LibraryToHand("Player1", 2);
    game.LibraryToHand("Player1", 1);
    game.LibraryToHand("Player1", 0);
    // The hand is now Card A, Zork Pup, Card B.
    const struct {
        int HandIndex;
        const char* Name;
        bool OthersChanged;
    } entering[] = {{1, "Zork Pup", false}, {0, "Card A", true}, {0, "Card B", false}};
    for (const auto& e : entering) {
        ASSERT_EQ(game.CardAt({TZone::Hand, 1, e.HandIndex})->Card.Name, e.Name);
        EXPECT_EQ(game.MoveCard({TZone::Hand, 1, e.HandIndex}, to).OthersChanged, e.OthersChanged)
            << e.Name;
    }
    EXPECT_EQ(game.TableCard(0)->Card.PT, "2/1");
    // The lord leaves for the graveyard: the pup is 1/1 again and the answer says the
    // other cards changed.
    to.Zone = TZone::Graveyard;
    const TMoveResult left = game.MoveCard({TZone::Table, 1, 1}, to);
    EXPECT_TRUE(left.Moved);
    EXPECT_TRUE(left.OthersChanged);
    EXPECT_TRUE(left.PileChanged(1, TZone::Graveyard));
    EXPECT_EQ(game.TableCard(0)->Card.PT, "1/1");
    EXPECT_TRUE(game.Stabs().empty());
}

TEST(MoveCard, ATokenLeavesTheGameWhereverItIsSent) {
    TPlayBase base;
    for (TZone zone : {TZone::Hand, TZone::Library, TZone::Graveyard, TZone::Removed}) {
        TPlayerTest game;
        LoadGame(game, base, {}, DeckOf({"Wisp Maker"}));
        game.LibraryToTable("Player2", 0, true, 40, 40);
        const auto source = game.TableCard(0);
        const auto token = ParseTokenProgram(source->Card.Program, source->Card);
        ASSERT_TRUE(token);
        game.CreateToken(*token, 0, 61, 71);
        TMoveTarget to;
        to.Zone = zone;
        to.Player = 1;
        const TMoveResult result = game.MoveCard({TZone::Table, 1, 1}, to);
        EXPECT_TRUE(result.Moved) << letterOf(zone);
        EXPECT_TRUE(result.LeftGame) << letterOf(zone);
        EXPECT_EQ(game.TableLast(), 0) << letterOf(zone);
        for (int player : {1, 2}) {
            EXPECT_FALSE(result.HandChanged(player));
            for (TZone pile : pileZones)
                EXPECT_FALSE(result.PileChanged(player, pile));
        }
        EXPECT_EQ(game.ZoneLast(zone, 2), -1) << letterOf(zone);
    }
}

TEST(MoveCard, ASplitCardComesIntoPlayAsTheHalfGiven) {
    TPlayBase base;
    TPlayerTest game;
    LoadGame(game, base, {}, DeckOf({"Aaa/Bbb", "Card B"}));
    game.LibraryToGraveyard("Player2", 0);
    const TCardPlace split{TZone::Graveyard, 2, 0};
    EXPECT_TRUE(game.IsSplitCard(split));
    EXPECT_FALSE(game.IsSplitCard({TZone::Library, 2, 0}));
    EXPECT_FALSE(game.IsSplitCard({TZone::Graveyard, 2, 1}));
    const TZandorCard half = FindCard(base.NameIndex, base.CardLines, "Aaa/Bbb (Bbb)", "TST");
    TMoveTarget to;
    to.Zone = TZone::Table;
    to.X = 70;
    to.Y = 80;
    const TMoveResult result = game.MoveCard(split, to, &half);
    EXPECT_TRUE(result.Moved);
    EXPECT_TRUE(result.OnTable);
    EXPECT_TRUE(result.PileChanged(2, TZone::Graveyard));
    const TMCardPlay play = *game.TableCard(0);
    EXPECT_EQ(play.Card.Name, "Aaa/Bbb (Bbb)");
    EXPECT_EQ(play.Owner, "Player2");
    EXPECT_EQ(play.Controller, "Player2");
    EXPECT_EQ(play.X, 70);
    EXPECT_EQ(play.Y, 80);
    EXPECT_EQ(play.ImageIndex, -1);
    // Back in a zone it is the whole card again.
    to.Zone = TZone::Hand;
    EXPECT_TRUE(game.MoveCard({TZone::Table, 1, 0}, to).Moved);
    EXPECT_EQ(game.CardAt({TZone::Hand, 2, 0})->Card.Name, "Aaa/Bbb");
}

TEST(MoveCard, PlacesThatHoldNoCardMoveNothing) {
    TPlayBase base;
    TPlayerTest game;
    LoadGame(game, base, DeckOf({"Card B"}));
    TMoveTarget to;
    to.Zone = TZone::Table;
    const TCardPlace nowhere[] = {{TZone::Library, 1, 1}, {TZone::Library, 1, -1},
                                  {TZone::Library, 3, 0}, {TZone::Library, 0, 0},
                                  {TZone::Hand, 1, 0},    {TZone::Table, 1, 0},
                                  {TZone::Removed, 2, 0}};
    for (const TCardPlace& place : nowhere) {
        EXPECT_FALSE(game.MoveCard(place, to).Moved);
        EXPECT_FALSE(game.CardAt(place).has_value());
    }
    EXPECT_EQ(game.TableLast(), -1);
    EXPECT_EQ(game.LibraryLast("Player1"), 0);
}

TEST(TableQuestions, ChangePTAndTokensFromThePrintedCard) {
    TPlayBase base;
    TPlayerTest game;
    LoadGame(game, base, DeckOf({"Card B", "Mossy Hollow", "Wisp Maker"}));
    for (int i = 2; i >= 0; --i)
        game.LibraryToTable("Player1", i, false, 0, 0);
    // Wisp Maker, Mossy Hollow, Card B on the table in that order.
    const struct {
        int Index;
        bool PT;
        bool Token;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(game.CanChangePT(c.Index), c.PT) << c.Index;
        EXPECT_EQ(game.MakesToken(c.Index), c.Token) << c.Index;
    }
    EXPECT_FALSE(game.CanChangePT(-1));
}

} // namespace
