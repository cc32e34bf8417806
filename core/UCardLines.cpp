/*
 * Keeps the card list as string views into one shared, read-only text, with each changed line
 * copied into a string the list owns. LoadFile reads the file into memory and SplitLineViews cuts
 * it into views. The changing methods call touch(), which bumps the version so that derived()
 * rebuilds its per-name chains and run ends before FirstReachable next uses them. Copies share the
 * text but duplicate the other list's owned lines, whose storage dies with that list.
 */
#include "core/UCardLines.h"

#include "core/UCardDatabase.h"
#include "core/UTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandor {

namespace {

// The views of the lines point into m_text, so the object is held by shared_ptr and lives as long
// as any list that shares it.
class TStringText final : public TCardText {
public:
    explicit TStringText(std::string text) : m_text(std::move(text)) {}
    std::string_view Text() const override { return m_text; }

private:
    std::string m_text;
};

// The file is read into the program's own memory, not mapped: a file rewritten in place by
// another program (a copy, a backup tool) can then neither end the program with a bus
// error nor change the lines under it.
std::shared_ptr<const TCardText> readFile(const std::string& path, std::string* reason) {
    std::string contents;
    if (!ReadWholeFile(path, contents, reason, CardListLimits.MaxBytes))
        return nullptr;
    return std::make_shared<TStringText>(std::move(contents));
}

} // namespace

// "Shock\tM19" gives "Shock"; a line without a TAB gives an empty name, which derived() leaves out
// of its chains and which breaks a run.
std::string_view LineName(std::string_view line) {
    const std::size_t tab = line.find('\t');
    return tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
}

bool SplitLineViews(std::string_view text, std::vector<std::string_view>& lines,
                    std::size_t maxLines) {
    lines.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    // Card lists end their lines with CR LF, so the search is for LF, at memory speed;
    // a lone CR inside a line is found afterwards in the (short) line itself.
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
        // A CR directly before the LF, or at the very end of the text, is not lone; it is cut off
        // at the push below. Example: "a\r\nb\rc\n" gives "a", "b" and "c", and the final LF adds
        // no empty line.
        while (cr && cr + 1 < stop) {
            // A lone CR ends a line too.
            if (lines.size() == maxLines)
                return false;
            lines.emplace_back(p, static_cast<std::size_t>(cr - p));
            p = cr + 1;
            cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
        }
        // The check comes before each push, so a text of exactly maxLines lines still returns
        // true.
        if (lines.size() == maxLines)
            return false;
        lines.emplace_back(p, static_cast<std::size_t>((cr ? cr : stop) - p));
        p = lf ? lf + 1 : end;
    }
    return true;
}

TCardLines::TCardLines(const std::vector<std::string>& lines) {
    *this = lines;
}

TCardLines::TCardLines(std::initializer_list<std::string_view> lines) {
    *this = lines;
}

TCardLines::TCardLines(const TCardLines& other) {
    copyFrom(other);
}

TCardLines::TCardLines(TCardLines&& other) noexcept
    : m_text(std::move(other.m_text)), m_lines(std::move(other.m_lines)),
      m_owned(std::move(other.m_owned)) {
    // Resetting other bumps its version, so its derived table, which was not moved, no longer
    // counts as built for it.
    other.clear();
}

TCardLines::~TCardLines() = default;

TCardLines& TCardLines::operator=(const TCardLines& other) {
    if (this != &other) {
        copyFrom(other);
        // Without touch the version would stay equal to that of the old derived table, and the
        // table would be taken as valid for the new lines.
        touch();
    }
    return *this;
}

TCardLines& TCardLines::operator=(TCardLines&& other) noexcept {
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_lines = std::move(other.m_lines);
        m_owned = std::move(other.m_owned);
        touch();
        other.clear();
    }
    return *this;
}

// Example: "ab" and "c" become the text "abc" with views [0,2) and [2,3); no line ends are stored.
// The views are taken from the shared object's text after the move, so they point at the final
// buffer.
TCardLines& TCardLines::operator=(const std::vector<std::string>& lines) {
    // One text for all lines, so that they sit side by side as read lines do.
    std::size_t length = 0;
    for (const std::string& line : lines)
        length += line.size();
    std::string text;
    text.reserve(length);
    for (const std::string& line : lines)
        text += line;
    auto shared = std::make_shared<TStringText>(std::move(text));
    const std::string_view all = shared->Text();
    std::vector<std::string_view> views;
    views.reserve(lines.size());
    std::size_t at = 0;
    for (const std::string& line : lines) {
        views.push_back(all.substr(at, line.size()));
        at += line.size();
    }
    m_text = std::move(shared);
    m_lines = std::move(views);
    m_owned.clear();
    touch();
    return *this;
}

TCardLines& TCardLines::operator=(std::initializer_list<std::string_view> lines) {
    std::vector<std::string> copies;
    copies.reserve(lines.size());
    for (std::string_view line : lines)
        copies.emplace_back(line);
    return *this = copies;
}

bool operator==(const TCardLines& a, const TCardLines& b) {
    // Compares the content of the lines, not whether they share a buffer.
    return a.m_lines == b.m_lines;
}

bool operator==(const TCardLines& a, const std::vector<std::string>& b) {
    return std::equal(a.m_lines.begin(), a.m_lines.end(), b.begin(), b.end(),
                      [](std::string_view x, const std::string& y) { return x == y; });
}

bool TCardLines::LoadFile(const std::string& path, std::string* reason) {
    std::shared_ptr<const TCardText> text = readFile(path, reason);
    if (!text)
        return false;
    std::vector<std::string_view> views;
    if (!SplitLineViews(text->Text(), views, MaxCardListLines)) {
        if (reason)
            *reason = "has more than " + std::to_string(MaxCardListLines) +
                      " lines; no card list has that many";
        return false;
    }
    // The members are set only after reading and splitting both succeed, so a failure leaves the
    // list as it was.
    m_text = std::move(text);
    m_lines = std::move(views);
    m_owned.clear();
    touch();
    return true;
}

void TCardLines::SetText(std::string text) {
    auto shared = std::make_shared<TStringText>(std::move(text));
    std::vector<std::string_view> views;
    // No line limit applies here, so the split always succeeds.
    SplitLineViews(shared->Text(), views);
    m_text = std::move(shared);
    m_lines = std::move(views);
    m_owned.clear();
    touch();
}

std::vector<std::string> TCardLines::Lines() const {
    return std::vector<std::string>(m_lines.begin(), m_lines.end());
}

bool TCardLines::inText(std::string_view line) const {
    if (!m_text)
        return false;
    const std::string_view all = m_text->Text();
    // A view outside the shared text is one of the owned copies.
    return line.data() >= all.data() && line.data() + line.size() <= all.data() + all.size();
}

std::string_view TCardLines::own(std::string_view line) {
    if (line.empty())
        return {};
    // The unique_ptr keeps each string at a fixed address while m_owned grows, so the returned
    // view stays valid.
    m_owned.push_back(std::make_unique<std::string>(line));
    return *m_owned.back();
}

void TCardLines::copyFrom(const TCardLines& other) {
    // The text is shared (it never changes); changed lines are copied, so that each list
    // owns what its views point into.
    std::vector<std::unique_ptr<std::string>> owned;
    // Views into other's text stay as they are; views into its owned copies are copied again
    // below.
    std::vector<std::string_view> lines = other.m_lines;
    m_owned.swap(owned);
    m_text = other.m_text;
    for (std::string_view& line : lines)
        if (!line.empty() && !other.inText(line))
            line = own(line);
    m_lines = std::move(lines);
}

void TCardLines::compact() {
    // The old copies are moved aside rather than freed, because own() reads each line from them;
    // they are freed only when the function returns.
    std::vector<std::unique_ptr<std::string>> old;
    old.swap(m_owned);
    for (std::string_view& line : m_lines)
        if (!line.empty() && !inText(line))
            line = own(line);
}

void TCardLines::clear() {
    m_lines.clear();
    m_owned.clear();
    m_text.reset();
    touch();
}

void TCardLines::push_back(std::string_view line) {
    const std::string_view kept = own(line);
    m_lines.push_back(kept);
    touch();
}

void TCardLines::Insert(std::size_t index, std::string_view line) {
    const std::string_view kept = own(line);
    // An index past the end appends the line.
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_lines.size())),
                   kept);
    touch();
}

void TCardLines::Erase(std::size_t index) {
    if (index < m_lines.size())
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    touch();
}

void TCardLines::Replace(std::size_t index, std::string_view line) {
    if (index < m_lines.size()) {
        m_lines[index] = own(line);
        // Lines replaced again and again leave their old copies behind; drop them once
        // they outnumber the lines.
        if (m_owned.size() > 2 * m_lines.size() + 64)
            compact();
    }
    touch();
}

void TCardLines::Sort() {
    // A stable sort keeps lines that compare equal in their previous order.
    std::stable_sort(m_lines.begin(), m_lines.end(), CardLineLess);
    touch();
}

void TCardLines::resize(std::size_t size) {
    // Growing adds empty views, which need no storage.
    m_lines.resize(size);
    touch();
}

const TCardLines::TDerived& TCardLines::derived() const {
    // The Head keys are views into the lines, so they are valid only while the version is
    // unchanged.
    if (m_derived.Version == m_version)
        return m_derived;
    TDerived& d = m_derived;
    const auto n = static_cast<std::uint32_t>(m_lines.size());
    d.Head.clear();
    d.Head.reserve(m_lines.size());
    d.Next.assign(n, none);
    d.RunEnd.assign(n, n);
    // Backwards, so that each name's chain runs in list order.
    for (std::uint32_t i = n; i-- > 0;) {
        const std::string_view name = LineName(m_lines[i]);
        if (!name.empty()) {
            auto [slot, inserted] = d.Head.try_emplace(name, i);
            if (!inserted) {
                d.Next[i] = slot->second;
                slot->second = i;
            }
        }
        if (i + 1 < n) {
            const std::string_view nextName = LineName(m_lines[i + 1]);
            const bool same = !name.empty() && !nextName.empty() && name[0] == nextName[0];
            d.RunEnd[i] = same ? d.RunEnd[i + 1] : i + 1;
        }
    }
    d.Version = m_version;
    return d;
}

} // namespace zandor
