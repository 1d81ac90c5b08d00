#include "CProjectOpenLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace MorvathStudio {

namespace {

// Beyond any offset the database locks (it uses a few hundred bytes from 1 GiB).
constexpr off_t OpenLockOffset = off_t(1) << 62;
constexpr off_t WritingLockOffset = OpenLockOffset + 1;

} // namespace

void CProjectOpenLock::Hold(const TObj::CUnicodeString& path)
{
    Release();
    // Both ways open: an exclusive lock needs the file open for writing. A file we may only read
    // still gets the shared lock, so that a writer keeps the images this instance shows.
    const std::string name = path.ToUtf8();
    m_fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    if (!setLock(OpenLockOffset, F_RDLCK, true))
        Release();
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
