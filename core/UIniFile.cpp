/*
 * Keeps a settings file as a list of text lines and reads and edits them in place, so that
 * comments, order and quoting outside the touched lines stay as they were. Every read first
 * compares the file's stamp with the one last seen and reads the file again when another program
 * changed it. Lookups go through a lazily built index of first sections and first keys; any insert
 * or erase of a line must call linesChanged so the index is rebuilt. Every write runs its change
 * inside write, which takes the folder lock, refreshes, edits the lines, checks limits and saves.
 */
#include "core/UIniFile.h"

#include <charconv>
#include <utility>

namespace zandor {

namespace {

constexpr std::size_t npos = std::string::npos;

// Only ASCII letters are folded, so bytes of UTF-8 letters are compared exactly as they are.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "[name]" gives name; anything else is no section header.
bool sectionName(std::string_view line, std::string_view& name) {
    // Text after the closing bracket is ignored, so "[Main] ; note" gives "Main"; "[Main" has no
    // close and is read as an ordinary key line.
    line = TrimView(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = TrimView(line.substr(1, close - 1));
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// Only ';' starts a comment; a line starting with '#' is read as a key.
bool isComment(std::string_view line) {
    line = TrimView(line);
    return line.empty() || line.front() == ';';
}

// The key of a key=value line; a line without "=" is a key with an empty value.
std::string_view lineKey(std::string_view line) {
    const std::size_t eq = line.find('=');
    return TrimView(eq == std::string_view::npos ? line : line.substr(0, eq));
}

// Worked example: `Name = "a b"` gives `a b`, while a lone `"` stays as it is because it is
// shorter than two characters.
std::string_view lineValue(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {};
    std::string_view value = TrimView(line.substr(eq + 1));
    // Private-profile readers drop one pair of surrounding quotes.
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                              (value.front() == '\'' && value.back() == '\'')))
        value = value.substr(1, value.size() - 2);
    return value;
}

// from_chars takes no leading '+', so it is dropped here; text after the digits ("12px", "0x10")
// makes the whole value invalid, as does overflow, and the caller then uses its default.
std::optional<long long> parseInteger(std::string_view text) {
    text = TrimView(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

// Strings of different lengths never match, so no byte-by-byte walk is needed for them.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string_view TrimView(std::string_view text) {
    // Every byte up to the space, control characters included, counts as blank; the unsigned cast
    // keeps bytes of multi-byte characters from being taken as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

TIniFile::TIniFile(std::string fileName) {
    Open(std::move(fileName));
}

// The old lines are cleared before the read, so a failed Open leaves an empty file rather than the
// previous one's lines. A missing file sets no problem, so it can still be created by a write.
bool TIniFile::Open(std::string fileName, std::string* reason) {
    m_fileName = std::move(fileName);
    m_lines.clear();
    m_problem.clear();
    linesChanged();
    // Taken before the read: a change made while the file is read shows at the next look.
    m_stamp = StampOf(m_fileName);
    std::string why;
    auto lines = ReadTextLines(m_fileName, &why);
    if (!lines) {
        // An unreadable file keeps the stamp taken above, so Refresh sees no change and does not
        // read it again, and the problem text blocks every write.
        if (m_stamp.Exists)
            m_problem = why;
        if (reason)
            *reason = why;
        return false;
    }
    m_lines = std::move(*lines);
    return true;
}

void TIniFile::LoadFromText(std::string fileName, std::string_view text) {
    m_fileName = std::move(fileName);
    m_problem.clear();
    SplitLines(text, m_lines);
    linesChanged();
    // With no file name no stamp is kept, and Refresh returns at once, so the given text stays;
    // with a name, the text is replaced as soon as the file on disk differs from the stamp taken
    // here.
    m_stamp = m_fileName.empty() ? TFileStamp{} : StampOf(m_fileName);
}

bool TIniFile::Refresh() {
    if (m_fileName.empty())
        return true;
    const TFileStamp now = StampOf(m_fileName);
    if (now == m_stamp)
        return true;
    if (!now.Exists) {
        // Removed since: the next write makes it anew.
        m_lines.clear();
        linesChanged();
        m_stamp = now;
        return true;
    }
    // On a failed read the old lines and the old stamp are both kept, so the next call tries
    // again.
    auto lines = ReadTextLines(m_fileName);
    if (!lines)
        return false;
    m_lines = std::move(*lines);
    linesChanged();
    m_stamp = now;
    return true;
}

// The result of Refresh is dropped here, so a file that cannot be read now is served from the
// lines last read.
void TIniFile::refreshForRead() const {
    // Only the lines and what derives from them change: the file as it is now.
    const_cast<TIniFile*>(this)->Refresh();
}

const std::vector<std::string>& TIniFile::Lines() const {
    refreshForRead();
    return m_lines;
}

const std::unordered_map<std::string, TIniFile::TSectionIndex>& TIniFile::index() const {
    if (m_indexed)
        return m_index;
    m_index.clear();
    TSectionIndex* current = nullptr;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (sectionName(m_lines[i], name)) {
            if (current)
                current->Range.end = i;
            // A name that comes again is read from its first section only.
            const auto [at, added] = m_index.try_emplace(lowered(name));
            current = added ? &at->second : nullptr;
            if (current)
                current->Range = {i, m_lines.size()};
            continue;
        }
        // Keys of lines that come before the first header have no section and are never indexed.
        if (current && !isComment(m_lines[i]))
            current->Keys.try_emplace(lowered(lineKey(m_lines[i])), i);
    }
    if (current)
        current->Range.end = m_lines.size();
    m_indexed = true;
    return m_index;
}

bool TIniFile::findSection(std::string_view section, TSectionRange& range) const {
    const auto& sections = index();
    const auto found = sections.find(lowered(TrimView(section)));
    if (found == sections.end())
        return false;
    range = found->second.Range;
    return true;
}

// The range must still be the one the index holds for that header's name; a range from before the
// lines changed, whose header line now holds another section or no header, gives npos.
std::size_t TIniFile::findKey(const TSectionRange& range, std::string_view key) const {
    const auto& sections = index();
    std::string_view name;
    if (range.header >= m_lines.size() || !sectionName(m_lines[range.header], name))
        return npos;
    const auto section = sections.find(lowered(name));
    if (section == sections.end() || section->second.Range.header != range.header)
        return npos;
    const auto found = section->second.Keys.find(lowered(TrimView(key)));
    return found == section->second.Keys.end() ? npos : found->second;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    refreshForRead();
    TSectionRange range;
    if (!findSection(section, range))
        return std::string(defaultValue);
    const std::size_t line = findKey(range, key);
    if (line == npos)
        return std::string(defaultValue);
    return std::string(lineValue(m_lines[line]));
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

long long TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                long long defaultValue) const {
    refreshForRead();
    TSectionRange range;
    if (!findSection(section, range))
        return defaultValue;
    const std::size_t line = findKey(range, key);
    if (line == npos)
        return defaultValue;
    // A value that is no integer (for example "yes") falls back to the default, just as a missing
    // key does.
    return parseInteger(lineValue(m_lines[line])).value_or(defaultValue);
}

TDate TIniFile::ReadDate(std::string_view section, std::string_view key,
                         const TDate& defaultValue) const {
    // An absent key reads as empty text; any text that ParseShortDate rejects gives the default.
    const std::string text = ReadString(section, key, "");
    return ParseShortDate(text).value_or(defaultValue);
}

void TIniFile::setString(std::string_view section, std::string_view key, std::string_view value) {
    // The key is trimmed and the value is written as given. A read trims the value and drops one
    // pair of quotes, so writing `"x"` reads back as `x`.
    const std::string line = std::string(TrimView(key)) + "=" + std::string(value);
    TSectionRange range;
    if (!findSection(section, range)) {
        // A new section is appended at the end of the file, directly after the last line, with no
        // blank line before it.
        m_lines.push_back("[" + std::string(TrimView(section)) + "]");
        m_lines.push_back(line);
        linesChanged();
        return;
    }
    const std::size_t existing = findKey(range, key);
    if (existing != npos) {
        // The same key in its place: the index still holds.
        m_lines[existing] = line;
        return;
    }
    // A new key goes after the section's last entry, before any blank lines that part it
    // from the next section.
    std::size_t at = range.end;
    while (at > range.header + 1 && TrimView(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    linesChanged();
}

TWriteResult TIniFile::write(const std::function<void()>& change) {
    // With no name the change is still made on the lines in memory, but nothing is saved.
    if (m_fileName.empty()) {
        change();
        return {false, "The settings file has no name."};
    }
    if (!m_problem.empty())
        return {false, "\"" + m_fileName + "\" could not be read when it was opened (" + m_problem +
                           "), so it is not written either; nothing was changed"};
    const std::string folder = ExtractFileDir(m_fileName);
    // The lock is taken before the refresh and held until the save, so no other writer can change
    // the file between this read and the save.
    const TDataLock lock(folder.empty() ? std::string(".") : folder);
    if (!lock.Held())
        return {false, lock.Error()};
    if (!Refresh())
        return {false, "\"" + m_fileName +
                           "\" was changed by another program and cannot be read now; nothing "
                           "was written"};
    // The change runs on the lines just read from disk, so hand edits made since the last read are
    // kept in the file that is saved.
    change();
    const std::string text = JoinLines(m_lines);
    if (std::string beyond = BeyondLimits(m_fileName, m_lines.size(), text.size(), DataTextLimits);
        !beyond.empty()) {
        // The change is dropped: the lines go back to the file.
        m_stamp = {};
        m_stamp.Size = -1; // no file has this stamp
        Refresh();
        return {false, std::move(beyond)};
    }
    TWriteResult written = CurrentFileWriter().WriteFile(m_fileName, text);
    // The stamp is taken after the save, so the next read does not read this program's own save
    // back in.
    m_stamp = StampOf(m_fileName);
    return written;
}

TWriteResult TIniFile::WriteString(std::string_view section, std::string_view key,
                                   std::string_view value) {
    return write([&] { setString(section, key, value); });
}

TWriteResult
TIniFile::WriteStrings(std::string_view section,
                       const std::vector<std::pair<std::string, std::string>>& values) {
    // All keys go in under one lock and one save; a key named twice in values ends with its last
    // value.
    return write([&] {
        for (const auto& [key, value] : values)
            setString(section, key, value);
    });
}

TWriteResult TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

TWriteResult TIniFile::WriteInteger(std::string_view section, std::string_view key,
                                    long long value) {
    return WriteString(section, key, std::to_string(value));
}

TWriteResult TIniFile::WriteDate(std::string_view section, std::string_view key,
                                 const TDate& value) {
    return WriteString(section, key, FormatShortDate(value));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    refreshForRead();
    std::vector<std::string> keys;
    TSectionRange range;
    if (!findSection(section, range))
        return keys;
    // Every non-comment line counts, so a key that appears twice is listed twice, although lookups
    // see only its first line.
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (!isComment(m_lines[i]))
            keys.emplace_back(lineKey(m_lines[i]));
    return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
    refreshForRead();
    std::vector<std::string> values;
    TSectionRange range;
    if (!findSection(section, range))
        return values;
    // Each line is rebuilt from its trimmed key and unquoted value, so spacing around '=' and
    // quotes are lost, and a line without '=' comes out as "key=".
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (!isComment(m_lines[i]))
            values.push_back(std::string(lineKey(m_lines[i])) + "=" +
                             std::string(lineValue(m_lines[i])));
    return values;
}

std::vector<std::string> TIniFile::ReadSections() const {
    refreshForRead();
    std::vector<std::string> names;
    // The raw lines are walked instead of the index, so names keep their case and a name used by
    // two sections is listed twice.
    for (const std::string& line : m_lines) {
        std::string_view name;
        if (sectionName(line, name))
            names.emplace_back(name);
    }
    return names;
}

bool TIniFile::SectionExists(std::string_view section) const {
    refreshForRead();
    TSectionRange range;
    return findSection(section, range);
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    refreshForRead();
    TSectionRange range;
    return findSection(section, range) && findKey(range, key) != npos;
}

TWriteResult TIniFile::EraseSection(std::string_view section) {
    return write([&] {
        TSectionRange range;
        if (!findSection(section, range))
            return;
        // The range runs up to the next header, so the section's trailing blank lines go with it;
        // only the first section of that name is removed.
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        linesChanged();
    });
}

TWriteResult TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    return write([&] {
        TSectionRange range;
        if (!findSection(section, range))
            return;
        const std::size_t line = findKey(range, key);
        if (line == npos)
            return;
        // Only the first line of the key is removed; a later duplicate in the same section becomes
        // the one that is read.
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
        linesChanged();
    });
}

TWriteResult TIniFile::WriteSectionValues(std::string_view section,
                                          const std::vector<std::string>& lines) {
    return write([&] {
        TSectionRange range;
        std::vector<std::string> block;
        block.push_back("[" + std::string(TrimView(section)) + "]");
        // The given lines are inserted as they are, without checking that they are key=value
        // lines.
        block.insert(block.end(), lines.begin(), lines.end());
        linesChanged();
        if (!findSection(section, range)) {
            m_lines.insert(m_lines.end(), block.begin(), block.end());
            linesChanged();
            return;
        }
        // Keep the blank lines that part the section from the next one.
        std::size_t end = range.end;
        while (end > range.header + 1 && TrimView(m_lines[end - 1]).empty())
            --end;
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(range.header), block.begin(),
                       block.end());
        linesChanged();
    });
}

} // namespace zandor
