/*
 * Gives a data folder to one holder at a time: across processes through flock on a lock file in
 * the folder, and within this process through a registry keyed by the folder's resolved path. A
 * thread that already holds the folder only deepens its hold, and the outermost destructor
 * unlocks. The lock file carries the holder's process id and program name, which a waiting process
 * reads to name what blocks it. StampOf separately reports a file's identity, size and change
 * time.
 */
#include "core/UDataLock.h"

#include "core/UTextFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zandor {

namespace {

struct THeldLock {
    int Fd = -1;
    int Depth = 0;
    std::thread::id Owner;
};

std::mutex registryMutex;
std::map<std::string, THeldLock>& registry() {
    static std::map<std::string, THeldLock> held;
    return held;
}

std::string& programName() {
    static std::string name = "zandor";
    return name;
}

std::string folderOf(const std::string& dataDir) {
    std::string folder = dataDir;
    // Trailing separators are dropped so that "data/" and "data" match, while a lone "/" stays and
    // an empty path becomes ".".
    while (folder.size() > 1 && folder.back() == PathSeparator())
        folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

// One key per folder, whatever spelling reached it.
std::string keyOf(const std::string& folder) {
    char resolved[PATH_MAX];
    // When realpath fails, for example on a missing folder, the spelling itself is the key.
    if (::realpath(folder.c_str(), resolved))
        return resolved;
    return folder;
}

// "zandor-library (process 4711)" from the lock file's text "4711 zandor-library".
std::string holderOf(int fd) {
    char buffer[256] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return "another program";
    std::string text(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Text without a blank is taken as a bare process id, and an empty read still gives a phrase
    // for the message.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return "a program (process " + text + ")";
    return text.substr(blank + 1) + " (process " + text.substr(0, blank) + ")";
}

} // namespace

TFileStamp StampOf(const std::string& path) {
    TFileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = static_cast<unsigned long long>(info.st_dev);
    stamp.Inode = static_cast<unsigned long long>(info.st_ino);
    stamp.Size = static_cast<long long>(info.st_size);
    // The time is counted in nanoseconds: 2 s and 5 ns give 2000000005.
    stamp.ModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL +
                       static_cast<long long>(info.st_mtim.tv_nsec);
    return stamp;
}

void SetDataLockProgram(std::string name) {
    std::lock_guard guard(registryMutex);
    programName() = std::move(name);
}

bool HoldsDataLock(const std::string& dataDir) {
    std::lock_guard guard(registryMutex);
    const auto found = registry().find(keyOf(folderOf(dataDir)));
    // This is true only for the calling thread, so another thread of this process holding the
    // folder gives false.
    return found != registry().end() && found->second.Owner == std::this_thread::get_id();
}

TDataLock::TDataLock(const std::string& dataDir, int waitMs) {
    const std::string folder = folderOf(dataDir);
    m_key = keyOf(folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int fd = -1;
    while (true) {
        {
            std::lock_guard guard(registryMutex);
            auto& held = registry();
            const auto found = held.find(m_key);
            // Re-entry by the holding thread only raises Depth. An entry owned by another thread
            // makes this one wait without touching the file.
            if (found != held.end() && found->second.Owner == std::this_thread::get_id()) {
                ++found->second.Depth;
                m_held = true;
                return;
            }
            if (found == held.end()) {
                // The file is opened once and kept across retries, and its descriptor is what
                // flock holds.
                if (fd < 0) {
                    const std::string path =
                        IncludeTrailingSeparator(folder) + std::string(DataLockFile);
                    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
                    if (fd < 0) {
                        // A folder where no lock file can be made holds nothing that this
                        // program could write; a missing folder fails at the save itself.
                        held[m_key] = {-1, 1, std::this_thread::get_id()};
                        m_held = true;
                        return;
                    }
                }
                // LOCK_NB keeps the attempt from blocking so that the deadline is checked, and the
                // new note replaces any old text.
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    const std::string note =
                        std::to_string(::getpid()) + " " + programName() + "\n";
                    if (::ftruncate(fd, 0) == 0)
                        (void)!::pwrite(fd, note.data(), note.size(), 0);
                    held[m_key] = {fd, 1, std::this_thread::get_id()};
                    m_held = true;
                    return;
                }
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        // The sleep happens after the mutex scope ends, so the holder can release in the meantime.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // When no file was opened, the wait was on another thread of this process.
    const std::string holder = fd >= 0 ? holderOf(fd) : std::string("another part of the program");
    if (fd >= 0)
        ::close(fd);
    // The wait is rounded up to whole seconds: 1500 ms reads as 2 seconds.
    const int seconds = (waitMs + 999) / 1000;
    m_error = "the data folder \"" + folder + "\" is being changed by " + holder + "; waited " +
              std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
              " for it, and nothing was changed";
}

TDataLock::~TDataLock() {
    if (!m_held)
        return;
    std::lock_guard guard(registryMutex);
    auto& held = registry();
    const auto found = held.find(m_key);
    // Only the last release unlocks, and an entry with Fd -1 has no file to unlock.
    if (found == held.end() || --found->second.Depth > 0)
        return;
    if (found->second.Fd >= 0) {
        // The note goes before the lock, so that a stale name is never read as the holder.
        (void)!::ftruncate(found->second.Fd, 0);
        ::flock(found->second.Fd, LOCK_UN);
        ::close(found->second.Fd);
    }
    held.erase(found);
}

} // namespace zandor
