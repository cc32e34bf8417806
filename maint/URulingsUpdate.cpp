/*
 * Reads the dates of an installed rulings summary and of a changes-only file, and merges the
 * changes into the summary. Lines fall into three kinds: entry lines start with a space or '+',
 * card lines end with ':', and all others, blank ones included, are header lines. bodyStart and
 * headerEnd find where the header stops, RulingBlocks cuts the body into card blocks, and
 * UpdatedRuleLines rebuilds the text from them. UpdateRulings writes a backup, then the merged
 * summary, and replaces RuleLines only after both saves succeed.
 */
#include "maint/URulingsUpdate.h"

#include "core/UIniFile.h"
#include "core/UTextFile.h"
#include "maint/UPriceList.h"

#include <algorithm>
#include <unordered_map>

namespace zandor {

namespace {

constexpr std::string_view SummaryMark = "Card Rulings Summary";
constexpr std::string_view ChangesOnlyMark = "Card Rulings Summary (CHANGES ONLY)";
constexpr std::string_view SinceMark = "is used to mark changes since the";
constexpr std::string_view SinceWords = "since the";

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The text after word and the character after it, trimmed; empty without the word.
std::string textAfter(std::string_view line, std::string_view word) {
    const std::size_t at = line.find(word);
    if (at == std::string_view::npos)
        return {};
    // The + 1 skips the one character after the word, so "Updated 02/05/17" gives "02/05/17"; a
    // line that ends at the word, or one character after it, gives empty.
    const std::size_t from = at + word.size() + 1;
    return from >= line.size() ? std::string() : Trim(line.substr(from));
}

bool isEntryLine(std::string_view line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '+');
}

bool isCardLine(std::string_view line) {
    return !line.empty() && !isEntryLine(line) && line.back() == ':';
}

// A header line is neither an entry nor a card line: a card's rulings may quote the
// header's words without ending the header there.
bool isHeaderLine(std::string_view line) {
    return !isEntryLine(line) && !isCardLine(line);
}

// The first line below the header: after the separator, or else after the "since the"
// line; 0 when the file has neither.
std::size_t bodyStart(const std::vector<std::string>& lines) {
    std::size_t since = 0;
    // The whole file is scanned, so a separator anywhere wins over an earlier "since the" line.
    // Only the first "since the" line counts, and entry lines that quote either text are skipped.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isHeaderLine(lines[i]))
            continue;
        if (TrimView(lines[i]) == RulingsSeparator)
            return i + 1;
        if (since == 0 && contains(lines[i], SinceMark))
            since = i + 1;
    }
    // since is i + 1 once it is set, so 0 means neither marker exists and the body starts at the
    // first line.
    return since;
}

// The end of the header: the body's start, or else the first card line.
std::size_t headerEnd(const std::vector<std::string>& lines) {
    if (const std::size_t body = bodyStart(lines); body != 0)
        return body;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (isCardLine(lines[i]))
            return i;
    return lines.size();
}

} // namespace

std::string RulingsSummaryDate(const std::vector<std::string>& ruleLines) {
    for (const std::string& line : ruleLines)
        if (contains(line, SummaryMark))
            return textAfter(line, "Updated");
    return {};
}

TRulingsCheck CheckRulingsChanges(const std::vector<std::string>& changeLines,
                                  const std::string& lastUpdated) {
    TRulingsCheck check;
    check.LastUpdated = lastUpdated;
    // AddUpdated keeps the last changes-only title found before the "since the" line; nothing
    // after that line is read.
    for (const std::string& line : changeLines) {
        if (contains(line, ChangesOnlyMark))
            check.AddUpdated = textAfter(line, "Updated");
        if (contains(line, SinceMark)) {
            // Only 8 characters are kept: "since the 02/05/17 release." gives "02/05/17 release."
            // from textAfter and "02/05/17" here. Green needs an exact match with lastUpdated.
            check.Since = textAfter(line, SinceWords).substr(0, 8);
            check.Indicator =
                check.Since == lastUpdated ? TRulingsIndicator::Green : TRulingsIndicator::Yellow;
            return check;
        }
    }
    // Without the line that names the release it follows, the file cannot be used.
    check.AddUpdated.clear();
    check.Since.clear();
    check.Indicator = TRulingsIndicator::None;
    return check;
}

bool RulingsAlreadyApplied(const TRulingsCheck& check) {
    return !check.AddUpdated.empty() && check.AddUpdated == check.LastUpdated;
}

std::string RulingsBackupName(const std::string& dataDir, const std::string& lastUpdated) {
    // A date such as "02/05/17" becomes "02-05-17": only letters and digits reach the name.
    std::string stem = "rulecards";
    // Each run of characters other than ASCII letters and digits becomes one '-', and a trailing
    // '-' is dropped; a date made only of such characters leaves the plain "rulecards" stem.
    if (!lastUpdated.empty()) {
        stem += '-';
        for (const char c : lastUpdated) {
            const bool plain =
                (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (plain)
                stem += c;
            else if (stem.back() != '-')
                stem += '-';
        }
        while (stem.back() == '-')
            stem.pop_back();
    }
    std::string name = stem + ".bak";
    // dataDir is prefixed as given. Numbering starts at 2: when "rulecards-02-05-17.bak" is taken,
    // the next name tried is "rulecards-02-05-17-2.bak".
    for (int n = 2; FileExists(dataDir + name); ++n)
        name = stem + "-" + std::to_string(n) + ".bak";
    return name;
}

std::vector<TRulingBlock> RulingBlocks(const std::vector<std::string>& lines) {
    std::vector<TRulingBlock> blocks;
    std::size_t i = bodyStart(lines);
    while (i < lines.size()) {
        if (!isCardLine(lines[i])) {
            ++i;
            continue;
        }
        TRulingBlock block;
        // The name drops only the trailing ':'. Lines between blocks belong to no block, and End
        // stops at the first line that is not an entry line.
        block.Name = lines[i].substr(0, lines[i].size() - 1);
        block.First = i++;
        while (i < lines.size() && isEntryLine(lines[i]))
            ++i;
        block.End = i;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<std::string> UpdatedRuleLines(const std::vector<std::string>& ruleLines,
                                          const std::vector<std::string>& changeLines,
                                          const TRulingsCheck& check) {
    // The header and the old change marks.
    std::vector<std::string> renewed = ruleLines;
    const std::size_t header = headerEnd(renewed);
    for (std::size_t i = 0; i < renewed.size(); ++i) {
        std::string& line = renewed[i];
        // Only header-kind lines before the body are rewritten, so a ruling that quotes either
        // mark is left alone.
        const bool inHeader = i < header && isHeaderLine(line);
        if (inHeader && contains(line, SummaryMark))
            line = std::string(SummaryMark) + std::string(42, ' ') + "Updated " + check.AddUpdated;
        else if (inHeader && contains(line, SinceMark))
            line = "A '+' is used to mark changes since the " + check.LastUpdated + " release.";
        else if (!line.empty() && line[0] == '+')
            line[0] = ' ';
    }

    // The changed card blocks: a later block of the same card wins.
    const std::vector<TRulingBlock> installed = RulingBlocks(renewed);
    std::unordered_map<std::string_view, std::size_t> installedByName;
    // try_emplace keeps the first block of a card listed twice in the summary, and that block is
    // the one replaced.
    for (std::size_t b = 0; b < installed.size(); ++b)
        installedByName.try_emplace(installed[b].Name, b);
    const std::vector<TRulingBlock> changed = RulingBlocks(changeLines);
    std::unordered_map<std::size_t, const TRulingBlock*> replacement;
    std::unordered_map<std::string_view, const TRulingBlock*> newByName;
    // Plain assignment: a card listed twice in the changes file takes its later block.
    for (const TRulingBlock& block : changed) {
        if (const auto found = installedByName.find(block.Name); found != installedByName.end())
            replacement[found->second] = &block;
        else
            newByName[block.Name] = &block;
    }
    // New cards in alphabetical order; names that differ only in case stay apart.
    std::vector<std::pair<std::string_view, const TRulingBlock*>> newCards(newByName.begin(),
                                                                           newByName.end());
    // unordered_map order is unspecified, so the byte comparison breaks CardLineLess ties and the
    // result is the same on every run.
    std::sort(newCards.begin(), newCards.end(), [](const auto& a, const auto& b) {
        return CardLineLess(a.first, b.first) ||
               (!CardLineLess(b.first, a.first) && a.first < b.first);
    });
    // A new card goes before the first installed block whose name sorts after it.
    std::unordered_map<std::size_t, std::vector<const TRulingBlock*>> insertBefore;
    std::vector<const TRulingBlock*> appended;
    for (const auto& [name, block] : newCards) {
        // Placement assumes the installed blocks are already in CardLineLess order. Since newCards
        // is sorted, each insertBefore list is sorted too, and a name sorting after every block is
        // appended.
        std::size_t b = 0;
        while (b < installed.size() && !CardLineLess(name, installed[b].Name))
            ++b;
        if (b < installed.size())
            insertBefore[b].push_back(block);
        else
            appended.push_back(block);
    }

    std::vector<std::string> out;
    out.reserve(renewed.size() + changeLines.size());
    const auto copyBlock = [&](const std::vector<std::string>& from, const TRulingBlock& block) {
        out.insert(out.end(), from.begin() + static_cast<std::ptrdiff_t>(block.First),
                   from.begin() + static_cast<std::ptrdiff_t>(block.End));
    };
    std::size_t next = 0; // the next installed line not yet copied
    // Each round copies the gap before the block (blank lines, or the header on the first round),
    // then the new cards sorting before it, each followed by an empty line, then the block itself,
    // taken from the changes file when it changed. Installed A and C with changes B and C give A,
    // gap, B, empty line, new C.
    for (std::size_t b = 0; b < installed.size(); ++b) {
        const TRulingBlock& block = installed[b];
        out.insert(out.end(), renewed.begin() + static_cast<std::ptrdiff_t>(next),
                   renewed.begin() + static_cast<std::ptrdiff_t>(block.First));
        if (const auto inserts = insertBefore.find(b); inserts != insertBefore.end()) {
            for (const TRulingBlock* added : inserts->second) {
                copyBlock(changeLines, *added);
                out.emplace_back();
            }
        }
        if (const auto with = replacement.find(b); with != replacement.end())
            copyBlock(changeLines, *with->second);
        else
            copyBlock(renewed, block);
        next = block.End;
    }
    out.insert(out.end(), renewed.begin() + static_cast<std::ptrdiff_t>(next), renewed.end());
    for (const TRulingBlock* added : appended) {
        // Each appended card is preceded by an empty line unless the output already ends with one.
        if (!out.empty() && !out.back().empty())
            out.emplace_back();
        copyBlock(changeLines, *added);
    }
    return out;
}

TRulingsUpdateResult UpdateRulings(TCardDatabase& db, const std::vector<std::string>& changeLines,
                                   const TRulingsCheck& check) {
    TRulingsUpdateResult result;
    if (LooksLikeUtf16(changeLines)) {
        result.Error = Utf16Message("the rulings file");
        return result;
    }
    if (check.AddUpdated.empty() || changeLines.empty())
        return result;
    if (RulingsAlreadyApplied(check)) {
        result.Error = "the changes file of " + check.AddUpdated +
                       " is already applied: the installed summary carries the same date. "
                       "Choose the changes file of a later release";
        return result;
    }
    // The whole update holds the lock: the changes go into the summary as it is now.
    const TDataChange dataChange(db, {RuleFile});
    if (!dataChange.Ok()) {
        result.Error = dataChange.Error();
        result.ChangedOnDisk = dataChange.ChangedOnDisk();
        return result;
    }
    // An unreadable summary is held as an empty list, so saving it would replace the file with
    // nothing.
    if (UnreadableDataFile(db, RuleFile)) {
        result.Error = "the rulings summary \"" + db.DataDir + std::string(RuleFile) +
                       "\" could not be read, so it is not written either";
        return result;
    }
    const std::string backupName = RulingsBackupName(db.DataDir, check.LastUpdated);
    const TWriteResult backup = SaveDataFile(db, backupName, db.RuleLines);
    if (!backup.Ok) {
        result.Error = backup.Error;
        return result;
    }
    std::vector<std::string> lines = UpdatedRuleLines(db.RuleLines, changeLines, check);
    const TWriteResult saved = SaveDataFile(db, RuleFile, lines);
    // On failure the backup stays on disk and RuleLines keeps the old lines.
    if (!saved.Ok) {
        result.Error = saved.Error;
        return result;
    }
    db.RuleLines = std::move(lines);
    result.Backup = backupName;
    result.Done = true;
    return result;
}

} // namespace zandor
