// Random games: a small card base whose programs and power/toughness come from the input,
// two decks, and a run of engine operations with indexes in and out of range. After every
// operation each card object is in exactly one place, the static-ability entries and the
// StabIndex values of the table agree, counters never go negative, and cards off the table
// are their printed selves.
#include "core/UCard.h"
#include "core/UCardDatabase.h"
#include "core/URandom.h"
#include "play/UCardProgram.h"
#include "play/UTest.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zandor;

namespace {

// The third name belongs to neither player, so every per-player operation is also driven with an
// unknown name.
const char* const players[] = {"Player1", "Player2", "Nobody"};
// Chosen by ConsumeIntegralInRange(0, 5), so each of the six types can occur.
const char* const types[] = {
    "Creature - Zork", "Creature - Pell Zork",           "Enchantment - Zork",
    "Creature - Quib", "Artifact Creature - Golem Zork", "Land"};
// The base cards take the first six entries. SetColour uses (j + 8) % 8 with j in -1..12, which
// stays 0..7; for example j = -1 gives 7, "Gold".
const char* const colours[] = {"U", "B", "R", "G", "W", "Art", "Reset", "Gold"};

void check(bool condition) {
    if (!condition)
        std::abort();
}

// No entry of types contains "Token", so base cards are never counted as tokens.
bool isToken(const TZandorCardObj& card) {
    return card.Printed.CardType.find("Token") != std::string::npos;
}

// Returns the number of non-token cards in the game.
int checkInvariants(const TPlayerTest& game) {
    // Runs after every step: the card list is kept between calls and checked for repeats
    // once sorted, so the check allocates nothing (a set of cards per step made the whole
    // target a sixth slower under the sanitizer's allocator).
    static std::vector<const TZandorCardObj*> seen;
    // Clearing keeps the capacity, so later steps reuse the same buffer.
    seen.clear();
    int cards = 0;
    for (const TPlayerObj* player : {&game.Player1(), &game.Player2()}) {
        for (const TCardZone* zone :
             {&player->Library, &player->Hand, &player->Graveyard, &player->Removed}) {
            // An empty zone reports Last() as -1 at the lowest.
            check(zone->Last() >= -1);
            for (const TZoneItem& item : zone->Items()) {
                check(item.Card != nullptr);
                seen.push_back(item.Card.get());
                // Off the table a card carries no token type, no StabIndex and no received marks,
                // and its play card equals the printed one.
                check(!isToken(*item.Card));
                check(item.Card->Play.StabIndex == -1);
                check(item.Card->Received.empty());
                check(item.Card->Play.Card == item.Card->Printed);
                ++cards;
            }
        }
    }
    int owners = 0;
    const TCardZone& table = game.Table();
    // Table cards go into seen as well; tokens are left out of the count, so creating or removing
    // tokens never changes the value that the loop in LLVMFuzzerTestOneInput compares.
    for (int i = 0; i < table.Count(); ++i) {
        const TZandorCardObj* card = table.Card(i);
        check(card != nullptr);
        seen.push_back(card);
        if (!isToken(*card))
            ++cards;
        const TMCardPlay& play = card->Play;
        if (!play.Counters.empty()) {
            const auto count = ParseDecimal(play.Counters);
            check(count && *count >= 0);
        }
        if (play.StabIndex != -1) {
            // Each StabIndex must map back to its own card. Because card pointers are distinct,
            // two cards cannot share an index, and with the size check below the table cards with
            // an index match the stab entries one to one.
            check(game.StabOwner(play.StabIndex) == card);
            ++owners;
        }
        // A mark's source must still be on the table and still hold a stab index.
        for (const TStabMark& mark : card->Received) {
            bool onTable = false;
            for (int j = 0; j < table.Count(); ++j)
                onTable = onTable || table.Card(j) == mark.Source;
            check(onTable && mark.Source->Play.StabIndex != -1);
        }
        // This holds even after case 8 hands in "Nobody" as owner.
        check(play.Owner == "Player1" || play.Owner == "Player2");
    }
    check(owners == static_cast<int>(game.Stabs().size()));
    // Sorting the pointers brings repeats side by side, so any card object found in two places
    // fails the check.
    std::sort(seen.begin(), seen.end());
    check(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    return cards;
}

} // namespace

// Every run is fully determined by the bytes: they seed the shuffles and build the base, both
// decks and the operations.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    RandomSeed(in.ConsumeIntegral<std::uint32_t>());

    // The card base: six cards with programs and power/toughness from the input.
    TCardLines cardLines;
    std::vector<std::string> programLines;
    for (int k = 0; k < 6; ++k) {
        TZandorCard card;
        // Names C0..C5 are what the deck lines and FindCard in case 8 refer to.
        card.Name = "C" + std::to_string(k);
        card.Edition = "FZ";
        card.Color = colours[k % 6];
        card.CardType = types[in.ConsumeIntegralInRange<int>(0, 5)];
        card.PT = in.ConsumeRandomLengthString(12);
        card.Artist = "A";
        cardLines.push_back(FormatCardLine(card));
        // Each card gets a program of up to 120 random bytes; case 18 can turn one into a token.
        programLines.push_back(card.Name + "=" + in.ConsumeRandomLengthString(120));
    }
    TNameIndex index;
    BuildNameIndex(index, cardLines);

    // Six lines with counts -1..4, so negative and zero counts occur and a deck holds at most 24
    // cards, plus one free line of up to 40 bytes.
    const auto deck = [&in]() {
        std::vector<std::string> lines;
        for (int k = 0; k < 6; ++k)
            lines.push_back("    " + std::to_string(in.ConsumeIntegralInRange<int>(-1, 4)) +
                            " [FZ] - C" + std::to_string(k));
        lines.push_back(in.ConsumeRandomLengthString(40));
        return lines;
    };

    TPlayerTest game;
    // A new game reads fresh decks from the input and returns the count that later steps must
    // keep.
    const auto newGame = [&]() {
        game.NewGame("Player1", "Player2", "", programLines, cardLines, index, deck(), deck());
        return checkInvariants(game);
    };
    int cards = newGame();

    // Once the bytes run out, FuzzedDataProvider returns default values, so the loop ends there.
    for (int step = 0; step < 400 && in.remaining_bytes() > 0; ++step) {
        // All operands are taken before the operation is picked; the value -1 and those past a
        // zone's end test out-of-range indexes.
        const std::string name = players[in.ConsumeIntegralInRange<int>(0, 2)];
        const int i = in.ConsumeIntegralInRange<int>(-1, 12);
        const int j = in.ConsumeIntegralInRange<int>(-1, 12);
        const bool flag = in.ConsumeBool();
        const int x = in.ConsumeIntegral<int>();
        const int y = in.ConsumeIntegral<int>();
        switch (in.ConsumeIntegralInRange<int>(0, 24)) {
        case 0:
            game.Draw(name);
            break;
        case 1:
            game.Mulligan(name);
            break;
        case 2:
            flag ? game.ShuffleLibrary(name) : game.ShuffleGraveyard(name);
            break;
        case 3:
            // The C++ remainder keeps the sign, so j = -1 gives -1 and falls to the default
            // branch, HandToRemoved.
            switch (j % 9) {
            case 0:
                game.LibraryToHand(name, i);
                break;
            case 1:
                game.LibraryToGraveyard(name, i);
                break;
            case 2:
                game.LibraryToRemoved(name, i);
                break;
            case 3:
                game.GraveyardToHand(name, i);
                break;
            case 4:
                game.GraveyardToLibrary(name, i);
                break;
            case 5:
                game.GraveyardToRemoved(name, i);
                break;
            case 6:
                game.HandToGraveyard(name, i);
                break;
            case 7:
                game.HandToLibrary(name, i);
                break;
            default:
                game.HandToRemoved(name, i);
                break;
            }
            break;
        case 4:
            flag ? game.MoveInLibrary(name, i, j) : game.MoveInGraveyard(name, i, j);
            break;
        case 5:
            game.PrepareHandCard(name, i);
            game.HandToTable(name, i, flag, x, y);
            break;
        case 6:
            game.PrepareLibraryCard(name, i);
            game.LibraryToTable(name, i, flag, x, y);
            break;
        case 7:
            game.PrepareGraveyardCard(name, i);
            game.GraveyardToTable(name, i, flag, x, y);
            break;
        case 8: {
            TMCardPlay play;
            // With j = -1 the name is "C-1", which is not in the base, so the lookup misses.
            play.Card = FindCard(index, cardLines, "C" + std::to_string(j % 6), "");
            // (j + 3) % 3 is 0..2 for j in -1..12; j = -1 gives 2, "Nobody".
            play.Owner = players[(j + 3) % 3];
            play.StabIndex = j;
            // Whatever owner, StabIndex and counters are passed in here, the checks after the step
            // require a real owner, an index that StabOwner confirms, and a non-negative counter
            // on the table card.
            play.Counters = std::to_string(j < 0 ? 0 : j);
            if (flag)
                game.HandToTableAs(name, i, play);
            else
                game.GraveyardToTableAs(name, i, play);
            break;
        }
        case 9:
            game.TableToGraveyard(i, flag);
            break;
        case 10:
            game.TableToRemoved(i, flag);
            break;
        case 11:
            game.TableToLibrary(i, flag, j % 2 == 0);
            break;
        case 12:
            game.TableToHand(i, flag);
            break;
        case 13:
            game.BringToFront(i);
            break;
        case 14:
            flag ? game.ToggleTapped(i) : game.ToggleFaceDown(i);
            break;
        case 15:
            game.SetPT(i, in.ConsumeRandomLengthString(12));
            break;
        case 16:
            game.SetColour(i, colours[(j + 8) % 8]);
            break;
        case 17:
            // The amount is -1 when j % 3 is 0. The mode is "Add" when flag is set, otherwise
            // "Set" for any j % 2 other than 0 (j = -1 included), otherwise empty.
            game.ChangeCounters(i, j % 3 == 0 ? -1 : x, flag ? "Add" : (j % 2 ? "Set" : ""));
            break;
        case 18:
            if (const auto source = game.TableCard(i))
                if (const auto token = ParseTokenProgram(source->Card.Program, source->Card))
                    game.CreateToken(*token, i, x, y);
            break;
        case 19:
            (void)game.TableHit(x % 2000, y % 2000, flag);
            if (game.TableLast() >= 0)
                game.SetLastPosition(x % 1000, y % 1000);
            break;
        case 20:
            // j = -1 gives j % 3 = -1, which takes the StabLeave branch.
            j % 3 == 0 ? game.StabEnter(i) : j % 3 == 1 ? game.StabApply(i) : game.StabLeave(i);
            break;
        case 21:
            game.SetLife(name, x);
            (void)game.GetLife(name);
            break;
        case 22:
            game.StartGame();
            break;
        case 23: {
            std::vector<std::string> list;
            game.HandNames(name, list);
            (void)game.HandCard(name, i);
            (void)game.PrepareRemovedCard(name, i);
            break;
        }
        default:
            // Only a new game may change the number of non-token cards; every other operation must
            // keep it.
            cards = newGame();
            break;
        }
        check(checkInvariants(game) == cards);
    }
    game.Clear();
    // Clearing must empty the table and every stab entry.
    check(game.TableLast() == -1 && game.Stabs().empty());
    return 0;
}
