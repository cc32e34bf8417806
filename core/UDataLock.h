// The data folder's one-writer lock, held for the whole of a read-change-save, and the
// identity of a file as it was read, so that a save never replaces blindly what another
// program wrote since.
#pragma once

#include <string>
#include <string_view>

namespace zandor {

// The lock file beside the data files. It holds the process id and the name of the program
// that has the lock, so that a second writer can say who it waits for.
inline constexpr std::string_view DataLockFile = ".zandor.lock";
// How long a second writer waits: long enough that ordinary commands simply queue.
inline constexpr int DataLockWaitMs = 30'000;

// A file's identity on disk: device, inode, size and modification time. A save goes to a
// new file renamed over the old one, so any save by any program changes the stamp.
struct TFileStamp {
    bool Exists = false;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    long long Size = 0;
    long long ModifiedNs = 0;
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};
// The stamp of the file a path names now (Exists false when there is none).
TFileStamp StampOf(const std::string& path);

// The name written into the lock file beside the process id ("zandor", "zandor-library").
void SetDataLockProgram(std::string name);

// Holds the exclusive lock on a data folder for its lifetime. The lock is the system's
// (flock), so it goes with the process however that ends. Within one process the lock
// nests: a change that saves through other changes takes it once. A lock file that cannot
// be made (a read-only folder) counts as held: nothing in such a folder can be written.
class TDataLock {
public:
    // Waits up to waitMs for the lock. dataDir may end with a separator.
    explicit TDataLock(const std::string& dataDir, int waitMs = DataLockWaitMs);
    ~TDataLock();
    TDataLock(const TDataLock&) = delete;
    TDataLock& operator=(const TDataLock&) = delete;

    bool Held() const { return m_held; }
    // Why the lock is not held: who holds it and that nothing was changed.
    const std::string& Error() const { return m_error; }

private:
    std::string m_key;
    bool m_held = false;
    std::string m_error;
};

// Whether this process holds the lock of dataDir now.
bool HoldsDataLock(const std::string& dataDir);

} // namespace zandor
