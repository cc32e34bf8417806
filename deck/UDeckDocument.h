// The deck as a document: the deck list with the history of its changes for undo and redo,
// the file it belongs to, whether it changed since it was loaded or saved, and the list of
// recently used deck files.
#pragma once

#include "core/UCardDatabase.h"
#include "deck/UDeckFile.h"
#include "deck/UDeckList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zandor {

// What a change leaves behind and an undo brings back.
struct TDeckState {
    std::vector<std::string> Lines;
    int Selected = -1;
    std::string DeckName;
};

// The changes made to a deck, each with the state before and after it, and the place of the
// state last saved, so that undoing back to it leaves the deck unchanged again.
class TDeckHistory {
public:
    // The oldest changes are forgotten beyond this many.
    static constexpr std::size_t Limit = 1000;

    // Records a change under its name; a change that changed nothing is not recorded. What
    // could have been redone is forgotten.
    bool Record(std::string name, TDeckState before, TDeckState after);
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_entries.size(); }
    // The name of the change the next undo or redo takes back or makes again; empty when none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Steps back or forward; false when there is nothing to step over. restoreName is set when
    // the change touched the deck name, which is then part of the state to bring back.
    bool Undo(TDeckState& state, bool& restoreName);
    bool Redo(TDeckState& state, bool& restoreName);
    // Forgets every change; the deck as it is counts as saved.
    void Clear();
    void MarkSaved();
    // Whether the deck differs from the state last saved (or loaded).
    bool Modified() const;
    std::size_t Size() const { return m_entries.size(); }

private:
    struct TEntry {
        std::string Name;
        TDeckState Before;
        TDeckState After;
    };
    std::vector<TEntry> m_entries;
    std::size_t m_position = 0; // the number of changes in effect
    // The position of the saved state; -1 when it can no longer be reached.
    long long m_saved = 0;
};

// The card name a deck line shows, for naming a change: "[NEW] - Ashen Crossing" gives
// "Ashen Crossing"; a comment gives "Comment".
std::string DeckLineName(std::string_view line);

// The deck being edited: every change goes through here so that it can be undone.
class TDeckDocument {
public:
    const TDeckList& Deck() const { return m_deck; }
    const std::vector<std::string>& Lines() const { return m_deck.Lines(); }
    const TDeckHistory& History() const { return m_history; }
    // The file the deck was loaded from or saved to; empty for a deck never saved.
    const std::string& Path() const { return m_path; }
    bool Modified() const { return m_history.Modified(); }
    // The deck name, or "Untitled" for a deck without one.
    std::string Title() const;

    // Selecting a line is no change of the deck.
    void Select(int index) { m_deck.Select(index); }

    TDeckResult AddCard(std::string_view baseLine);
    TDeckResult AddSideboardCard(std::string_view baseLine);
    // One copy less of the selected line (the selected comment removed).
    TDeckResult RemoveCard();
    // The selected line removed whatever its count.
    bool RemoveLine();
    bool InsertComment(std::string_view text);
    bool MoveUp();
    bool MoveDown();
    bool Rename(std::string name);
    // The lines (and the name) replaced at once: a pasted or imported list, a conversion.
    bool Replace(std::vector<std::string> lines, std::string deckName, std::string change);
    // Every line removed; the name stays.
    bool Clear();
    bool Undo();
    bool Redo();

    // A new deck, a loaded one, or lines handed over: the history starts afresh and the deck
    // counts as unchanged.
    void New();
    void Start(std::vector<std::string> lines, std::string deckName, std::string path);
    // After the deck was written to path: the deck takes the file's name and counts as saved.
    void Saved(const std::string& path);

private:
    TDeckState state() const;
    void restore(const TDeckState& state, bool restoreName);
    bool record(std::string name, TDeckState before);

    TDeckList m_deck;
    TDeckHistory m_history;
    std::string m_path;
};

// Saves the deck under path (".dec" already appended): on success the deck takes the file's
// name and counts as saved, and DeckDir becomes its folder. A failed write changes nothing.
TWriteResult SaveDeckAs(TDeckDocument& deck, TCardDatabase& db, const std::string& path);
// Loads path: the history starts with the file's lines, and an old-format deck's conversion
// follows as a change of its own, which leaves the deck changed until it is saved. A file
// that cannot be read changes nothing.
TDeckFile LoadDeckInto(TDeckDocument& deck, TCardDatabase& db, const std::string& path,
                       const TProgress& progress = {});

// The Apprentice export's file: "NAME-apprentice.dec" in the deck's folder.
std::string ApprenticeFileName(const std::string& folder, std::string_view deckName);
// Whether two paths name the same file (the export must never replace the deck itself).
bool SameDeckFile(const std::string& a, const std::string& b);

// The recently used deck files, newest first, kept in "Zandor.ini".
inline constexpr std::size_t RecentDeckLimit = 8;
inline constexpr std::string_view RecentDecksSection = "Recent Decks";
std::vector<std::string> ReadRecentDecks(const TIniFile& settings);
// The list with path put first (once), cut to RecentDeckLimit.
std::vector<std::string> WithRecentDeck(std::vector<std::string> recent, const std::string& path);
TWriteResult WriteRecentDecks(TIniFile& settings, const std::vector<std::string>& recent);
// The folder the open and save dialogs start in: the current deck's, else the last used
// deck's, else the data folder's "decks" folder, else DeckDir.
std::string DeckDialogFolder(const TCardDatabase& db, const std::string& currentPath,
                             const std::vector<std::string>& recent);

} // namespace zandor
