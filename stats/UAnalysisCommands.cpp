/*
 * Runs the deck analysis commands: each reads its options, loads the deck's statistics, asks the
 * odds functions and prints one percentage per line. A usage mistake returns 2 before the deck is
 * read. An unreadable deck, or odds too large to work out, returns 1, and in the second case
 * tooLarge is written to the error stream.
 */
#include "stats/UAnalysisCommands.h"

#include "core/UCodePage.h"
#include "deck/UTextDeck.h"
#include "stats/UDeckAnalysis.h"
#include "stats/UOddsCommand.h"

#include <algorithm>
#include <optional>

namespace zandor {

namespace {

// "MIN-MAX" of whole numbers from 0, MIN not above MAX.
bool readRange(const std::string& text, std::int64_t& low, std::int64_t& high) {
    // The dash must follow at least one character, so a negative MIN cannot be given, and a sign
    // after the dash is refused too. "2-5" gives 2 and 5, while "5-2", "-1-3" and "2--5" fail.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    std::int32_t a = 0, b = 0;
    const std::string_view view(text);
    if (view.substr(dash + 1).find_first_of("+-") != std::string_view::npos ||
        !TryReadInt32(view.substr(0, dash), a) || !TryReadInt32(view.substr(dash + 1), b) ||
        a < 0 || b < a)
        return false;
    low = a;
    high = b;
    return true;
}

const char* tooLarge = "zandor: the deck is too large to work out its odds exactly\n";

} // namespace

int RunDeckGroupOddsCommand(TCommandRun& run) {
    std::ostream& out = run.Out;
    std::ostream& err = run.Err;
    const bool lands = run.Has("--lands");
    // Exactly one of --card and --lands must be given: both or neither is a usage mistake.
    if (lands == run.Has("--card")) {
        err << "zandor: deck odds needs one deck file and --card NAME (several for a group) "
               "or --lands\n";
        return 2;
    }
    std::int64_t seen = 0;
    // A bad --seen value stops here with 2; the value itself is passed on as text.
    if (!ReadSeenOption(run.OptionalValue("--seen"), seen, err))
        return 2;
    const TCardDatabase& db = run.Db;
    const std::vector<std::string> cards =
        lands ? std::vector<std::string>{} : run.Values("--card");
    return RunDeckOddsCommand(db, run.Arguments[0], cards, lands, run.OptionalValue("--seen"), out,
                              err);
}

int RunDeckLandsCommand(TCommandRun& run) {
    std::ostream& out = run.Out;
    std::ostream& err = run.Err;
    std::int64_t seen = 0;
    if (!ReadSeenOption(run.OptionalValue("--seen"), seen, err))
        return 2;
    const TCardDatabase& db = run.Db;
    TStatCards stats;
    if (!LoadDeckStats(db, run.Arguments[0], stats, err))
        return 1;
    const TCardCopies lands = LandCopies(stats.Cards);
    // No value means the odds could not be worked out exactly.
    const auto spread = LandSpreadHundredths(lands.DeckSize, lands.Copies, seen);
    if (!spread) {
        err << tooLarge;
        return 1;
    }
    // Past the deck's size every count but the deck's lands is impossible.
    for (std::int64_t n = 0; n <= seen; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        out << n << " lands: " << OddsPercentText(i < spread->size() ? (*spread)[i] : 0) << "%\n";
    }
    return 0;
}

int RunDeckKeepCommand(TCommandRun& run) {
    std::ostream& out = run.Out;
    std::ostream& err = run.Err;
    std::int64_t low = 0, high = 0;
    const auto range = run.OptionalValue("--lands");
    if (!range) {
        err << "zandor: deck keep needs one deck file and --lands MIN-MAX\n";
        return 2;
    }
    if (!readRange(*range, low, high)) {
        err << "zandor: --lands needs MIN-MAX, two whole numbers from 0 with MIN not above "
               "MAX, such as 2-5\n";
        return 2;
    }
    const TCardDatabase& db = run.Db;
    TStatCards stats;
    if (!LoadDeckStats(db, run.Arguments[0], stats, err))
        return 1;
    const TCardCopies lands = LandCopies(stats.Cards);
    const auto rates = KeepRates(lands.DeckSize, lands.Copies, low, high);
    if (!rates) {
        err << tooLarge;
        return 1;
    }
    // At[0] belongs to the largest try, KeepTries, down to At[KeepTries - 1] for a try of 1.
    for (int t = 0; t < KeepTries; ++t)
        out << "keep at " << KeepTries - t << ": " << OddsPercentText(rates->At[t]) << "%\n";
    out << "never: " << OddsPercentText(rates->Never) << "%\n";
    return 0;
}

int RunDeckCurveCommand(TCommandRun& run) {
    std::ostream& out = run.Out;
    std::ostream& err = run.Err;
    const TCardDatabase& db = run.Db;
    TStatCards stats;
    if (!LoadDeckStats(db, run.Arguments[0], stats, err))
        return 1;
    // rows[i] speaks for stats.Cards[i].
    const std::vector<TRowCastability> rows = CurveCastability(stats.Cards, run.Has("--play"));
    // A card kept in two editions or on two lines is one card: its first line speaks for it.
    std::vector<std::string> written;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TZandorStatCard& card = stats.Cards[i];
        // Rows that do not apply or have no copies are skipped before their key is recorded, so a
        // later line of the same card can still print.
        if (!rows[i].Applies || card.Count < 1)
            continue;
        const std::string key = CardNameKey(card.Name);
        if (std::find(written.begin(), written.end(), key) != written.end())
            continue;
        written.push_back(key);
        // Lines already printed stay written when a later card cannot be worked out.
        if (!rows[i].Hundredths) {
            err << tooLarge;
            return 1;
        }
        out << "[" << Cp1252ToUtf8(card.Edition.str()) << "] - " << Cp1252ToUtf8(card.Name)
            << ": turn " << rows[i].Turn << ": " << OddsPercentText(*rows[i].Hundredths) << "%\n";
    }
    return 0;
}

} // namespace zandor
