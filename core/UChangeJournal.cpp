#include "core/UChangeJournal.h"

#include "core/UTextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandor {

namespace {

std::string keptPath(const std::string& path) {
    const std::string folder = ExtractFileDir(path);
    const std::string name = "." + ExtractFileName(path) + std::string(KeptSuffix);
    return folder.empty() ? name : IncludeTrailingSeparator(folder) + name;
}

std::string journalPath(const std::string& folder) {
    return IncludeTrailingSeparator(folder) + std::string(JournalFile);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A second name for the file's data; a copy where the file system has no such names.
bool keep(const std::string& path, const std::string& kept) {
    ::unlink(kept.c_str());
    if (::link(path.c_str(), kept.c_str()) == 0)
        return true;
    std::string contents;
    if (!ReadWholeFile(path, contents, nullptr, 1LL << 40))
        return false;
    return CurrentFileWriter().WriteFile(kept, contents).Ok;
}

// The kept files lying in folder, by their full paths.
std::vector<std::string> keptFiles(const std::string& folder) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() > KeptSuffix.size() + 1 && name.front() == '.' &&
            name.substr(name.size() - KeptSuffix.size()) == KeptSuffix)
            found.push_back(IncludeTrailingSeparator(folder) + std::string(name));
    }
    ::closedir(dir);
    return found;
}

} // namespace

TChangeJournal::TChangeJournal(std::string folder, const std::vector<std::string>& paths)
    : m_folder(folder.empty() ? std::string(".") : std::move(folder)) {
    std::string journal;
    for (const std::string& named : paths) {
        // A write through a link replaces the file the link names: that file is kept.
        const std::string path = ResolveFileLinks(named);
        TKept file{path, {}};
        if (FileExists(path)) {
            file.Kept = keptPath(path);
            if (!keep(path, file.Kept)) {
                m_error = "Cannot keep a copy of \"" + path + "\": " + std::strerror(errno);
                for (const TKept& done : m_files)
                    if (!done.Kept.empty())
                        ::unlink(done.Kept.c_str());
                ::unlink(file.Kept.c_str());
                m_done = true;
                return;
            }
        }
        journal += (file.Kept.empty() ? "new\t" : "kept\t") + path + "\n";
        m_files.push_back(std::move(file));
    }
    // The journal is the point of no return for a kill: before it is whole, the files are
    // untouched; after it, each one can be put back.
    const TWriteResult written = CurrentFileWriter().WriteFile(journalPath(m_folder), journal);
    if (!written.Ok) {
        m_error = written.Error;
        for (const TKept& done : m_files)
            if (!done.Kept.empty())
                ::unlink(done.Kept.c_str());
        m_done = true;
    }
}

TChangeJournal::~TChangeJournal() {
    if (!m_done)
        Rollback();
}

void TChangeJournal::Commit() {
    if (m_done)
        return;
    m_done = true;
    ::unlink(journalPath(m_folder).c_str());
    syncFolder(m_folder);
    for (const TKept& file : m_files)
        if (!file.Kept.empty())
            ::unlink(file.Kept.c_str());
}

std::string TChangeJournal::Rollback() {
    if (m_done)
        return {};
    m_done = true;
    std::string failed;
    for (const TKept& file : m_files) {
        const bool back = file.Kept.empty() ? (::unlink(file.Path.c_str()) == 0 || errno == ENOENT)
                                            : ::rename(file.Kept.c_str(), file.Path.c_str()) == 0;
        // A file never replaced is still the kept one under both names, and the rename
        // leaves both: the second name goes.
        if (!file.Kept.empty())
            ::unlink(file.Kept.c_str());
        if (!back)
            failed += "\"" + file.Path + "\" was changed and could not be put back.\n";
    }
    syncFolder(m_folder);
    if (failed.empty())
        ::unlink(journalPath(m_folder).c_str());
    syncFolder(m_folder);
    if (!failed.empty())
        failed.pop_back();
    return failed;
}

bool HasInterruptedChange(const std::string& folder) {
    return FileExists(journalPath(folder)) || !keptFiles(folder).empty();
}

bool RecoverInterruptedChange(const std::string& folder) {
    bool restored = false;
    std::string journal;
    if (ReadWholeFile(journalPath(folder), journal)) {
        std::vector<std::string> lines;
        SplitLines(journal, lines);
        for (const std::string& line : lines) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            const std::string path = line.substr(tab + 1);
            // Only files of this folder are put back: a journal names nothing else.
            if (ExtractFileDir(path) != ExtractFileDir(journalPath(folder)))
                continue;
            if (line.compare(0, tab, "kept") == 0) {
                const std::string kept = keptPath(path);
                if (FileExists(kept) && !SameFile(kept, path) &&
                    ::rename(kept.c_str(), path.c_str()) == 0)
                    restored = true;
            } else if (line.compare(0, tab, "new") == 0) {
                if (::unlink(path.c_str()) == 0)
                    restored = true;
            }
        }
        syncFolder(folder);
        ::unlink(journalPath(folder).c_str());
    }
    // Kept files without a journal: the change was whole, or never began.
    for (const std::string& kept : keptFiles(folder))
        ::unlink(kept.c_str());
    syncFolder(folder);
    return restored;
}

} // namespace zandor
