// The card database held in memory for the whole run: the card list, rulings and card
// programs as raw lines, the settings file, the two-letter name index and the one card
// lookup every subsystem uses.
#pragma once

#include "core/UCard.h"
#include "core/UCardLines.h"
#include "core/UDataLock.h"
#include "core/UIniFile.h"
#include "core/USettings.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zandor {

inline constexpr std::string_view CardListFile = "cardlist.dat";
inline constexpr std::string_view RuleFile = "rulecards.dat";
inline constexpr std::string_view ProgramFile = "programm.dat";
inline constexpr std::string_view SettingsFile = "Zandor.ini";
inline constexpr std::string_view TempBaseFile = "tempbase.dat";

// One entry "key=line" per run of card lines sharing their two-letter key, in list
// order. A hash of the first entry of every key sits beside the text so that a lookup
// costs one probe instead of a walk over all entries.
class TNameIndex {
public:
    const std::vector<std::string>& Lines() const { return m_lines; }
    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    void Clear();
    void Append(std::string_view key, std::size_t line);
    // The line number of the first entry whose key equals key without regard to case,
    // or -1.
    long long Find(std::string_view key) const;

private:
    std::vector<std::string> m_lines;
    std::unordered_map<std::string, std::size_t> m_first;
};

// How a data file was found when the base was read.
struct TDataFileState {
    // Why the file could not be read although it is there (unreadable, a folder, over a
    // limit, no card list); empty when it was read whole or was not there at all.
    std::string Problem;
    TFileStamp Stamp; // the file as it was read
};

// What a change does when a file it read earlier was changed by another program since: a
// command reads the file again and changes it as it is now; the desktop program refuses,
// so that the user can be asked before the base under the windows is replaced.
enum class TOnDiskChange { Reload, Refuse };

struct TCardDatabase {
    std::string ProgramDir; // the program's folder, without a trailing separator
    // Where the user's own files are looked for first (the deck, price and rulings dialogs):
    // the program's folder, or the user's own folder for an installed program.
    std::string UserDir;
    std::string DataDir; // ends with a separator; file names are appended directly
    TIniFile Settings;
    std::string PicDir;
    TCardLines CardLines;
    std::vector<std::string> RuleLines;
    std::vector<std::string> ProgramLines;
    TNameIndex NameIndex;
    TProgramOptions ProgramOptions;
    std::string DeckDir;
    std::string PlayOrigin = "Main";
    bool TableDragFrame = false;
    // Data files that could not be read at start, for the shell to mention.
    std::vector<std::string> MissingFiles;
    // What keeps the card base from loading: the data folder, "cardlist.dat" or "Zandor.ini"
    // missing, unreadable, a folder, no regular file, or a card list without a card line.
    // One message per problem, naming the file and the reason; empty when the base is sound.
    std::vector<std::string> BaseProblems;
    // The data files as they were read, by file name. Noted again by every save of this
    // program, which changes no card data: hence mutable.
    mutable std::map<std::string, TDataFileState, std::less<>> FileStates;
    TOnDiskChange OnDiskChange = TOnDiskChange::Reload;
};

// Loads everything from dataDir (with or without a trailing separator). Each of the three
// data files is read on its own: a missing one leaves only its own list empty.
void LoadCardDatabase(TCardDatabase& db, const std::string& programDir, const std::string& dataDir);
// The base problems as one text, one per line, for a message box or standard error.
std::string BaseProblemText(const TCardDatabase& db);
// Empties the lists and forgets the folders, at shutdown.
void FreeCardDatabase(TCardDatabase& db);

// The two-letter key of a card line: its first two characters, plain-ASCII upper-cased.
// A one-letter name gives a one-letter key, so that such a card can still be found.
std::string NameKey(std::string_view text);
void BuildNameIndex(TNameIndex& index, const TCardLines& cardLines);
void BuildNameIndex(TNameIndex& index, const std::vector<std::string>& cardLines);

// Finds the card by exact name and, when edition is not empty, exact edition. A miss gives
// a record named "XNOCARD" with every other field empty.
TZandorCard FindCard(const TCardDatabase& db, std::string_view name, std::string_view edition);
TZandorCard FindCard(const TNameIndex& index, const TCardLines& cardLines, std::string_view name,
                     std::string_view edition);
// Index of the matching line, or -1. The lookup starts at the name's index entry and walks
// forward until the first line whose name begins with another character; after a few
// lookups the card list keeps a table that gives the walk's answer without walking.
long long FindCardLine(const TNameIndex& index, const TCardLines& cardLines, std::string_view name,
                       std::string_view edition);
// The same lookup always answered from the card list's table.
long long FindCardLineByTable(const TNameIndex& index, const TCardLines& cardLines,
                              std::string_view name, std::string_view edition);
// The same lookup done by the walk itself, line by line.
long long FindCardLineByWalk(const TNameIndex& index, const TCardLines& cardLines,
                             std::string_view name, std::string_view edition);
long long FindCardLineByWalk(const TNameIndex& index, const std::vector<std::string>& cardLines,
                             std::string_view name, std::string_view edition);
bool IsNotFound(const TZandorCard& card);

// The program of a card from "programm.dat" (name=program, name compared without case,
// the first entry of a name counting).
std::string CardProgram(const std::vector<std::string>& programLines, std::string_view name);
// The index of the entry that counts for name in "programm.dat"'s lines, or -1.
long long ProgramEntry(const std::vector<std::string>& programLines, std::string_view name);
// True when two card names differ at most in letter case, the accented letters of the
// Western code page included: the same folding as the order of the data files, so that two
// names the order counts as one are one name for the programs too.
bool SameCardName(std::string_view a, std::string_view b);
// The order of "programm.dat": by the name before the first "=", without regard to case.
// The program text takes no part, so entries of one name keep their order when the list
// is sorted and the first of them still counts.
bool ProgramLineLess(std::string_view a, std::string_view b);

// The rules text without markup, broken at the first blank after the 50th character;
// a break is LF followed by CR.
std::string PlainCardText(std::string_view text);

// Case-insensitive order of whole card lines, as "cardlist.dat" is kept.
bool CardLineLess(std::string_view a, std::string_view b);
void SortCardLines(std::vector<std::string>& lines);

// The limits the loader holds a data file to; no file is written beyond them.
TTextLimits DataFileLimits(std::string_view fileName);

// Why fileName must not be written: the reason it could not be read at start, in a whole
// sentence naming the file; empty when it may be written.
std::string UnwritableReason(const TCardDatabase& db, std::string_view fileName);
// The files among fileNames that another program replaced or changed since they were read.
std::vector<std::string> ChangedDataFiles(const TCardDatabase& db,
                                          const std::vector<std::string_view>& fileNames);
// Reads a data file again as it is on disk now (the card list with its index, the rulings,
// the programs, the settings) and notes its stamp.
void ReloadDataFile(TCardDatabase& db, std::string_view fileName);
// Reads again every data file another program changed since it was read.
void ReloadChangedDataFiles(TCardDatabase& db);
// Notes a data file as it is on disk now, after this program saved it.
void NoteDataFileSaved(const TCardDatabase& db, std::string_view fileName);

// One read-change-save of data files. While it lives it holds the data folder's lock; it
// refuses when one of the files could not be read at start; the settings are brought up to
// the file on disk, and a file another program changed since it was read is read again
// (TOnDiskChange::Reload) or refused with ChangedOnDisk (TOnDiskChange::Refuse). When it
// ends, the files' stamps are noted as this program left them.
class TDataChange {
public:
    TDataChange(TCardDatabase& db, std::vector<std::string_view> fileNames,
                int waitMs = DataLockWaitMs);
    ~TDataChange();
    TDataChange(const TDataChange&) = delete;
    TDataChange& operator=(const TDataChange&) = delete;

    bool Ok() const { return m_error.empty(); }
    // Why nothing may be changed, ready to show.
    const std::string& Error() const { return m_error; }
    // True when the refusal is a file another program changed (the desktop program offers
    // to read it again).
    bool ChangedOnDisk() const { return m_changedOnDisk; }

private:
    TCardDatabase& m_db;
    std::vector<std::string> m_files;
    TDataLock m_lock;
    std::string m_error;
    bool m_changedOnDisk = false;
};

// Saves one of the data files of db (for example "cardlist.dat" with db.CardLines), under
// the data folder's lock; a file that could not be read at start is refused.
TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          const std::vector<std::string>& lines);
TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          const TCardLines& lines);
// The whole text of the file.
TWriteResult SaveDataFile(const TCardDatabase& db, std::string_view fileName,
                          std::string_view text);

} // namespace zandor
