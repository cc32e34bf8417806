// The settings file: an INI file with private-profile semantics. Sections and keys are
// matched without regard to case, absent keys yield the caller's default, reads see the
// file as it is on disk, and every write goes into the file as it is on disk at that moment
// (hand edits made meanwhile stay), under the folder's lock, saved at once (atomically).
#pragma once

#include "core/UDataLock.h"
#include "core/UDate.h"
#include "core/UTextFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zandor {

class TIniFile {
public:
    TIniFile() = default;
    // Opens the file; a missing or unreadable file reads as empty, the first write creates it.
    explicit TIniFile(std::string fileName);
    // False, with the system's reason, when the file could not be read (it then reads as empty).
    bool Open(std::string fileName, std::string* reason = nullptr);
    // Takes the file's contents from text instead of the disk; writes still go to FileName.
    void LoadFromText(std::string fileName, std::string_view text);

    const std::string& FileName() const { return m_fileName; }
    // Reads the file again when another program changed it since it was last read or
    // written; false (the lines kept) when it is there but cannot be read now.
    bool Refresh();
    // Why the file could not be read when it was opened although it is there; such a file
    // is never written. Empty when it was read or did not exist.
    const std::string& OpenProblem() const { return m_problem; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // True for any integer other than 0; text that is no integer gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    long long ReadInteger(std::string_view section, std::string_view key,
                          long long defaultValue) const;
    TDate ReadDate(std::string_view section, std::string_view key, const TDate& defaultValue) const;

    TWriteResult WriteString(std::string_view section, std::string_view key,
                             std::string_view value);
    // Sets several keys of one section with a single save; every other line of the file
    // (comments, other keys, their quoting) stays as it is.
    TWriteResult WriteStrings(std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& values);
    TWriteResult WriteBool(std::string_view section, std::string_view key, bool value);
    TWriteResult WriteInteger(std::string_view section, std::string_view key, long long value);
    TWriteResult WriteDate(std::string_view section, std::string_view key, const TDate& value);

    // The keys of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The lines of a section as key=value, in file order.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    std::vector<std::string> ReadSections() const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    TWriteResult EraseSection(std::string_view section);
    TWriteResult DeleteKey(std::string_view section, std::string_view key);
    // Replaces a whole section by the given key=value lines, keeping its place in the file.
    TWriteResult WriteSectionValues(std::string_view section,
                                    const std::vector<std::string>& lines);

    // The file as it would be written now.
    const std::vector<std::string>& Lines() const;

private:
    struct TSectionRange {
        std::size_t header = 0; // index of the "[name]" line
        std::size_t end = 0;    // one past the section's last line
    };
    // The first section of each name with its keys, so that a lookup is a probe, not a
    // walk from the top of the file; rebuilt after a line is added or removed.
    struct TSectionIndex {
        TSectionRange Range;
        std::unordered_map<std::string, std::size_t> Keys; // lower-case key -> its first line
    };
    bool findSection(std::string_view section, TSectionRange& range) const;
    // Index of the key's line in the section, or npos.
    std::size_t findKey(const TSectionRange& range, std::string_view key) const;
    void setString(std::string_view section, std::string_view key, std::string_view value);
    // Brings the lines up to the file before a read.
    void refreshForRead() const;
    const std::unordered_map<std::string, TSectionIndex>& index() const;
    void linesChanged() { m_indexed = false; }
    // One write: under the folder's lock, the file read again when it changed, the change
    // made on its lines, and the file saved.
    TWriteResult write(const std::function<void()>& change);

    std::string m_fileName;
    mutable std::vector<std::string> m_lines;
    mutable TFileStamp m_stamp;
    std::string m_problem;
    mutable bool m_indexed = false;
    mutable std::unordered_map<std::string, TSectionIndex> m_index; // lower-case name
};

// Case-insensitive comparison of the plain letters, as the settings file and the program
// lookups use it.
bool SameText(std::string_view a, std::string_view b);
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text);

} // namespace zandor
