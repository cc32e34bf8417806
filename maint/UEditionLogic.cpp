#include "maint/UEditionLogic.h"

#include "core/UChangeJournal.h"
#include "core/UCodePage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace zandor {

namespace {

bool contains(std::string_view line, std::string_view word) {
    return line.find(word) != std::string_view::npos;
}

// A TAB ends a field of the card line, so one inside a value becomes a blank.
void noTabs(std::string& text) {
    for (char& c : text)
        if (c == '\t')
            c = ' ';
}

// The value of a field line: the text after the key, trimmed. The key must not be empty.
bool fieldValue(std::string_view line, std::string_view key, std::string& value) {
    if (key.empty())
        return false;
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return false;
    value = Trim(line.substr(at + key.size()));
    noTabs(value);
    return true;
}

bool startsIndented(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// Appends the indented lines after line i to text, each after one blank; stops at the first
// line that is not indented or holds nothing but blanks.
void gatherContinuation(const std::vector<std::string>& lines, std::size_t i, std::string& text) {
    for (std::size_t k = i + 1; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (!startsIndented(line) || TrimView(line).empty())
            break;
        std::string part = Trim(line);
        noTabs(part);
        text += ' ';
        text += part;
    }
}

struct TTrimmedKeys {
    std::string Name, Color, CardType, Cost, Rarity, PT, Text, Flavor, Artist, Seq;
};

TTrimmedKeys trimmed(const TSpoilerKeys& k) {
    return {Trim(k.Name), Trim(k.Color), Trim(k.CardType), Trim(k.Cost),   Trim(k.Rarity),
            Trim(k.PT),   Trim(k.Text),  Trim(k.Flavor),   Trim(k.Artist), Trim(k.Seq)};
}

// The edition field of a card line as a parsed record holds it (first 3 characters), or
// nothing when the line has no second TAB.
std::string_view lineEdition(std::string_view line) {
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos)
        return {};
    return line.substr(first + 1, std::min<std::size_t>(second - first - 1, 3));
}

std::string cannotOpen(const std::string& path, const std::string& reason) {
    return "Cannot open file \"" + path + "\": " + reason + ".";
}

} // namespace

std::string* SpoilerKey(TSpoilerKeys& keys, std::string_view field) {
    std::string* const all[] = {&keys.Name, &keys.Color, &keys.CardType, &keys.Cost,   &keys.Rarity,
                                &keys.PT,   &keys.Text,  &keys.Flavor,   &keys.Artist, &keys.Seq};
    for (std::size_t i = 0; i < SpoilerFieldNames.size(); ++i)
        if (SpoilerFieldNames[i] == field)
            return all[i];
    return nullptr;
}

std::string SpoilerColor(std::string_view line, std::string_view value) {
    // The first word of this list that the line holds decides, so a multicoloured card
    // ("Multi (White/Blue)") is gold before it is white.
    static constexpr std::pair<std::string_view, std::string_view> words[] = {
        {"Multi", "Gld"}, {"White", "W"},      {"Blue", "U"},   {"Black", "B"}, {"Red", "R"},
        {"Green", "G"},   {"Artifact", "Art"}, {"Land", "Lnd"}, {"n/a", "Lnd"}};
    for (const auto& [word, code] : words)
        if (contains(line, word))
            return std::string(code);
    return std::string(value.substr(0, 3));
}

std::string SpoilerRarity(std::string_view line, std::string_view value) {
    if (contains(line, "Rare"))
        return "R";
    if (contains(line, "Uncommon"))
        return "U";
    if (contains(line, "Common"))
        return "C";
    return std::string(value.substr(0, 1));
}

TSpoiler ParseSpoiler(const std::vector<std::string>& lines, const TSpoilerKeys& spoilerKeys,
                      std::string_view editionKey) {
    const TTrimmedKeys keys = trimmed(spoilerKeys);
    TSpoiler spoiler;
    TZandorCard pending;
    std::unordered_set<std::string> names, twice;
    const auto finish = [&] {
        if (pending.Name.empty())
            return;
        if (!names.insert(pending.Name).second) {
            // A second listing of a card would give the base two lines for one card.
            if (twice.insert(pending.Name).second)
                spoiler.Duplicates.push_back(pending.Name);
            ClearCard(pending);
            return;
        }
        pending.Edition = editionKey;
        if (!TrimView(pending.Flavor).empty())
            pending.Text = WithFlavorMarker(pending.Text);
        spoiler.Cards.push_back(pending);
        ClearCard(pending);
    };
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (TrimView(line) == ProgramSectionMarker) {
            spoiler.HasProgramSection = true;
            for (std::size_t k = i + 1; k < lines.size(); ++k) {
                const std::string_view entry = lines[k];
                const std::size_t eq = entry.find('=');
                // A line without "=" (a blank one among them) names no card.
                if (eq == std::string_view::npos || TrimView(entry.substr(0, eq)).empty())
                    continue;
                spoiler.Programs.emplace_back(Trim(entry.substr(0, eq)),
                                              Trim(entry.substr(eq + 1)));
            }
        }
        if (fieldValue(line, keys.Name, value)) {
            finish();
            // A card whose title was empty is dropped whole: none of its fields may pass
            // to the next card.
            ClearCard(pending);
            pending.Name = value;
        } else if (fieldValue(line, keys.Color, value)) {
            pending.Color = SpoilerColor(line, value);
        } else {
            if (fieldValue(line, keys.CardType, value))
                pending.CardType = value;
            if (fieldValue(line, keys.Cost, value))
                pending.Cost = value;
            if (fieldValue(line, keys.Rarity, value)) {
                pending.Rarity = SpoilerRarity(line, value);
            } else if (fieldValue(line, keys.PT, value)) {
                pending.PT = value == "n/a" ? std::string() : value;
            } else if (fieldValue(line, keys.Text, value)) {
                pending.Text = value;
                gatherContinuation(lines, i, pending.Text);
            } else if (fieldValue(line, keys.Flavor, value)) {
                pending.Flavor = value;
                gatherContinuation(lines, i, pending.Flavor);
            } else {
                // The card face writes "Illus." right before the artist, so the stored
                // artist begins with a blank, as in the rest of the base.
                if (fieldValue(line, keys.Artist, value))
                    pending.Artist = value.empty() ? value : " " + value;
                if (fieldValue(line, keys.Seq, value))
                    pending.Seq = value;
            }
        }
    }
    finish();
    return spoiler;
}

std::string WithFlavorMarker(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    const bool marked =
        trimmed == "^" ||
        (trimmed.size() > 1 && trimmed.back() == '^' &&
         (trimmed[trimmed.size() - 2] == ' ' || trimmed[trimmed.size() - 2] == '\t'));
    if (marked)
        return std::string(text);
    return trimmed.empty() ? std::string("^") : std::string(text) + " ^";
}

TProgramChanges SpoilerProgramChanges(const std::vector<std::string>& programLines,
                                      const TSpoiler& spoiler) {
    TProgramChanges changes;
    if (!spoiler.HasProgramSection)
        return changes;
    // The programs are merged one after the other, as the import does, on a copy.
    std::vector<std::string> lines = programLines;
    const auto reported = [&changes](const std::string& name) {
        const auto same = [&name](const std::string& other) { return SameText(name, other); };
        return std::any_of(changes.Added.begin(), changes.Added.end(), same) ||
               std::any_of(changes.Changed.begin(), changes.Changed.end(), same);
    };
    for (const auto& [name, program] : spoiler.Programs) {
        const bool known = ProgramEntry(programLines, name) >= 0;
        if (!MergeProgram(lines, name, program) || reported(name))
            continue;
        (known ? changes.Changed : changes.Added).push_back(name);
    }
    return changes;
}

void SortProgramLines(std::vector<std::string>& programLines) {
    std::stable_sort(programLines.begin(), programLines.end(), ProgramLineLess);
}

bool MergeProgram(std::vector<std::string>& programLines, std::string_view name,
                  std::string_view program) {
    // A name ends at the first "=" of its line: an entry for a name holding one would be
    // read back as the program of another card.
    if (name.find('=') != std::string_view::npos)
        return false;
    const long long entry = ProgramEntry(programLines, name);
    if (entry >= 0) {
        const std::size_t i = static_cast<std::size_t>(entry);
        if (program.empty()) {
            programLines.erase(programLines.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        const std::string_view line = programLines[i];
        std::string replaced =
            std::string(line.substr(0, line.find('=') + 1)) + std::string(program);
        if (replaced == line)
            return false;
        programLines[i] = std::move(replaced);
        return true;
    }
    // A card without a program needs no entry.
    if (program.empty())
        return false;
    // The list is kept sorted, so the entry goes in after every entry that sorts the same,
    // where a stable sort would put it; a list out of order (edited by hand) is sorted first.
    if (!std::is_sorted(programLines.begin(), programLines.end(), ProgramLineLess))
        SortProgramLines(programLines);
    std::string added = std::string(name) + "=" + std::string(program);
    const auto at =
        std::upper_bound(programLines.begin(), programLines.end(), added, ProgramLineLess);
    programLines.insert(at, std::move(added));
    return true;
}

void MergePrograms(std::vector<std::string>& programLines,
                   const std::vector<std::pair<std::string, std::string>>& programs) {
    // Names are one name when SameCardName says so: the table is keyed by the folded name.
    const auto folded = [](std::string_view name) {
        std::string key(name);
        for (char& c : key) {
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
                c = static_cast<char>(u + 0x20);
        }
        return key;
    };
    // Every entry of a name, in order: when the first is removed the next one counts.
    std::unordered_map<std::string, std::vector<std::size_t>> known;
    for (std::size_t i = 0; i < programLines.size(); ++i) {
        const std::size_t eq = programLines[i].find('=');
        if (eq != std::string::npos)
            known[folded(std::string_view(programLines[i]).substr(0, eq))].push_back(i);
    }
    std::vector<bool> removed(programLines.size(), false);
    std::vector<std::string> added;
    std::vector<bool> addedRemoved;
    std::unordered_map<std::string, std::size_t> addedAt;
    for (const auto& [name, program] : programs) {
        if (name.find('=') != std::string::npos)
            continue;
        const std::string key = folded(name);
        if (const auto entry = known.find(key); entry != known.end()) {
            auto& at = entry->second;
            while (!at.empty() && removed[at.front()])
                at.erase(at.begin());
            if (!at.empty()) {
                std::string& line = programLines[at.front()];
                if (program.empty())
                    removed[at.front()] = true;
                else
                    line = line.substr(0, line.find('=') + 1) + program;
                continue;
            }
        }
        if (const auto entry = addedAt.find(key);
            entry != addedAt.end() && !addedRemoved[entry->second]) {
            std::string& line = added[entry->second];
            if (program.empty())
                addedRemoved[entry->second] = true;
            else
                line = line.substr(0, line.find('=') + 1) + program;
            continue;
        }
        if (program.empty())
            continue;
        addedAt[key] = added.size();
        added.push_back(name + "=" + program);
        addedRemoved.push_back(false);
    }
    // A list out of order (edited by hand) is sorted once a new entry goes in, as one
    // merge at a time sorts it; the sort is stable, so each name's first entry stays first.
    std::vector<std::string> fresh;
    for (std::size_t i = 0; i < added.size(); ++i)
        if (!addedRemoved[i])
            fresh.push_back(std::move(added[i]));
    std::stable_sort(fresh.begin(), fresh.end(), ProgramLineLess);
    std::vector<std::string> merged;
    merged.reserve(programLines.size() + fresh.size());
    std::vector<std::string> kept;
    kept.reserve(programLines.size());
    for (std::size_t i = 0; i < programLines.size(); ++i)
        if (!removed[i])
            kept.push_back(std::move(programLines[i]));
    if (!added.empty())
        SortProgramLines(kept);
    // An entry goes after every entry already there that sorts the same.
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
               std::back_inserter(merged), ProgramLineLess);
    programLines = std::move(merged);
}

std::vector<std::string> EditionListLines(const TIniFile& settings) {
    std::vector<std::string> lines;
    for (const std::string& entry : settings.ReadSectionValues(ini::Edition)) {
        const std::size_t eq = entry.find('=');
        lines.push_back(entry.substr(0, eq) + " - " +
                        (eq == std::string::npos ? std::string() : entry.substr(eq + 1)));
    }
    return lines;
}

std::string EditionKeyOfListLine(std::string_view line) {
    return Trim(line.substr(0, line.find(" -")));
}

TSettingsDraft::TSettingsDraft(const TIniFile& settings) {
    // A draft without a file name: its writes change only its lines.
    m_draft.LoadFromText("", JoinLines(settings.Lines()));
}

void TSettingsDraft::CommitTo(TIniFile& settings) const {
    settings.LoadFromText(settings.FileName(), JoinLines(m_draft.Lines()));
}

TWriteResult WriteFileChanges(const std::vector<TFileChange>& changes) {
    if (changes.empty())
        return {};
    for (const TFileChange& file : changes) {
        const std::string name = ExtractFileName(file.Path);
        const std::size_t lines = file.NewText ? CountLines(*file.NewText) : file.NewLines->size();
        std::size_t bytes = 0;
        if (file.NewText)
            bytes = file.NewText->size();
        else
            for (const std::string& line : *file.NewLines)
                bytes += line.size() + 2;
        if (std::string beyond = BeyondLimits(file.Path, lines, bytes, DataFileLimits(name));
            !beyond.empty())
            return {false, std::move(beyond)};
    }
    std::vector<std::string> paths;
    for (const TFileChange& file : changes)
        paths.push_back(file.Path);
    // A kill between two of the files leaves the journal, and the next start puts the
    // written ones back: the files never disagree with one another.
    TChangeJournal journal(ExtractFileDir(changes.front().Path), paths);
    if (!journal.Ok())
        return {false, journal.Error()};
    for (const TFileChange& file : changes) {
        TWriteResult written = file.NewText
                                   ? CurrentFileWriter().WriteFile(file.Path, *file.NewText)
                                   : WriteTextLines(file.Path, *file.NewLines);
        if (written.Ok)
            continue;
        if (const std::string failed = journal.Rollback(); !failed.empty())
            written.Error += "\n" + failed;
        return written;
    }
    journal.Commit();
    return {};
}

namespace {

TFileChange change(const std::string& path, const std::vector<std::string>& newLines,
                   const std::vector<std::string>& oldLines) {
    return {path, &newLines, nullptr, [&oldLines] { return oldLines; }, FileExists(path)};
}

// The card list is read as views into its file; its old lines are copied out only when
// they must be written back.
TFileChange change(const std::string& path, const std::vector<std::string>& newLines,
                   const TCardLines& oldLines) {
    return {path, &newLines, nullptr, [&oldLines] { return oldLines.Lines(); }, FileExists(path)};
}

// The card list with the new lines in their places. A sorted list only needs the new
// lines merged in; the result is the same as sorting the whole list.
std::vector<std::string> withCards(const std::vector<std::string>& old,
                                   const std::vector<TZandorCard>& cards) {
    std::vector<std::string> added;
    added.reserve(cards.size());
    for (const TZandorCard& card : cards)
        added.push_back(FormatCardLine(card));
    std::vector<std::string> lines;
    lines.reserve(old.size() + added.size());
    const auto less = [](const std::string& a, const std::string& b) { return CardLineLess(a, b); };
    if (std::is_sorted(old.begin(), old.end(), less)) {
        SortCardLines(added);
        std::merge(old.begin(), old.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()), std::back_inserter(lines), less);
    } else {
        lines = old;
        std::move(added.begin(), added.end(), std::back_inserter(lines));
        SortCardLines(lines);
    }
    return lines;
}

} // namespace

TMaintResult RefusedChange(const TDataChange& change) {
    TMaintResult result{false, change.Error()};
    result.ChangedOnDisk = change.ChangedOnDisk();
    return result;
}

std::string EditionTextProblem(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    if (!trimmed.empty() && trimmed.front() == ';')
        return "\";\" в начале";
    for (const std::string_view part : {"[", "]", "=", "/", "\\", ".."})
        if (text.find(part) != std::string_view::npos)
            return "\"" + std::string(part) + "\"";
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return "перевод строки";
    return {};
}

TMaintResult CheckAddEdition(const TCardDatabase& db, const TAddEditionRequest& request) {
    const std::string name = Trim(request.Name);
    const std::string key = Trim(request.Key);
    if (name.empty() || key.empty() || (request.SpoilerPath.empty() && !request.OnlyCatalogue))
        return {false, std::string(maint::NotAllFields)};
    if (!db.Settings.ReadString(ini::Edition, key, "").empty())
        return {false, std::string(maint::EditionExists)};
    if (key.size() > 3)
        return {false, std::string(maint::KeyTooLong)};
    if (key.find('=') != std::string::npos)
        return {false, std::string(maint::BadKeyCharacter)};
    // The key becomes a catalogue key and a picture folder, the name a catalogue value:
    // neither may break the settings file or reach outside the picture folder.
    for (const std::string* text : {&key, &name})
        if (const std::string problem = EditionTextProblem(*text); !problem.empty())
            return {false,
                    std::string(maint::BadEditionText) + problem + ": " + Cp1252ToUtf8(*text)};
    // A second import of the same cards (a retry after a kill, say) would double them.
    if (!request.OnlyCatalogue)
        for (const std::string_view line : db.CardLines)
            if (lineEdition(line) == std::string_view(key).substr(0, 3))
                return {false, std::string(maint::CardsAlreadyInBase) + Cp1252ToUtf8(key)};
    return {};
}

namespace {

// Reads and checks what an import would add; nothing is written.
TMaintResult readImport(const TCardDatabase& db, const TAddEditionRequest& request,
                        TSpoiler& spoiler) {
    TMaintResult checked = CheckAddEdition(db, request);
    if (!checked.Ok || request.OnlyCatalogue)
        return checked;
    std::string reason;
    const auto lines = ReadTextLines(request.SpoilerPath, &reason);
    if (!lines)
        return {false, cannotOpen(request.SpoilerPath, reason)};
    // Read as 8-bit text, a UTF-16 file holds no field: an empty edition would come of it.
    if (LooksLikeUtf16(*lines))
        return {false, Utf16Message("\"" + request.SpoilerPath + "\"")};
    spoiler = ParseSpoiler(*lines, request.Keys, Trim(request.Key));
    TMaintResult result;
    result.Count = static_cast<int>(spoiler.Cards.size());
    result.Duplicates = spoiler.Duplicates;
    result.Programs = SpoilerProgramChanges(db.ProgramLines, spoiler);
    if (request.KeepBasePrograms)
        std::swap(result.KeptPrograms, result.Programs.Changed);
    return result;
}

} // namespace

TMaintResult PreviewAddEdition(const TCardDatabase& db, const TAddEditionRequest& request) {
    TSpoiler spoiler;
    return readImport(db, request, spoiler);
}

TMaintResult AddEdition(TCardDatabase& db, const TAddEditionRequest& request) {
    // Everything is read and worked out before the first file is written.
    TSpoiler spoiler;
    TMaintResult result = readImport(db, request, spoiler);
    if (!result.Ok)
        return result;
    const std::string name = Trim(request.Name);
    const std::string key = Trim(request.Key);

    // Under the lock the checks are made again on the files as they are now.
    std::vector<std::string_view> files{CardListFile, SettingsFile};
    if (spoiler.HasProgramSection)
        files.push_back(ProgramFile);
    const TDataChange dataChange(db, files);
    if (!dataChange.Ok())
        return RefusedChange(dataChange);
    if (const TMaintResult checked = CheckAddEdition(db, request); !checked.Ok)
        return checked;

    TSettingsDraft settings(db.Settings);
    std::vector<std::string> catalogue = db.Settings.ReadSectionValues(ini::Edition);
    catalogue.insert(catalogue.begin(), key + "=" + name);
    settings.Ini().WriteSectionValues(ini::Edition, catalogue);
    // Ticked: an edition just imported is one the user wants to see.
    settings.Ini().WriteBool(ini::EditionFilters, key, true);

    std::vector<TFileChange> changes;
    std::vector<std::string> cardLines;
    std::vector<std::string> programLines;
    if (!request.OnlyCatalogue) {
        cardLines = withCards(db.CardLines, spoiler.Cards);
        changes.push_back(change(db.DataDir + std::string(CardListFile), cardLines, db.CardLines));
    }
    changes.push_back(change(db.Settings.FileName(), settings.Lines(), db.Settings.Lines()));
    if (spoiler.HasProgramSection) {
        programLines = db.ProgramLines;
        if (request.KeepBasePrograms) {
            // Only the programs of cards the base does not hold yet are added.
            std::vector<std::pair<std::string, std::string>> added;
            for (const auto& entry : spoiler.Programs)
                if (ProgramEntry(db.ProgramLines, entry.first) < 0)
                    added.push_back(entry);
            MergePrograms(programLines, added);
        } else {
            MergePrograms(programLines, spoiler.Programs);
        }
        changes.push_back(
            change(db.DataDir + std::string(ProgramFile), programLines, db.ProgramLines));
    }
    const TWriteResult written = WriteFileChanges(changes);
    if (!written.Ok)
        return {false, written.Error};

    settings.CommitTo(db.Settings);
    if (!request.OnlyCatalogue) {
        db.CardLines = std::move(cardLines);
        BuildNameIndex(db.NameIndex, db.CardLines);
    }
    if (spoiler.HasProgramSection)
        db.ProgramLines = std::move(programLines);
    return result;
}

std::vector<std::string> ImportReportLines(const TMaintResult& result) {
    const auto names = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& name : list)
            text += (text.empty() ? "" : ", ") + Cp1252ToUtf8(name);
        return text;
    };
    std::vector<std::string> lines{std::string(maint::AddedPrefix) + std::to_string(result.Count) +
                                   std::string(maint::CardsSuffix)};
    lines.push_back("Программ добавлено: " + std::to_string(result.Programs.Added.size()) +
                    ", изменено: " + std::to_string(result.Programs.Changed.size()));
    if (!result.Programs.Changed.empty())
        lines.push_back("Изменены программы карт из базы: " + names(result.Programs.Changed));
    if (!result.KeptPrograms.empty())
        lines.push_back("Оставлены прежние программы карт: " + names(result.KeptPrograms));
    if (!result.Duplicates.empty())
        lines.push_back("Повторены в спойлере, добавлены один раз: " + names(result.Duplicates));
    return lines;
}

std::string CatalogueKey(const TIniFile& settings, std::string_view key) {
    for (const std::string& entry : settings.ReadSection(ini::Edition))
        if (SameText(entry, key))
            return entry;
    return std::string(key);
}

TMaintResult DeleteEdition(TCardDatabase& db, std::string_view typedKey) {
    const TDataChange dataChange(db, {CardListFile, SettingsFile});
    if (!dataChange.Ok())
        return RefusedChange(dataChange);
    const std::string key = CatalogueKey(db.Settings, TrimView(typedKey));
    if (key.empty())
        return {false, std::string(maint::NotAllFields)};
    std::vector<std::string> kept;
    kept.reserve(db.CardLines.size());
    int removed = 0;
    for (const std::string_view line : db.CardLines) {
        if (lineEdition(line) == key)
            ++removed;
        else
            kept.emplace_back(line);
    }
    const bool listed = db.Settings.ValueExists(ini::Edition, key) ||
                        db.Settings.ValueExists(ini::EditionFilters, key);
    if (!listed && removed == 0)
        return {false, std::string(maint::EditionNotFound) + Cp1252ToUtf8(key)};

    TSettingsDraft settings(db.Settings);
    settings.Ini().DeleteKey(ini::Edition, key);
    settings.Ini().DeleteKey(ini::EditionFilters, key);

    // The cards go first: should the settings then fail, the card list is put back; an
    // edition left in the catalogue without cards can still be deleted again.
    std::vector<TFileChange> changes;
    if (removed > 0)
        changes.push_back(change(db.DataDir + std::string(CardListFile), kept, db.CardLines));
    changes.push_back(change(db.Settings.FileName(), settings.Lines(), db.Settings.Lines()));
    const TWriteResult written = WriteFileChanges(changes);
    if (!written.Ok)
        return {false, written.Error};

    settings.CommitTo(db.Settings);
    if (removed > 0) {
        db.CardLines = std::move(kept);
        BuildNameIndex(db.NameIndex, db.CardLines);
    }
    return {true, {}, removed};
}

} // namespace zandor
