/*
 * Runs the command-line draw odds command. It first reads the seen count, then loads the deck file
 * into the statistics model. It picks the lands or the group of named cards, which must all be in
 * the main deck. Finally it prints one line of odds for each copy count from 1 to OddsMostCopies.
 */
#include "stats/UOddsCommand.h"

#include "core/UCodePage.h"
#include "core/UTextFile.h"
#include "deck/UDeckFile.h"
#include "stats/UDeckAnalysis.h"
#include "stats/UDrawOdds.h"

namespace zandor {

// seenCards is set to OpeningHand before any check, so it holds that value when the option is
// missing or invalid. Values outside 32 bits fail to read and are rejected.
bool ReadSeenOption(const std::optional<std::string>& seen, std::int64_t& seenCards,
                    std::ostream& err) {
    seenCards = OpeningHand;
    if (!seen)
        return true;
    std::int32_t value = 0;
    if (!TryReadInt32(*seen, value) || value < 0) {
        err << "zandor: --seen needs a whole number of cards, 0 or more\n";
        return false;
    }
    seenCards = value;
    return true;
}

// An old-format deck is converted before the build, and build errors are converted from Cp1252 to
// UTF-8 for err. deckLines receives the lines only after the build has succeeded.
bool LoadDeckStats(const TCardDatabase& db, const std::string& deckFile, TStatCards& stats,
                   std::ostream& err, std::vector<std::string>* deckLines) {
    std::string error;
    auto lines = ReadDeckFileLines(deckFile, error);
    if (!lines) {
        err << "zandor: " << error << "\n";
        return false;
    }
    if (IsOldFormatDeck(*lines))
        *lines = ConvertOldDeck(*lines, db);
    const TStatResult built = stats.Build(*lines, db.NameIndex, db.CardLines);
    if (!built.Ok) {
        err << "zandor: " << Cp1252ToUtf8(built.Error) << "\n";
        return false;
    }
    if (deckLines)
        *deckLines = std::move(*lines);
    return true;
}

// The seen option is checked first, so a bad --seen gives 2 without the file being read. Every
// later failure gives 1.
int RunDeckOddsCommand(const TCardDatabase& db, const std::string& deckFile,
                       const std::vector<std::string>& cards, bool lands,
                       const std::optional<std::string>& seen, std::ostream& out,
                       std::ostream& err) {
    std::int64_t seenCards = OpeningHand;
    if (!ReadSeenOption(seen, seenCards, err))
        return 2;
    TStatCards stats;
    if (!LoadDeckStats(db, deckFile, stats, err))
        return 1;
    TCardCopies copies;
    if (lands) {
        copies = LandCopies(stats.Cards);
    } else {
        // Every card of the group must be in the main deck: a misspelt name would otherwise
        // quietly give the odds of a smaller group.
        std::vector<std::string> names;
        for (const std::string& card : cards) {
            // Names arrive as UTF-8 and are matched in Cp1252. A name that cannot be converted is
            // reported as absent, just like a card with no copies.
            const auto name = Utf8ToCp1252(card);
            if (!name || CardCopies(stats.Cards, *name).Copies == 0) {
                err << "zandor: no card \"" << card << "\" in the main deck\n";
                return 1;
            }
            names.push_back(*name);
        }
        copies = GroupCopies(stats.Cards, names);
    }
    for (int atLeast = 1; atLeast <= OddsMostCopies; ++atLeast) {
        // The size limits do not depend on atLeast, so a nullopt stops the command with the
        // too-large message.
        const auto odds = DrawOddsHundredths(copies.DeckSize, copies.Copies, seenCards, atLeast);
        if (!odds) {
            err << "zandor: the deck is too large to work out its odds exactly\n";
            return 1;
        }
        out << "at least " << atLeast << ": " << OddsPercentText(*odds) << "%\n";
    }
    return 0;
}

} // namespace zandor
