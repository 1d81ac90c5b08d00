#pragma once
// Tells an open project whether another instance, in this process or another, has the same
// project file open. Each instance holds a shared advisory lock on the file for as long as it is
// open; an instance that would remove page images no page of its own refers to first takes the
// lock exclusively, which succeeds only while no other instance holds it. Another instance's
// pages added and not yet saved are in no file yet, so without that check their images would look
// unused. One instance at a time also holds the right to write the project, a lock of a byte of
// its own: whoever takes it first, however close together two instances open, writes, and the
// others read. The locks are on bytes far beyond what the database locks, on their own open file,
// so they neither disturb nor are dropped by the database's own locking.
#include <sys/types.h>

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
};

} // namespace MorvathStudio
