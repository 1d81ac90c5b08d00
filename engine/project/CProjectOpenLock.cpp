#include "CProjectOpenLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

// Beyond any offset the database locks (it uses a few hundred bytes from 1 GiB).
constexpr off_t OpenLockOffset = off_t(1) << 62;
constexpr off_t WritingLockOffset = OpenLockOffset + 1;
// Each a file replaced between its opening and its lock; only a loop of replacements lasts more.
constexpr int MaxAttempts = 100;

} // namespace

void CProjectOpenLock::Hold(const TObj::CUnicodeString& path)
{
    Release();
    const std::string name = path.ToUtf8();
    // A copy saved over the project while we waited leaves the lock on the file it replaced:
    // the lock is taken again on the file now there.
    for (int attempt = 0; attempt < MaxAttempts; attempt++) {
        // Both ways open: an exclusive lock needs the file open for writing. A file we may only
        // read still gets the shared lock, so that a writer keeps the images this instance shows.
        m_fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        if (!setLock(OpenLockOffset, F_RDLCK, true)) {
            Release();
            return;
        }
        if (isAt(name))
            return;
        Release();
    }
}

bool CProjectOpenLock::HoldAlone(const TObj::CUnicodeString& path)
{
    Release();
    const std::string name = path.ToUtf8();
    for (int attempt = 0; attempt < MaxAttempts; attempt++) {
        m_fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0) {
            // Nothing there that anyone could have open (or nothing that opens at all: what is
            // done with it next says why).
            if (errno != EACCES && errno != EPERM && errno != EROFS)
                return true;
            // A file this user may only read cannot be locked exclusively: whether an instance
            // holds it is all that can be asked.
            const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return true;
            struct flock probe = {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = OpenLockOffset;
            probe.l_len = 1;
            const bool free = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
            ::close(fd);
            return free;
        }
        if (!setLock(OpenLockOffset, F_WRLCK, false)) {
            Release();
            return false;
        }
        if (isAt(name))
            return true;
        Release();
    }
    return false;
}

bool CProjectOpenLock::CreateAlone(const TObj::CUnicodeString& path)
{
    Release();
    const std::string name = path.ToUtf8();
    m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        if (errno == EEXIST)
            return false;
        TObj::ThrowFileException(path, errno);
    }
    // Between the making and the lock, an instance clearing what a killed one left may have
    // taken the new file for such a leftover and removed it.
    if (setLock(OpenLockOffset, F_WRLCK, false) && isAt(name))
        return true;
    Release();
    return false;
}

bool CProjectOpenLock::isAt(const std::string& name) const
{
    struct stat open = {}, named = {};
    return ::fstat(m_fd, &open) == 0 && ::stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino;
}

void CProjectOpenLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the open file drops its locks
    m_fd = -1;
}

bool CProjectOpenLock::TakeWriting()
{
    return m_fd >= 0 && setLock(WritingLockOffset, F_WRLCK, false);
}

bool CProjectOpenLock::setLock(off_t offset, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    // Locks of the open file, not of the process: two instances in one process see each other,
    // and closing another descriptor of the file (the database does) keeps them.
    int rc;
    do
        rc = ::fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

CProjectOpenLock::CAlone CProjectOpenLock::TryAlone()
{
    // Changing our shared lock into an exclusive one either happens whole or leaves it shared.
    if (m_fd >= 0 && setLock(OpenLockOffset, F_WRLCK, false))
        return CAlone(this);
    return CAlone(nullptr);
}

CProjectOpenLock::CAlone::~CAlone()
{
    if (m_lock && !m_lock->setLock(OpenLockOffset, F_RDLCK, false))
        m_lock->Release();
}

} // namespace MorvathStudio
