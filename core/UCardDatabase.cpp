/*
 * Loads the files of the data folder (card list, rules, programs and settings) into a
 * TCardDatabase and records, for each file, its stamp and any read problem, so that later writes
 * can refuse files that failed to load or that another program changed. Card lines are found
 * through a name index that maps each two-character upper-cased key to its first line, followed by
 * a walk or a table search from there. Name comparison and sorting fold case byte by byte over the
 * Western code page. LoadCardDatabase must run first; TDataChange and SaveDataFile then take the
 * data lock, check the stamps and re-stamp what they write.
 */
#include "core/UCardDatabase.h"

#include "core/UChangeJournal.h"
#include "core/URandom.h"
#include "core/UTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zandor {

namespace {

// Only ASCII letters change; bytes of 0x80 and above are left as they are, so a name key of
// accented letters stays case-sensitive even though foldCase treats those letters alike.
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Maps ASCII capitals and the bytes 0xC0 to 0xDE (except 0xD7) up by 0x20; for example 0xC9
// becomes 0xE9. Every other byte is returned unchanged.
unsigned char foldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 'a');
    // The accented capitals of the Western code page fold onto their small letters.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

// Notes how a data file was found: its stamp taken before it is read (a change made while
// it is read then shows at the next check), and why it could not be read when it is there.
void noteState(TCardDatabase& db, std::string_view fileName, const TFileStamp& stamp,
               const std::string& problem) {
    // The entry is created the first time a file is noted and is overwritten on every later read.
    TDataFileState& state = db.FileStates[std::string(fileName)];
    state.Stamp = stamp;
    // A problem is kept only for a file that exists. A missing file keeps an empty Problem but is
    // still listed in MissingFiles, which lets UnwritableReason tell "absent then" apart from
    // "there but unreadable".
    state.Problem = stamp.Exists ? problem : std::string();
    // MissingFiles never holds a name twice: a good read removes the name and a failed read adds
    // it only once.
    const auto missing = std::find(db.MissingFiles.begin(), db.MissingFiles.end(), fileName);
    if (problem.empty() && missing != db.MissingFiles.end())
        db.MissingFiles.erase(missing);
    else if (!problem.empty() && missing == db.MissingFiles.end())
        db.MissingFiles.push_back(std::string(fileName));
}

// Reads one data file; returns why it could not be read, or nothing.
std::optional<std::string> readList(TCardDatabase& db, std::string_view fileName,
                                    std::vector<std::string>& list) {
    const std::string path = db.DataDir + std::string(fileName);
    // The stamp is taken before the read, so a change made during the read differs from the stored
    // stamp at the next check.
    const TFileStamp stamp = StampOf(path);
    std::string reason;
    if (auto lines = ReadTextLines(path, &reason)) {
        list = std::move(*lines);
        noteState(db, fileName, stamp, {});
        return std::nullopt;
    }
    // On failure the list is emptied rather than left holding its old lines. Callers that ignore
    // the returned reason still find it in FileStates and MissingFiles.
    list.clear();
    noteState(db, fileName, stamp, reason);
    return reason;
}

// A card line holds its name and at least one TAB; a file of none is no card list.
bool holdsCardLines(const TCardLines& lines) {
    // True at the first line whose TAB is not at position 0, e.g. "Elf\tBEN". Lines without a TAB,
    // or beginning with one, do not count.
    for (const std::string_view line : lines) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0)
            return true;
    }
    // An empty file counts as a card list, just one with no cards.
    return lines.empty();
}

// Reads the card list into db with its name index; returns what keeps it from being a card
// list, or nothing.
std::string loadCardList(TCardDatabase& db) {
    const std::string path = db.DataDir + std::string(CardListFile);
    const TFileStamp stamp = StampOf(path);
    std::string problem;
    // The raw reason goes into the file state; the message returned for the user is built from the
    // path and that reason.
    if (!db.CardLines.LoadFile(path, &problem)) {
        db.CardLines.clear();
        noteState(db, CardListFile, stamp, problem);
        problem = CannotReadMessage(path, problem);
    } else if (!holdsCardLines(db.CardLines)) {
        db.CardLines.clear();
        noteState(db, CardListFile, stamp, "it holds no card line");
        problem = "\"" + path + "\" holds no card line; it is not a card list";
    } else {
        noteState(db, CardListFile, stamp, {});
    }
    // The index is rebuilt in every case, so a cleared list leaves an empty index instead of stale
    // line numbers.
    BuildNameIndex(db.NameIndex, db.CardLines);
    return problem;
}

// Checks the data folder before its files are read: what is wrong with it is said once, by
// name and with the system's reason.
bool checkDataFolder(TCardDatabase& db) {
    // One trailing separator is dropped so that stat and access see the folder itself; e.g.
    // "/data/" becomes "/data", while a lone "/" is kept whole.
    const std::string folder = db.DataDir.size() > 1 && db.DataDir.back() == PathSeparator()
                                   ? db.DataDir.substr(0, db.DataDir.size() - 1)
                                   : db.DataDir;
    struct stat info {};
    // strerror is read right after each failing call, before anything else can change errno.
    if (::stat(folder.c_str(), &info) != 0) {
        db.BaseProblems.push_back("cannot read the data folder \"" + folder +
                                  "\": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        db.BaseProblems.push_back("cannot read the data folder \"" + folder +
                                  "\": it is not a folder");
        return false;
    }
    // Read and search rights are both needed to list the folder and open the files inside it.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) {
        db.BaseProblems.push_back("cannot read the data folder \"" + folder +
                                  "\": " + std::strerror(errno));
        return false;
    }
    return true;
}

// The line holds the name and its TAB; does its edition field match?
bool editionMatches(std::string_view line, std::size_t nameSize, std::string_view edition) {
    // An empty edition matches any line.
    if (edition.empty())
        return true;
    // Precondition: the line holds the name and a TAB at nameSize.
    std::string_view rest = line.substr(nameSize + 1);
    const std::size_t tab = rest.find('\t');
    // Only the first three characters of the edition field are compared, and the field must end in
    // a TAB. For example, with "Elf\tBENX\t..." and edition "BEN", tab is 4, min(4,3) is 3 and
    // "BEN" matches; an edition of "BE" or one longer than three never matches.
    return tab != std::string_view::npos &&
           rest.substr(0, std::min<std::size_t>(tab, 3)) == edition;
}

} // namespace

void TNameIndex::Clear() {
    m_lines.clear();
    m_first.clear();
}

void TNameIndex::Append(std::string_view key, std::size_t line) {
    // Every call adds one "key=line" text entry, even for a key already present.
    m_lines.push_back(std::string(key) + "=" + std::to_string(line));
    // try_emplace keeps the first line given for a key, so a key seen again later does not move
    // its start.
    m_first.try_emplace(NameKey(key), line);
}

long long TNameIndex::Find(std::string_view key) const {
    const auto found = m_first.find(NameKey(key));
    // -1 means that no line begins with this key.
    return found == m_first.end() ? -1 : static_cast<long long>(found->second);
}

std::string NameKey(std::string_view text) {
    std::string key;
    // The key is at most the first two characters, stopping at a TAB, with ASCII upper-cased. For
    // example, "elf\t..." gives "EL", "A\t..." gives "A", and a line starting with a TAB gives "".
    for (std::size_t i = 0; i < text.size() && i < 2 && text[i] != '\t'; ++i)
        key += upperAscii(text[i]);
    return key;
}

namespace {

template <class TLines> void buildNameIndex(TNameIndex& index, const TLines& cardLines) {
    index.Clear();
    if (cardLines.empty())
        return;
    std::string previous = NameKey(cardLines[0]);
    index.Append(previous, 0);
    for (std::size_t n = 1; n < cardLines.size(); ++n) {
        std::string key = NameKey(cardLines[n]);
        if (key != previous) {
            index.Append(key, n);
            previous = std::move(key);
        }
    }
}

template <class TLines>
long long findByWalk(const TNameIndex& index, const TLines& cardLines, std::string_view name,
                     std::string_view edition) {
    if (name.empty() || name.find('\t') != std::string_view::npos)
        return -1; // no stored name is empty or holds a TAB
    // The key lookup ignores ASCII case, but the match below compares bytes exactly, so a name
    // that differs in case from the stored one is not found.
    const long long start = index.Find(NameKey(name));
    if (start < 0)
        return -1;
    const char first = name[0];
    for (std::size_t n = static_cast<std::size_t>(start); n < cardLines.size(); ++n) {
        const std::string_view line = cardLines[n];
        // A line matches when it begins with the name and its TAB; only then is the
        // edition field looked at, so most lines cost one comparison.
        if (line.size() > name.size() && line[name.size()] == '\t' &&
            std::memcmp(line.data(), name.data(), name.size()) == 0) {
            if (editionMatches(line, name.size(), edition))
                return static_cast<long long>(n);
        }
        // The scan ends with the block of names that share the first character. A line
        // without a TAB has an empty name and ends it too.
        const std::size_t tab = line.find('\t');
        // The walk may pass beyond the key's block into later keys, such as from "EL" into "EM",
        // and stops only when the first character changes. That comparison is case-sensitive as
        // well.
        if (tab == 0 || tab == std::string_view::npos || line[0] != first)
            break;
    }
    return -1;
}

} // namespace

void BuildNameIndex(TNameIndex& index, const TCardLines& cardLines) {
    buildNameIndex(index, cardLines);
}

void BuildNameIndex(TNameIndex& index, const std::vector<std::string>& cardLines) {
    buildNameIndex(index, cardLines);
}

long long FindCardLineByWalk(const TNameIndex& index, const TCardLines& cardLines,
                             std::string_view name, std::string_view edition) {
    return findByWalk(index, cardLines, name, edition);
}

long long FindCardLineByWalk(const TNameIndex& index, const std::vector<std::string>& cardLines,
                             std::string_view name, std::string_view edition) {
    return findByWalk(index, cardLines, name, edition);
}

long long FindCardLine(const TNameIndex& index, const TCardLines& cardLines, std::string_view name,
                       std::string_view edition) {
    if (name.empty())
        return -1;
    // The card lines decide which search suits them; both searches start from the same index
    // entry.
    if (!cardLines.PreferTable())
        return findByWalk(index, cardLines, name, edition);
    return FindCardLineByTable(index, cardLines, name, edition);
}

long long FindCardLineByTable(const TNameIndex& index, const TCardLines& cardLines,
                              std::string_view name, std::string_view edition) {
    if (name.empty())
        return -1;
    const long long start = index.Find(NameKey(name));
    if (start < 0)
        return -1;
    // FirstReachable is handed the key's first line and the edition test as its predicate.
    return cardLines.FirstReachable(
        static_cast<std::size_t>(start), name,
        [&](std::string_view line) { return editionMatches(line, name.size(), edition); });
}

TZandorCard FindCard(const TNameIndex& index, const TCardLines& cardLines, std::string_view name,
                     std::string_view edition) {
    const long long line = FindCardLine(index, cardLines, name, edition);
    if (line < 0) {
        // A missing card is returned as a card named NotFoundName rather than as an empty card;
        // IsNotFound tests for exactly that name.
        TZandorCard missing;
        missing.Name = NotFoundName;
        return missing;
    }
    return ParseCardLine(cardLines[static_cast<std::size_t>(line)]);
}

TZandorCard FindCard(const TCardDatabase& db, std::string_view name, std::string_view edition) {
    return FindCard(db.NameIndex, db.CardLines, name, edition);
}

bool IsNotFound(const TZandorCard& card) {
    return card.Name == NotFoundName;
}

long long ProgramEntry(const std::vector<std::string>& programLines, std::string_view name) {
    // A linear scan that returns the first line whose text before its first '=' equals the name
    // with case folded. Lines without '=' are skipped.
    for (std::size_t i = 0; i < programLines.size(); ++i) {
        const std::string_view line = programLines[i];
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && SameCardName(line.substr(0, eq), name))
            return static_cast<long long>(i);
    }
    return -1;
}

std::string CardProgram(const std::vector<std::string>& programLines, std::string_view name) {
    const long long entry = ProgramEntry(programLines, name);
    // An empty result also comes from an entry with nothing after its '=', so the two cases look
    // the same to the caller.
    if (entry < 0)
        return {};
    const std::string& line = programLines[static_cast<std::size_t>(entry)];
    return line.substr(line.find('=') + 1);
}

bool SameCardName(std::string_view a, std::string_view b) {
    // Names of different lengths differ at once, before any byte is folded.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) !=
            foldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ProgramLineLess(std::string_view a, std::string_view b) {
    // The name keeps its "=": a name that begins another sorts where the whole lines would,
    // so a file sorted before keeps its order.
    const auto key = [](std::string_view line) {
        const std::size_t eq = line.find('=');
        return eq == std::string_view::npos ? line : line.substr(0, eq + 1);
    };
    // For example, "Elf=x" and "Elfin=y" compare as "Elf=" and "Elfin="; at the fourth byte '=' is
    // below 'i', so Elf comes first, exactly as the whole lines would sort.
    return CardLineLess(key(a), key(b));
}

std::string PlainCardText(std::string_view text) {
    std::string out;
    // Text that is empty or holds only blanks gives an empty result.
    if (TrimView(text).empty())
        return out;
    // About one extra character in 25 is reserved for the inserted line breaks.
    out.reserve(text.size() + text.size() / 25);
    // col counts the characters written on the current output line, starting at 1.
    int col = 1;
    bool wrap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool blankFollows = i + 1 < text.size() && text[i + 1] == ' ';
        // A bar becomes a "\n\r" break unless the output line is still empty, and the character
        // after the bar is dropped with it.
        if (c == '|') {
            if (col > 1)
                out += "\n\r";
            col = 1;
            ++i; // the character after the bar goes too
        } else if (c == '\\' || c == '^' || c == '%' || (c == '/' && blankFollows)) {
            ++i;
        } else if (c == '<' || c == '>') {
        } else {
            // Once 50 characters stand on a line, the next blank is written as a break instead; a
            // word that runs past 50 is never cut.
            if (col > 50)
                wrap = true;
            if (wrap && c == ' ') {
                out += "\n\r";
                wrap = false;
                col = 1;
            } else {
                out += c;
                ++col;
            }
        }
    }
    return out;
}

bool CardLineLess(std::string_view a, std::string_view b) {
    // The comparison is byte by byte after folding, on unsigned values, so bytes of 0x80 and above
    // sort after all ASCII; when one string is a prefix of the other, the shorter comes first.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldCase(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void SortCardLines(std::vector<std::string>& lines) {
    // The sort is stable, so lines that compare equal under folding keep their order in the file.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return CardLineLess(a, b); });
}

void LoadCardDatabase(TCardDatabase& db, const std::string& programDir,
                      const std::string& dataDir) {
    db.ProgramDir = programDir;
    db.UserDir = programDir;
    // The trailing separator lets every file name be appended to DataDir directly.
    db.DataDir = IncludeTrailingSeparator(dataDir);
    // A change a kill interrupted is rolled back before anything is read.
    if (HasInterruptedChange(db.DataDir)) {
        const TDataLock lock(db.DataDir);
        // Recovery runs only when the lock could be taken; if another program holds the lock,
        // loading goes on without it.
        if (lock.Held())
            RecoverInterruptedChange(db.DataDir);
    }
    std::string settingsProblem;
    const bool settingsRead =
        db.Settings.Open(db.DataDir + std::string(SettingsFile), &settingsProblem);
    // The picture folder is read from the settings even when opening them failed, in which case it
    // falls back to the empty default.
    db.PicDir = db.Settings.ReadString(ini::Location, ini::Pic, "");
    db.CardLines.clear();
    db.RuleLines.clear();
    db.ProgramLines.clear();
    db.MissingFiles.clear();
    db.BaseProblems.clear();
    const bool folderReadable = checkDataFolder(db);
    // A missing folder is said once, not again for each file in it.
    if (folderReadable && !settingsRead)
        db.BaseProblems.push_back(CannotReadMessage(db.Settings.FileName(), settingsProblem));
    // States are cleared before any file is read, so every state that remains comes from this
    // load.
    db.FileStates.clear();
    // The settings get a state only when the file exists but could not be read, and they never get
    // a stamp; ChangedDataFiles skips them in any case.
    if (!settingsRead && FileExists(db.Settings.FileName()))
        db.FileStates[std::string(SettingsFile)].Problem = settingsProblem;
    // The card list's problem is reported only when the folder was readable, so a missing folder
    // is not reported twice.
    if (const std::string problem = loadCardList(db); !problem.empty() && folderReadable)
        db.BaseProblems.push_back(problem);
    // Failures of the rule and program files do not go into BaseProblems; they remain in
    // FileStates and MissingFiles, where UnwritableReason finds them.
    readList(db, RuleFile, db.RuleLines);
    readList(db, ProgramFile, db.ProgramLines);
    db.ProgramOptions = LoadOptions(db.Settings);
    db.DeckDir = db.UserDir;
    db.TableDragFrame = db.Settings.ReadBool(ini::Ramka, ini::Key, false);
    db.PlayOrigin = "Main";
    // The random source is seeded last, once the data is loaded.
    RandomizeFromClock();
}

std::string BaseProblemText(const TCardDatabase& db) {
    std::string text;
    for (const std::string& problem : db.BaseProblems) {
        // Problems are joined by newlines; with none, the text is empty.
        if (!text.empty())
            text += "\n";
        text += problem;
    }
    return text;
}

void FreeCardDatabase(TCardDatabase& db) {
    // Only the data, settings, index and the two folders are cleared; the file states, missing
    // files, base problems and the other folders stay as they were.
    db.CardLines.clear();
    db.ProgramLines.clear();
    db.Settings = TIniFile();
    db.RuleLines.clear();
    db.NameIndex.Clear();
    db.DataDir.clear();
    db.PicDir.clear();
}

std::string UnwritableReason(const TCardDatabase& db, std::string_view fileName) {
    const std::string path = db.DataDir + std::string(fileName);
    const auto state = db.FileStates.find(fileName);
    // An empty reason means that the file may be written, including a file that was missing at
    // load and still is.
    std::string problem = state == db.FileStates.end() ? std::string() : state->second.Problem;
    // A file listed as missing that is there now was there and could not be read.
    if (problem.empty() &&
        std::find(db.MissingFiles.begin(), db.MissingFiles.end(), fileName) !=
            db.MissingFiles.end() &&
        FileExists(path))
        problem = "it could not be read";
    if (problem.empty())
        return {};
    return "\"" + path + "\" could not be read when the base was loaded (" + problem +
           "), so it is not written either; nothing was changed";
}

std::vector<std::string> ChangedDataFiles(const TCardDatabase& db,
                                          const std::vector<std::string_view>& fileNames) {
    std::vector<std::string> changed;
    for (const std::string_view name : fileNames) {
        const auto state = db.FileStates.find(name);
        // Files never read, which have no state, and the settings are never reported as changed.
        if (state == db.FileStates.end() || name == SettingsFile)
            continue;
        if (StampOf(db.DataDir + std::string(name)) != state->second.Stamp)
            changed.emplace_back(name);
    }
    return changed;
}

// Names other than the four data files are ignored.
void ReloadDataFile(TCardDatabase& db, std::string_view fileName) {
    if (fileName == CardListFile)
        loadCardList(db);
    else if (fileName == RuleFile)
        readList(db, RuleFile, db.RuleLines);
    else if (fileName == ProgramFile)
        readList(db, ProgramFile, db.ProgramLines);
    else if (fileName == SettingsFile)
        db.Settings.Refresh();
}

void ReloadChangedDataFiles(TCardDatabase& db) {
    std::vector<std::string_view> names;
    // The names are collected first; they are views of the map's keys, and reloading only updates
    // entries that already exist.
    for (const auto& [name, state] : db.FileStates)
        names.push_back(name);
    for (const std::string& name : ChangedDataFiles(db, names))
        ReloadDataFile(db, name);
    // The settings are refreshed in every case, since ChangedDataFiles never lists them.
    db.Settings.Refresh();
}

void NoteDataFileSaved(const TCardDatabase& db, std::string_view fileName) {
    const auto state = db.FileStates.find(fileName);
    // Only a file with a state is re-stamped; a file never read keeps no stamp and so is never
    // seen as changed.
    if (state != db.FileStates.end())
        state->second.Stamp = StampOf(db.DataDir + std::string(fileName));
}

TDataChange::TDataChange(TCardDatabase& db, std::vector<std::string_view> fileNames, int waitMs)
    : m_db(db), m_lock(db.DataDir, waitMs) {
    for (const std::string_view name : fileNames)
        m_files.emplace_back(name);
    // Without the lock no further check is made and the change reports the lock's error.
    if (!m_lock.Held()) {
        m_error = m_lock.Error();
        return;
    }
    // A change of another program that a kill interrupted goes back first; the files it
    // touched then show as changed below.
    if (HasInterruptedChange(db.DataDir))
        RecoverInterruptedChange(db.DataDir);
    for (const std::string_view name : fileNames)
        if (std::string reason = UnwritableReason(db, name); !reason.empty()) {
            m_error = std::move(reason);
            return;
        }
    // The settings are a private-profile file: a change goes into the file as it is now.
    db.Settings.Refresh();
    // Stamps are compared only after the recovery above, so files rolled back by it count as
    // changed as well.
    const std::vector<std::string> changed = ChangedDataFiles(db, fileNames);
    if (changed.empty())
        return;
    if (db.OnDiskChange == TOnDiskChange::Refuse) {
        m_changedOnDisk = true;
        // Only the first changed file is named in the message.
        m_error = "\"" + db.DataDir + changed.front() +
                  "\" was changed by another program since it was read; nothing was saved";
        return;
    }
    for (const std::string& name : changed)
        ReloadDataFile(db, name);
    // The check runs again because a reload can itself fail and leave a problem in that file's
    // state.
    for (const std::string_view name : fileNames)
        if (std::string reason = UnwritableReason(db, name); !reason.empty()) {
            m_error = std::move(reason);
            return;
        }
}

TDataChange::~TDataChange() {
    // After a failed change nothing is re-stamped, so a later check still sees any outside change.
    if (!Ok())
        return;
    // The caller's own writes made while this object lived are stamped here, so the next
    // ChangedDataFiles does not take them for another program's change.
    for (const std::string& name : m_files)
        NoteDataFileSaved(m_db, name);
}

TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          const std::vector<std::string>& lines) {
    return SaveDataFile(db, fileName, JoinLines(lines));
}

TTextLimits DataFileLimits(std::string_view fileName) {
    // The card list has limits of its own; every other data file shares one set.
    return fileName == CardListFile ? CardListLimits : DataTextLimits;
}

TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          std::string_view text) {
    const std::string path = db.DataDir + std::string(fileName);
    // The limits are checked before the lock is taken, so text that is too long fails without
    // waiting on the lock.
    if (std::string beyond =
            BeyondLimits(path, CountLines(text), text.size(), DataFileLimits(fileName));
        !beyond.empty())
        return {false, std::move(beyond)};
    const TDataLock lock(db.DataDir);
    if (!lock.Held())
        return {false, lock.Error()};
    if (std::string reason = UnwritableReason(db, fileName); !reason.empty())
        return {false, std::move(reason)};
    // A file read at start that another program changed since is not saved over: a change
    // made through TDataChange has read it again by now.
    if (!ChangedDataFiles(db, {fileName}).empty())
        return {false, "\"" + path +
                           "\" was changed by another program since it was read; nothing was "
                           "saved"};
    // The file is re-stamped whatever the write's outcome, so the stored stamp matches the file as
    // it now stands.
    TWriteResult written = CurrentFileWriter().WriteFile(path, text);
    NoteDataFileSaved(db, fileName);
    return written;
}

TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          const TCardLines& lines) {
    std::size_t length = 0;
    // Two bytes are counted per line for the CRLF that ends each line, the last one included.
    for (std::string_view line : lines)
        length += line.size() + 2;
    std::string text;
    text.reserve(length);
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return SaveDataFile(db, fileName, std::string_view(text));
}

} // namespace zandor
