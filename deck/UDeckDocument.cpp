/*
 * Keeps a deck's undo history and wraps every edit of the deck in a pair of snapshots. Each
 * TDeckDocument edit takes state() first, applies the change to m_deck, and passes both snapshots
 * to TDeckHistory::Record, which stores them only if the lines or the deck name differ. The
 * history is a vector of entries with a cursor, m_position: entries before it can be undone,
 * entries from it on can be redone. m_saved holds the cursor at the last save, or -1 once that
 * point is gone, and Modified compares the two. Free functions load and save deck files into a
 * document and keep the recent-deck list and the dialog folder.
 */
#include "deck/UDeckDocument.h"

#include "core/UTextFile.h"
#include "deck/UBaseList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zandor {

namespace {

bool sameState(const TDeckState& a, const TDeckState& b) {
    // Selection is left out, so a change of selection alone never becomes a history entry.
    return a.Lines == b.Lines && a.DeckName == b.DeckName;
}

// The name of the card a base line adds, a split half standing for its whole card.
std::string cardName(std::string_view baseLine) {
    return SplitBaseLine(DeckCardPart(baseLine)).Name;
}

} // namespace

bool TDeckHistory::Record(std::string name, TDeckState before, TDeckState after) {
    if (sameState(before, after))
        return false;
    // A new change drops every entry that could still have been redone.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_position), m_entries.end());
    // The saved state lay among the changes just forgotten: it cannot be reached again.
    if (m_saved > static_cast<long long>(m_position))
        m_saved = -1;
    m_entries.push_back({std::move(name), std::move(before), std::move(after)});
    ++m_position;
    // Past Limit the oldest entry goes and both cursors shift down. A saved value of 0 becomes -1,
    // because the state before that entry can no longer be reached.
    if (m_entries.size() > Limit) {
        m_entries.erase(m_entries.begin());
        --m_position;
        if (m_saved >= 0)
            --m_saved;
    }
    return true;
}

std::string TDeckHistory::UndoName() const {
    // m_position - 1 is the last applied entry; m_position is the next one to redo.
    return CanUndo() ? m_entries[m_position - 1].Name : std::string();
}

std::string TDeckHistory::RedoName() const {
    return CanRedo() ? m_entries[m_position].Name : std::string();
}

bool TDeckHistory::Undo(TDeckState& state, bool& restoreName) {
    if (!CanUndo())
        return false;
    const TEntry& entry = m_entries[--m_position];
    state = entry.Before;
    // The name is restored only when the entry itself changed it, so undoing a card edit keeps a
    // name that Saved set without recording it.
    restoreName = entry.Before.DeckName != entry.After.DeckName;
    return true;
}

bool TDeckHistory::Redo(TDeckState& state, bool& restoreName) {
    if (!CanRedo())
        return false;
    const TEntry& entry = m_entries[m_position++];
    state = entry.After;
    restoreName = entry.Before.DeckName != entry.After.DeckName;
    return true;
}

void TDeckHistory::Clear() {
    m_entries.clear();
    m_position = 0;
    // m_saved 0 makes a freshly started or cleared deck count as unmodified.
    m_saved = 0;
}

void TDeckHistory::MarkSaved() {
    m_saved = static_cast<long long>(m_position);
}

bool TDeckHistory::Modified() const {
    return m_saved != static_cast<long long>(m_position);
}

std::string DeckLineName(std::string_view line) {
    if (DeckLineKind(line) == TDeckLineKind::Comment)
        return "Comment";
    const std::string_view part = DeckLineCardPart(line);
    const TBaseLineParts card = SplitBaseLine(part);
    // A card part that yields no name falls back to its trimmed text, so the undo label is never
    // empty for a card line.
    return card.Name.empty() ? std::string(TrimView(part)) : card.Name;
}

std::string TDeckDocument::Title() const {
    return m_deck.DeckName().empty() ? std::string("Untitled") : m_deck.DeckName();
}

TDeckState TDeckDocument::state() const {
    return {m_deck.Lines(), m_deck.Selected(), m_deck.DeckName()};
}

void TDeckDocument::restore(const TDeckState& state, bool restoreName) {
    m_deck.SetLines(state.Lines);
    m_deck.Select(state.Selected);
    if (restoreName)
        m_deck.SetDeckName(state.DeckName);
}

bool TDeckDocument::record(std::string name, TDeckState before) {
    return m_history.Record(std::move(name), std::move(before), state());
}

TDeckResult TDeckDocument::AddCard(std::string_view baseLine) {
    TDeckState before = state();
    // The snapshot is taken before the add, and an entry is recorded only when the add succeeded.
    const TDeckResult added = m_deck.AddCard(baseLine);
    if (added.Ok)
        record("Add " + cardName(baseLine), std::move(before));
    return added;
}

TDeckResult TDeckDocument::AddSideboardCard(std::string_view baseLine) {
    TDeckState before = state();
    const TDeckResult added = m_deck.AddSideboardCard(baseLine);
    if (added.Ok)
        record("Add " + cardName(baseLine) + " to Sideboard", std::move(before));
    return added;
}

TDeckResult TDeckDocument::RemoveCard() {
    // With nothing selected, a default TDeckResult is returned and nothing is recorded.
    if (m_deck.Selected() < 0)
        return {};
    TDeckState before = state();
    // The name is read before the delete, while the line still exists.
    const std::string name =
        DeckLineName(m_deck.Lines()[static_cast<std::size_t>(m_deck.Selected())]);
    const TDeckResult removed = m_deck.DeleteCard();
    if (removed.Ok)
        record("Remove " + name, std::move(before));
    return removed;
}

bool TDeckDocument::RemoveLine() {
    const int selected = m_deck.Selected();
    if (selected < 0)
        return false;
    TDeckState before = state();
    std::vector<std::string> lines = m_deck.Lines();
    const std::string name = DeckLineName(lines[static_cast<std::size_t>(selected)]);
    lines.erase(lines.begin() + selected);
    m_deck.SetLines(std::move(lines));
    // The line that took its place, or the one above at the end, is selected as a delete
    // of one copy does.
    m_deck.Select(std::min(selected, static_cast<int>(m_deck.Lines().size()) - 1));
    return record("Remove All " + name, std::move(before));
}

bool TDeckDocument::InsertComment(std::string_view text) {
    TDeckState before = state();
    // The && short-circuit records an entry only when the insert succeeded.
    return m_deck.InsertComment(text) && record("Add Comment", std::move(before));
}

bool TDeckDocument::MoveUp() {
    TDeckState before = state();
    if (!m_deck.MoveUp())
        return false;
    // The label names the line selected after the move.
    return record(
        "Move " + DeckLineName(m_deck.Lines()[static_cast<std::size_t>(m_deck.Selected())]) + " Up",
        std::move(before));
}

bool TDeckDocument::MoveDown() {
    TDeckState before = state();
    if (!m_deck.MoveDown())
        return false;
    return record("Move " +
                      DeckLineName(m_deck.Lines()[static_cast<std::size_t>(m_deck.Selected())]) +
                      " Down",
                  std::move(before));
}

bool TDeckDocument::Rename(std::string name) {
    // Renaming to the same name records nothing and returns false.
    if (name == m_deck.DeckName())
        return false;
    TDeckState before = state();
    m_deck.SetDeckName(std::move(name));
    return record("Rename Deck", std::move(before));
}

bool TDeckDocument::Replace(std::vector<std::string> lines, std::string deckName,
                            std::string change) {
    TDeckState before = state();
    m_deck.SetLines(std::move(lines));
    m_deck.SetDeckName(std::move(deckName));
    // Returns false, with no entry, when the new lines and name equal the old ones.
    return record(std::move(change), std::move(before));
}

bool TDeckDocument::Clear() {
    if (m_deck.Lines().empty())
        return false;
    TDeckState before = state();
    m_deck.SetLines({});
    return record("Clear Deck", std::move(before));
}

bool TDeckDocument::Undo() {
    TDeckState back;
    bool name = false;
    if (!m_history.Undo(back, name))
        return false;
    restore(back, name);
    return true;
}

bool TDeckDocument::Redo() {
    TDeckState forward;
    bool name = false;
    if (!m_history.Redo(forward, name))
        return false;
    restore(forward, name);
    return true;
}

void TDeckDocument::New() {
    m_deck.New();
    m_path.clear();
    // A new deck drops its path and its whole history.
    m_history.Clear();
}

void TDeckDocument::Start(std::vector<std::string> lines, std::string deckName, std::string path) {
    m_deck.SetLines(std::move(lines));
    m_deck.SetDeckName(std::move(deckName));
    m_path = std::move(path);
    m_history.Clear();
}

void TDeckDocument::Saved(const std::string& path) {
    m_path = path;
    // The deck name follows the saved file's name without a history entry, then the current cursor
    // is marked as saved.
    m_deck.SetDeckName(DeckNameOf(path));
    m_history.MarkSaved();
}

TWriteResult SaveDeckAs(TDeckDocument& deck, TCardDatabase& db, const std::string& path) {
    const TWriteResult written = SaveDeckFile(path, deck.Lines());
    if (written.Ok) {
        deck.Saved(path);
        // DeckDir changes only after a successful write.
        db.DeckDir = ExtractFileDir(path);
    }
    return written;
}

TDeckFile LoadDeckInto(TDeckDocument& deck, TCardDatabase& db, const std::string& path,
                       const TProgress& progress) {
    TDeckFile file = LoadDeckFile(path, db, progress);
    if (!file.Ok)
        return file;
    // An old deck first starts from the lines as they are in the file; the conversion is then
    // recorded as one undoable step. Because the file still holds the old format, the deck counts
    // as modified.
    if (file.OldFormat) {
        deck.Start(file.FileLines, file.DeckName, path);
        deck.Replace(file.Lines, file.DeckName, "Convert Old Deck");
    } else {
        deck.Start(file.Lines, file.DeckName, path);
    }
    db.DeckDir = file.DeckDir;
    return file;
}

std::string ApprenticeFileName(const std::string& folder, std::string_view deckName) {
    // For example, folder "decks" and name "Elves" give "decks", a separator, and
    // "Elves-apprentice.dec"; an empty folder gives just the file name.
    std::string name(deckName.empty() ? std::string_view("Untitled") : deckName);
    name += "-apprentice.dec";
    return folder.empty() ? name : IncludeTrailingSeparator(folder) + name;
}

bool SameDeckFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // With an error_code, equivalent does not throw. It returns false when either path does not
    // exist, which leads to the name comparison below.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // A file not yet written cannot be the same as one that exists; two names of files
    // that do not exist are compared as written.
    const auto normal = [](const std::string& path) {
        // For example, "a/./b.dec" and "a/b.dec" normalize to the same text; letter case is not
        // folded.
        return std::filesystem::path(path).lexically_normal().string();
    };
    return normal(a) == normal(b);
}

std::vector<std::string> ReadRecentDecks(const TIniFile& settings) {
    std::vector<std::string> recent;
    // Reads File1 to File<RecentDeckLimit> in order, skipping blank and repeated entries.
    for (std::size_t i = 1; i <= RecentDeckLimit; ++i) {
        std::string path = settings.ReadString(RecentDecksSection, "File" + std::to_string(i), "");
        if (!path.empty() && std::find(recent.begin(), recent.end(), path) == recent.end())
            recent.push_back(std::move(path));
    }
    return recent;
}

std::vector<std::string> WithRecentDeck(std::vector<std::string> recent, const std::string& path) {
    // Moves the path to the front, removing any earlier copy, and drops entries past
    // RecentDeckLimit.
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    if (recent.size() > RecentDeckLimit)
        recent.resize(RecentDeckLimit);
    return recent;
}

TWriteResult WriteRecentDecks(TIniFile& settings, const std::vector<std::string>& recent) {
    std::vector<std::string> lines;
    // Keys are numbered from File1 in list order, which is the form ReadRecentDecks reads back.
    for (std::size_t i = 0; i < recent.size() && i < RecentDeckLimit; ++i)
        lines.push_back("File" + std::to_string(i + 1) + "=" + recent[i]);
    return settings.WriteSectionValues(RecentDecksSection, lines);
}

std::string DeckDialogFolder(const TCardDatabase& db, const std::string& currentPath,
                             const std::vector<std::string>& recent) {
    // Fallback order: the current deck's folder, then the first recent deck whose folder still
    // exists, then "decks" under DataDir, then DeckDir as it stands.
    if (!currentPath.empty() && DirectoryExists(ExtractFileDir(currentPath)))
        return ExtractFileDir(currentPath);
    for (const std::string& path : recent)
        if (DirectoryExists(ExtractFileDir(path)))
            return ExtractFileDir(path);
    const std::string decks = db.DataDir.empty() ? std::string() : db.DataDir + "decks";
    if (!decks.empty() && DirectoryExists(decks))
        return decks;
    return db.DeckDir;
}

} // namespace zandor
