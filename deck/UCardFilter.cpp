/*
 * Decides which card lines enter the base list, and stores the filter dialog's choices. Each line
 * must pass four tests in turn: rarity, edition, colour and spell type. The tests read a
 * TFilterState and a TEditionSet, loaded once from the settings file into a TCardFilter.
 * filterBase runs the tests over every line, reports progress, and turns the lines that pass into
 * base lines. TFilterDialogModel is loaded from the same sections, changed by the dialog's
 * commands, and written back through writeKeys; Confirm saves it and then reloads it.
 */
#include "deck/UCardFilter.h"

#include "deck/UBaseList.h"

#include <algorithm>
#include <utility>

namespace zandor {

namespace {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply fails.
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Lies past every colour index, so it never names an item and fails every colour test.
constexpr std::size_t noItem = 99;

// The item of a colour code among the first eight items, or noItem.
std::size_t colorItem(std::string_view color) {
    // The order matches ciBlack to ciLand, so the found index is the colour item itself. ciAndGold
    // is never returned, and the match is exact, with case.
    static constexpr std::array<std::string_view, 8> codes{"B", "U",   "G",   "R",
                                                           "W", "Gld", "Art", "Lnd"};
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == color)
            return i;
    return noItem;
}

bool spellRule(std::size_t item, std::string_view type) {
    switch (item) {
    case siInstant:
        return type == "Instant";
    case siInterrupt:
        return type == "Interrupt";
    case siSorcery:
        return type == "Sorcery";
    case siCreature:
        return startsWith(type, "Creature") || startsWith(type, "Smn ") ||
               startsWith(type, "Summon ");
    case siEnchantment:
        return type == "Enchantment";
    case siEnchantOther:
        return startsWith(type, "Echt") || startsWith(type, "Enchant ");
    case siLand:
        return startsWith(type, "Land") || startsWith(type, "Legendary Land");
    case siManaSource:
        return type == "Mana Source";
    case siArtifactCreature:
        return contains(type, "Artf Crt") ||
               (contains(type, "Artifact") && contains(type, "Creature"));
    case siArtifactOther:
        // Passes a type that contains "Artifact" but never "Artifact " with a space. "Artifact"
        // passes and "Artifact Creature" does not.
        return contains(type, "Artifact") && !contains(type, "Artifact ");
    default:
        return false;
    }
}

// Sets the keys of one section with a single write of the file: keys already there keep
// their place and their line, new ones are appended, and every other line of the section
// (a comment, a key of the user's own, a quoted value) stays as the user wrote it.
TWriteResult writeKeys(TIniFile& settings, std::string_view section,
                       const std::vector<std::pair<std::string, std::string>>& keys) {
    // A key that already holds its value is left alone, quotes and all.
    std::vector<std::pair<std::string, std::string>> changed;
    for (const auto& [key, value] : keys)
        if (!settings.ValueExists(section, key) || settings.ReadString(section, key, "") != value)
            changed.emplace_back(key, value);
    return settings.WriteStrings(section, changed);
}

std::string boolText(bool value) {
    return value ? "1" : "0";
}

} // namespace

TOwnedFilter LoadOwnedFilter(const TIniFile& settings) {
    // "Owned only" is checked first, so a file with both keys true loads as OwnedOnly.
    if (settings.ReadBool(OwnedFilters, OwnedOnlyCaption, false))
        return TOwnedFilter::OwnedOnly;
    if (settings.ReadBool(OwnedFilters, NotOwnedCaption, false))
        return TOwnedFilter::NotOwned;
    return TOwnedFilter::All;
}

TFilterState LoadFilterState(const TIniFile& settings) {
    TFilterState state;
    for (std::size_t i = 0; i < state.Spells.size(); ++i)
        state.Spells[i] = settings.ReadBool(ini::SpellFilters, SpellFilterCaptions[i], true);
    for (std::size_t i = 0; i < state.Colors.size(); ++i)
        state.Colors[i] = settings.ReadBool(ini::ColorFilters, ColorFilterCaptions[i], true);
    state.Common = settings.ReadBool(ini::RarityFilters, ini::Common, true);
    state.Uncommon = settings.ReadBool(ini::RarityFilters, ini::Uncommon, true);
    state.Rare = settings.ReadBool(ini::RarityFilters, ini::Rare, true);
    return state;
}

TEditionSet TEditionSet::FromSettings(const TIniFile& settings) {
    TEditionSet set;
    for (const std::string& code : settings.ReadSection(ini::EditionFilters))
        if (settings.ReadBool(ini::EditionFilters, code, false))
            set.Insert(code);
    return set;
}

std::uint32_t TEditionSet::packed(std::string_view code) {
    // The length goes in the top byte and each upper-cased character in the next bytes from the
    // top down. For "4E", 2 << 24 plus '4' (0x34) << 16 plus 'E' (0x45) << 8 gives 0x02344500. The
    // length byte keeps apart codes that differ only by trailing zero bytes.
    std::uint32_t key = static_cast<std::uint32_t>(code.size()) << 24;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << (16 - 8 * i);
    }
    return key;
}

void TEditionSet::Insert(std::string_view code) {
    // Every code goes into the string set. Short codes also go into the sorted number list, which
    // is kept free of duplicates.
    m_codes.insert(upperAscii(code));
    if (code.size() <= EditionWidth) {
        const std::uint32_t key = packed(code);
        const auto at = std::lower_bound(m_short.begin(), m_short.end(), key);
        if (at == m_short.end() || *at != key)
            m_short.insert(at, key);
    }
}

bool TEditionSet::Contains(std::string_view code) const {
    // A short code is looked up only among the packed numbers and a longer one only in the string
    // set; both lookups ignore letter case.
    if (code.size() <= EditionWidth)
        return std::binary_search(m_short.begin(), m_short.end(), packed(code));
    return m_codes.count(upperAscii(code)) != 0;
}

bool RarityPasses(std::string_view rarity, const TFilterState& filter) {
    if (rarity.empty())
        return false;
    // Only the first character counts, with case: 'R', 'U' or 'C'. An empty or any other rarity
    // never passes.
    switch (rarity[0]) {
    case 'R':
        return filter.Rare;
    case 'U':
        return filter.Uncommon;
    case 'C':
        return filter.Common;
    default:
        return false;
    }
}

bool ColorPasses(std::string_view color, std::string_view cost, const TFilterState& filter) {
    const std::size_t item = colorItem(color.substr(0, ColorWidth));
    // With "{and} Gold" ticked, the five single colours pass by their own ticks and a gold card
    // passes through its cost. Artifacts, lands and unknown colours then fail whatever their
    // ticks. Without it, a card passes when its colour item is known and ticked.
    if (filter.Colors[ciAndGold]) {
        if (item <= ciWhite)
            return filter.Colors[item];
        if (item != ciGold)
            return false;
        // A gold card passes when one of its cost colours is ticked.
        for (const char c : cost) {
            // Each cost character is looked up as a one-letter code, so digits fail and only B, U,
            // G, R and W can match. For cost "2RW" with Red ticked, 'R' gives ciRed and the card
            // passes.
            const std::size_t letter = colorItem(std::string_view(&c, 1));
            if (letter <= ciWhite && filter.Colors[letter])
                return true;
        }
        return false;
    }
    return item != noItem && filter.Colors[item];
}

bool SpellTypePasses(std::string_view cardType, const TFilterState& filter) {
    // A card passes when the rule of any ticked spell item matches its type. A type that no rule
    // matches never passes.
    for (std::size_t i = 0; i < filter.Spells.size(); ++i)
        if (filter.Spells[i] && spellRule(i, cardType))
            return true;
    return false;
}

bool EditionPasses(std::string_view edition, const TEditionSet& editions) {
    // The field is cut to EditionWidth, so a raw field and a record's field give the same code.
    return editions.Contains(edition.substr(0, EditionWidth));
}

bool RarityPasses(const TZandorCard& card, const TFilterState& filter) {
    return RarityPasses(card.Rarity.str(), filter);
}

bool ColorPasses(const TZandorCard& card, const TFilterState& filter) {
    return ColorPasses(card.Color.str(), card.Cost, filter);
}

bool SpellTypePasses(const TZandorCard& card, const TFilterState& filter) {
    return SpellTypePasses(card.CardType, filter);
}

bool EditionPasses(const TZandorCard& card, const TEditionSet& editions) {
    return EditionPasses(card.Edition.str(), editions);
}

bool TCardFilter::PassesLine(std::string_view line) const {
    std::string_view f[cfCost + 1];
    // Only the fields up to the cost are split. The tests run in the same order as in filterBase
    // and stop at the first failure.
    CardLineFields(line, f, cfCost + 1);
    return RarityPasses(f[cfRarity], State) && EditionPasses(f[cfEdition], Editions) &&
           ColorPasses(f[cfColor], f[cfCost], State) && SpellTypePasses(f[cfCardType], State);
}

TCardFilter TCardFilter::FromSettings(const TIniFile& settings) {
    return {LoadFilterState(settings), TEditionSet::FromSettings(settings)};
}

TFilterProgress FilterProgressOf(std::size_t count) {
    TFilterProgress progress;
    // The maximum is the index of the last line and the step is a fortieth of it. For example,
    // 1000 lines give 999 and 24, and fewer than 41 lines give a step of 0.
    progress.Maximum = count == 0 ? 0 : count - 1;
    progress.Step = progress.Maximum / 40;
    return progress;
}

namespace {

template <class TLines>
std::vector<std::string> filterBase(const TLines& cardLines, const TCardFilter& filter,
                                    const TProgress& progress) {
    std::vector<std::string> base;
    base.reserve(cardLines.size());
    const std::size_t step = FilterProgressOf(cardLines.size()).Step;
    std::size_t next = 0;
    std::string_view f[cfCost + 1];
    for (std::size_t n = 0; n < cardLines.size(); ++n) {
        // next starts at 0, so the first line always reports. A step of 0 advances next by one, so
        // every line reports.
        if (progress && n == next) {
            progress(n);
            next += step == 0 ? 1 : step;
        }
        // The fields the tests read, straight from the line: no record is built.
        CardLineFields(cardLines[n], f, cfCost + 1);
        const TFilterState& state = filter.State;
        if (RarityPasses(f[cfRarity], state) && EditionPasses(f[cfEdition], filter.Editions) &&
            ColorPasses(f[cfColor], f[cfCost], state) && SpellTypePasses(f[cfCardType], state))
            base.push_back(BaseLine(f[cfEdition].substr(0, EditionWidth), f[cfName]));
    }
    return base;
}

} // namespace

std::vector<std::string> FilterBase(const TCardLines& cardLines, const TCardFilter& filter,
                                    const TProgress& progress) {
    return filterBase(cardLines, filter, progress);
}

std::vector<std::string> FilterBase(const std::vector<std::string>& cardLines,
                                    const TCardFilter& filter, const TProgress& progress) {
    return filterBase(cardLines, filter, progress);
}

std::vector<std::string> FilterBase(const TCardDatabase& db, const TProgress& progress) {
    // The filter is read from the settings on every call, so a saved change shows in the next run.
    return FilterBase(db.CardLines, TCardFilter::FromSettings(db.Settings), progress);
}

void TFilterDialogModel::Load(const TIniFile& settings) {
    Editions.clear();
    for (const std::string& line : settings.ReadSectionValues(ini::Edition)) {
        // Each value line is "code=name". A line without '=' becomes the whole code, with an empty
        // name.
        const std::size_t eq = line.find('=');
        TEdition edition;
        edition.Code = line.substr(0, eq);
        edition.Name = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        // Unlike TEditionSet, a missing key shows the edition as ticked here, and Save then writes
        // that tick.
        edition.Ticked = settings.ReadBool(ini::EditionFilters, edition.Code, true);
        Editions.push_back(std::move(edition));
    }
    State = LoadFilterState(settings);
    const long long type = settings.ReadInteger(ini::TypeFilters, ini::Key, etNone);
    // A stored type outside etNone to etType1 falls back to etNone.
    EditionType = type >= etNone && type <= etType1 ? static_cast<int>(type) : etNone;
    Owned = LoadOwnedFilter(settings);
}

TWriteResult TFilterDialogModel::Save(TIniFile& settings) const {
    TWriteResult result;
    // Keeps the first failure: later writes still run, and a success never replaces a failure.
    auto keep = [&result](TWriteResult r) {
        if (result.Ok && !r.Ok)
            result = std::move(r);
    };
    keep(writeKeys(settings, ini::RarityFilters,
                   {{std::string(ini::Rare), boolText(State.Rare)},
                    {std::string(ini::Uncommon), boolText(State.Uncommon)},
                    {std::string(ini::Common), boolText(State.Common)}}));
    // One vector is reused for each of the following sections and cleared before the next.
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::size_t i = 0; i < State.Colors.size(); ++i)
        keys.emplace_back(ColorFilterCaptions[i], boolText(State.Colors[i]));
    keep(writeKeys(settings, ini::ColorFilters, keys));
    keys.clear();
    for (std::size_t i = 0; i < State.Spells.size(); ++i)
        keys.emplace_back(SpellFilterCaptions[i], boolText(State.Spells[i]));
    keep(writeKeys(settings, ini::SpellFilters, keys));
    keys.clear();
    // Each edition is saved under its own code, so that two editions sharing a display
    // name keep their own choice.
    for (const TEdition& edition : Editions)
        if (!edition.Code.empty())
            keys.emplace_back(edition.Code, boolText(edition.Ticked));
    keep(writeKeys(settings, ini::EditionFilters, keys));
    keep(writeKeys(settings, ini::TypeFilters,
                   {{std::string(ini::Key), std::to_string(EditionType)}}));
    // The owned filter's keys are written once the player has used it, so that a settings
    // file of a player without a collection stays as it was.
    keys.clear();
    // Each owned key is written when it is the current choice or is already in the file. With no
    // keys and All chosen, nothing is written. Choosing "Not owned" writes only that key, as 1.
    // Going back to All later writes it as 0, while "Owned only" stays absent.
    for (const auto& [caption, which] : {std::pair{OwnedOnlyCaption, TOwnedFilter::OwnedOnly},
                                         std::pair{NotOwnedCaption, TOwnedFilter::NotOwned}})
        if (Owned == which || settings.ValueExists(OwnedFilters, caption))
            keys.emplace_back(caption, boolText(Owned == which));
    if (!keys.empty())
        keep(writeKeys(settings, OwnedFilters, keys));
    return result;
}

void TFilterDialogModel::SetOwnedTicked(TOwnedFilter which, bool ticked) {
    // Ticking an item makes it the choice. Unticking the current choice returns to All, and
    // unticking the other item changes nothing.
    if (ticked)
        Owned = which;
    else if (Owned == which)
        Owned = TOwnedFilter::All;
}

TWriteResult TFilterDialogModel::Confirm(TIniFile& settings) {
    TWriteResult saved = Save(settings);
    // The reload makes the model show what the file now holds, such as a clamped edition type. The
    // save's result is still the one returned.
    Load(settings);
    return saved;
}

void TFilterDialogModel::ChooseEditionType(int type, const TIniFile& settings) {
    // An out-of-range type is ignored and leaves EditionType as it was.
    if (type < etNone || type > etType1)
        return;
    EditionType = type;
    // "Selected" keeps the current ticks as they are.
    if (type == etSelected)
        return;
    if (type == etNone || type == etAll) {
        for (TEdition& edition : Editions)
            edition.Ticked = type == etAll;
        return;
    }
    // A named set is a comma-separated list of edition display names, read under that type's
    // caption.
    const std::string list = settings.ReadString(
        ini::TypeGamesEdition, EditionTypeCaptions[static_cast<std::size_t>(type)], "");
    std::vector<std::string_view> pieces;
    std::string_view rest = list;
    // Splits on every comma without trimming. "a,,b" gives "a", "" and "b", and an empty list
    // gives a single empty piece.
    while (true) {
        const std::size_t comma = rest.find(',');
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Editions are matched by display name with SameText, while Save keys them by code. Empty
    // pieces match nothing, so an empty list unticks every edition.
    for (TEdition& edition : Editions) {
        edition.Ticked = false;
        for (std::string_view piece : pieces)
            if (!piece.empty() && SameText(edition.Name, piece))
                edition.Ticked = true;
    }
}

void TFilterDialogModel::SetEditionTicked(std::size_t index, bool ticked) {
    // at throws std::out_of_range for a bad index before anything changes.
    Editions.at(index).Ticked = ticked;
    EditionType = etSelected;
}

void TFilterDialogModel::SetColorTicked(std::size_t index, bool ticked) {
    State.Colors.at(index) = ticked;
    if (!ticked)
        return;
    // Ticking "{and} Gold" unticks Gold, Artifacts and Land, and ticking any of those unticks
    // "{and} Gold". Unticking an item never changes another one.
    if (index == ciAndGold) {
        State.Colors[ciGold] = State.Colors[ciArtifacts] = State.Colors[ciLand] = false;
    } else if (index >= ciGold && index <= ciLand) {
        State.Colors[ciAndGold] = false;
    }
}

void TFilterDialogModel::SpellButtonClick() {
    // The caption names what the next click does. "All" ticks every spell item and then shows
    // "None"; any other caption unticks them all and shows "All".
    const bool tick = SpellButtonCaption == "All";
    SpellButtonCaption = tick ? "None" : "All";
    State.Spells.fill(tick);
}

void TFilterDialogModel::ColorButtonClick() {
    if (ColorButtonCaption == "All") {
        ColorButtonCaption = "None";
        State.Colors.fill(true);
        // "{and} Gold" stays unticked because it would exclude the Gold, Artifacts and Land items
        // just ticked.
        State.Colors[ciAndGold] = false;
    } else {
        ColorButtonCaption = "All";
        State.Colors.fill(false);
    }
}

} // namespace zandor
