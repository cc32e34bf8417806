/*
 * Reads a deck file for the play test, renaming old edition codes on card lines and writing the
 * file back only when a line changed. SideboardRowsOf splits deck lines into the two sideboard
 * grids, and LinesOfSideboardRows joins them back. TradeSideboard moves one copy each way between
 * a selected deck row and a selected sideboard row. Grid rows are "count key" texts, read by
 * ReadSideboardEntry and written by SideboardEntry. Every grid keeps at least one row, which may
 * be empty.
 */
#include "play/UNewTestLogic.h"

#include "deck/UDeckFile.h"

#include <charconv>

namespace zandor {

namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Out-of-range rows, blank rows, and rows starting with "/" or "S" cannot be traded.
bool tradable(const std::vector<std::string>& rows, int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const std::string text = trimmed(rows[static_cast<std::size_t>(row)]);
    return !text.empty() && text[0] != '/' && text[0] != 'S';
}

// Adds one copy of key to the grid: the first row with that key counts one more, or a new
// row is appended. False when a matching row's count does not read.
bool addCopy(std::vector<std::string>& grid, const std::string& key) {
    for (std::string& row : grid) {
        const TSideboardEntry entry = ReadSideboardEntry(row);
        // An empty row reads with an empty key, so the emptiness check keeps it from matching.
        if (entry.Key == key && !trimmed(row).empty()) {
            if (!entry.Ok)
                return false;
            row = SideboardEntry(entry.Count + 1, key);
            return true;
        }
    }
    // A grid holding only the placeholder empty row has that row replaced, so no blank row is left
    // above the new entry.
    if (grid.size() == 1 && trimmed(grid[0]).empty())
        grid[0] = SideboardEntry(1, key);
    else
        grid.push_back(SideboardEntry(1, key));
    return true;
}

// Takes one copy off the selected row, deleting it at its last copy.
void takeCopy(std::vector<std::string>& grid, int& row) {
    const std::size_t r = static_cast<std::size_t>(row);
    const TSideboardEntry entry = ReadSideboardEntry(grid[r]);
    if (entry.Count >= 2) {
        grid[r] = SideboardEntry(entry.Count - 1, entry.Key);
        return;
    }
    // Example: with three rows, removing row 2 leaves two rows and moves the selection to 1;
    // removing row 0 keeps 0, which is now the former row 1.
    grid.erase(grid.begin() + row);
    if (grid.empty())
        grid.emplace_back();
    row = std::min(row, static_cast<int>(grid.size()) - 1);
}

} // namespace

TPlayDeckFile ReadPlayDeckFile(const std::string& path) {
    TPlayDeckFile deck;
    auto lines = ReadTextLines(path, &deck.Error, DeckTextLimits);
    if (!lines)
        return deck;
    deck.Ok = true;
    deck.Lines = std::move(*lines);
    for (std::string& line : deck.Lines) {
        if (line.empty() || line[0] == '\\')
            continue;
        // Only a card line's edition code "[PR]" is renamed; comments and names keep theirs.
        if (RenameOldEditionCode(line))
            deck.Rewritten = true;
    }
    // Rewrite keeps its default when nothing changed; a failed write is reported there while Ok
    // stays true.
    if (deck.Rewritten)
        deck.Rewrite = WriteTextLines(path, deck.Lines);
    deck.DeckDir = ExtractFileDir(path);
    return deck;
}

TSideboardRows SideboardRowsOf(const std::vector<std::string>& lines) {
    TSideboardRows rows;
    // Both grids start with one empty row, which is cleared before filling and restored below only
    // for a grid left empty.
    rows.Deck.clear();
    rows.Sideboard.clear();
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        // Dropping three characters turns "SB: 2 K" into "2 K"; an "S" line of three characters or
        // fewer still adds an empty row.
        if (line[0] == 'S')
            rows.Sideboard.push_back(trimmed(line.size() > 3 ? line.substr(3) : std::string()));
        else if (line[0] == ' ')
            rows.Deck.push_back(trimmed(line));
    }
    if (rows.Deck.empty())
        rows.Deck.emplace_back();
    if (rows.Sideboard.empty())
        rows.Sideboard.emplace_back();
    return rows;
}

// Lines that SideboardRowsOf left out, such as comments, are not part of the result.
std::vector<std::string> LinesOfSideboardRows(const TSideboardRows& rows) {
    std::vector<std::string> lines;
    for (const std::string& row : rows.Deck)
        if (!trimmed(row).empty())
            lines.push_back("    " + row);
    for (const std::string& row : rows.Sideboard)
        if (!trimmed(row).empty())
            lines.push_back("SB: " + row);
    return lines;
}

TSideboardEntry ReadSideboardEntry(const std::string& entry) {
    TSideboardEntry result;
    const std::size_t blank = entry.find(' ');
    // Example: "4 Key" gives Count 4 and Key "Key". A text without a blank is all count, with an
    // empty key. A row starting with a blank has an empty count and never reads. An out-of-range
    // count also fails from_chars.
    const std::string count = trimmed(entry.substr(0, blank));
    result.Key = blank == std::string::npos ? std::string() : trimmed(entry.substr(blank + 1));
    const char* end = count.data() + count.size();
    const auto [ptr, ec] = std::from_chars(count.data(), end, result.Count);
    result.Ok = !count.empty() && ec == std::errc() && ptr == end;
    return result;
}

std::string SideboardEntry(int count, const std::string& key) {
    return std::to_string(count) + " " + key;
}

bool TradeSideboard(TSideboardRows& rows, int& deckRow, int& sideboardRow) {
    if (!tradable(rows.Deck, deckRow) || !tradable(rows.Sideboard, sideboardRow))
        return false;
    const TSideboardEntry d = ReadSideboardEntry(rows.Deck[static_cast<std::size_t>(deckRow)]);
    const TSideboardEntry s =
        ReadSideboardEntry(rows.Sideboard[static_cast<std::size_t>(sideboardRow)]);
    if (!d.Ok || !s.Ok)
        return false;
    // Any matching row whose count does not read would stop the trade half way: check
    // first, change after.
    TSideboardRows changed = rows;
    if (!addCopy(changed.Deck, s.Key) || !addCopy(changed.Sideboard, d.Key))
        return false;
    // addCopy only changes rows in place or appends them, so deckRow and sideboardRow still point
    // at the selected rows here.
    takeCopy(changed.Deck, deckRow);
    takeCopy(changed.Sideboard, sideboardRow);
    rows = std::move(changed);
    return true;
}

} // namespace zandor
