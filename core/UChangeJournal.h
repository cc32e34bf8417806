// The journal of a change that spans several files of the data folder: the old files are
// kept (as second names of the same data, so keeping costs nothing) and named in a journal
// before the first file is written; the journal goes once the last file is written. A kill
// at any point leaves either the journal, and the next start puts the old files back, or
// none, and the change is whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zandor {

inline constexpr std::string_view JournalFile = ".zandor-journal";
// The kept old file of "name" is ".name" + KeptSuffix beside it.
inline constexpr std::string_view KeptSuffix = ".zandor-before";

class TChangeJournal {
public:
    // Keeps the files of paths as they are and writes the journal into folder. The files
    // must lie in folder.
    TChangeJournal(std::string folder, const std::vector<std::string>& paths);
    // Puts the old files back unless Commit was called.
    ~TChangeJournal();
    TChangeJournal(const TChangeJournal&) = delete;
    TChangeJournal& operator=(const TChangeJournal&) = delete;

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Every file is written: the change is whole.
    void Commit();
    // A file could not be written: the old files go back. Returns what could not be put
    // back, one sentence a file; empty when all are back.
    std::string Rollback();

private:
    struct TKept {
        std::string Path; // the file as the change writes it
        std::string Kept; // its old data, or empty when it did not exist
    };
    std::string m_folder;
    std::vector<TKept> m_files;
    std::string m_error;
    bool m_done = false;
};

// Finishes a change a kill interrupted in folder: with a journal the old files go back,
// kept files without one are removed. True when something was put back. Called under the
// folder's lock.
bool RecoverInterruptedChange(const std::string& folder);
// Whether folder holds a journal or kept files to recover.
bool HasInterruptedChange(const std::string& folder);

} // namespace zandor
