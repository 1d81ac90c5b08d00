#pragma once
// Tells an open project whether another instance, in this process or another, has the same
// project file open. Each instance holds a shared advisory lock on the file for as long as it is
// open; an instance that would remove page images no page of its own refers to first takes the
// lock exclusively, which succeeds only while no other instance holds it. Another instance's
// pages added and not yet saved are in no file yet, so without that check their images would look
// unused. One instance at a time also holds the right to write the project, a lock of a byte of
// its own: whoever takes it first, however close together two instances open, writes, and the
// others read. A copy saved over a project holds the exclusive lock of the file it replaces
// (refused while any instance has it open) until the copy is in place, and that of the file it is
// written into, so that a copy being written is never taken for what a killed one left. The locks
// are on bytes far beyond what the database locks, on their own open file, so they neither
// disturb nor are dropped by the database's own locking.
#include <sys/types.h>

#include <string>

#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {

class CProjectOpenLock {
public:
    CProjectOpenLock() = default;
    CProjectOpenLock(const CProjectOpenLock&) = delete;
    CProjectOpenLock& operator=(const CProjectOpenLock&) = delete;
    ~CProjectOpenLock() { Release(); }

    // Holds the shared lock on `path`, waiting while another instance is cleaning up. A file
    // that cannot be opened for the lock (gone, no permission) leaves the instance without it:
    // it then never counts as alone.
    void Hold(const TObj::CUnicodeString& path);
    void Release();
    // Takes the right to write the project until Release; false while another instance has it
    // (or the file was not opened for writing).
    bool TakeWriting();

    // Without waiting, holds the file at `path` alone until Release: true when no instance has
    // it open (or nothing is there), and then an instance that opens it waits. A copy that
    // replaces a project holds it so, and the file a copy is being written into.
    bool HoldAlone(const TObj::CUnicodeString& path);
    // Makes a new, empty file at `path` and holds it alone until Release; false when a file is
    // there (or another instance took it at once). Raises the file error of a failed making.
    bool CreateAlone(const TObj::CUnicodeString& path);
    // Whether a file is held (HoldAlone holds none where nothing is there).
    bool IsHeld() const { return m_fd >= 0; }
    // Whether the held file is still the one at `path` (not replaced or removed since).
    bool IsAt(const TObj::CUnicodeString& path) const { return m_fd >= 0 && isAt(path.ToUtf8()); }

    // The exclusive lock while it is held: no other instance can open the project meanwhile.
    class CAlone {
    public:
        explicit CAlone(CProjectOpenLock* lock) : m_lock(lock) {}
        CAlone(CAlone&& other) noexcept : m_lock(other.m_lock) { other.m_lock = nullptr; }
        CAlone(const CAlone&) = delete;
        CAlone& operator=(const CAlone&) = delete;
        ~CAlone();
        explicit operator bool() const { return m_lock != nullptr; }

    private:
        CProjectOpenLock* m_lock;
    };
    // Exclusive until the answer goes, when no other instance has the project open; false (and
    // still shared) otherwise.
    CAlone TryAlone();

private:
    int m_fd = -1;
    bool setLock(off_t offset, short type, bool wait);
    // Whether the open file is still the one at `name`: an instance that replaced it meanwhile
    // left our lock on a file that no name leads to any more.
    bool isAt(const std::string& name) const;
};

} // namespace MorvathStudio
