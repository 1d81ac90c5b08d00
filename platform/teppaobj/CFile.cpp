/*
 * Moves bytes to and from a POSIX file descriptor or a growing memory buffer, each stream with one
 * position that reads, writes and seeks share. The disk stream checks that its descriptor is open
 * before using it, and turns system errors into file exceptions carrying the path and errno. The
 * whole-file helpers build on it: text passes through the byte helpers, and a byte write must
 * fill, flush and close a temporary file before renaming it over the target.
 */
#include "teppaobj/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <cstring>

#include "teppaobj/CException.h"

namespace TObj {

int CBaseFile::GetLength32() const
{
    const int64_t length = GetLength();
    // An int holds at most 2147483647, so a stream of 3221225472 bytes is refused here instead of
    // turning negative in the cast.
    if (length > INT_MAX) ThrowFileException(GetName(), EFBIG);
    return static_cast<int>(length);
}

CFile::~CFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

// A failed open leaves the object closed, even if another file was open before, though GetPath()
// may already give the new path.
void CFile::Open(const CUnicodeString& path, unsigned flags)
{
    if (IsOpen()) Close();
    int mode = 0;
    // Both bits are tested together first: OF_Write alone gives 0x40, not 0x60, while a single-bit
    // test would also match a read-write request.
    if ((flags & OF_ReadWrite) == OF_ReadWrite) mode = O_RDWR;
    else if (flags & OF_Write) mode = O_WRONLY;
    else if (flags & OF_Read) mode = O_RDONLY;
    else TOBJ_INTERNAL_ERROR();
    if (flags & OF_Create) mode |= O_CREAT;
    if (flags & OF_Truncate) mode |= O_TRUNC;
    if (flags & OF_Append) mode |= O_APPEND;
    if (flags & OF_Exclusive) mode |= O_EXCL;
    m_path = path;
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started with exec. The umask narrows 0666
        // when a file is created.
        fd = ::open(path.ToUtf8().c_str(), mode | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowFileException(path, errno);
    // Opening a folder for reading succeeds on Linux; it is not a file.
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        ThrowFileException(path, EISDIR);
    }
    m_fd = fd;
}

void CFile::Close()
{
    if (m_fd < 0) return;
    const int fd = m_fd;
    // Cleared before closing, so that an exception leaves the object closed and the destructor
    // does not close the same number twice.
    m_fd = -1;
    // EINTR is not retried: Linux has already released the descriptor, and a second close could
    // hit one just opened by another thread.
    if (::close(fd) != 0 && errno != EINTR) ThrowFileException(m_path, errno);
}

void CFile::Flush()
{
    checkOpen();
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; that is not
    // treated as an error.
    if (::fsync(m_fd) != 0 && errno != EINVAL) fail(errno);
}

void CFile::SetLength(int64_t length)
{
    checkOpen();
    if (::ftruncate(m_fd, length) != 0) fail(errno);
}

int CFile::Read(void* buffer, int count)
{
    checkOpen();
    if (count < 0) TOBJ_INTERNAL_ERROR();
    auto* out = static_cast<char*>(buffer);
    int done = 0;
    // The system may return fewer bytes than asked, so reading goes on until the buffer is full or
    // the file ends. A result below count therefore means the end was reached.
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, int count)
{
    checkOpen();
    if (count < 0) TOBJ_INTERNAL_ERROR();
    const auto* in = static_cast<const char*>(buffer);
    int done = 0;
    // One call may take only part of the data. When an error is raised, earlier parts may already
    // be in the file.
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<int>(n);
    }
}

int64_t CFile::Seek(int64_t offset, TSeekOrigin origin)
{
    checkOpen();
    const int whence = origin == SO_Begin ? SEEK_SET : origin == SO_Current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(m_fd, offset, whence);
    if (result < 0) fail(errno);
    return result;
}

int64_t CFile::GetPosition() const
{
    checkOpen();
    const off_t result = ::lseek(m_fd, 0, SEEK_CUR);
    if (result < 0) fail(errno);
    return result;
}

int64_t CFile::GetLength() const
{
    checkOpen();
    struct stat info;
    if (::fstat(m_fd, &info) != 0) fail(errno);
    return info.st_size;
}

void CFile::checkOpen() const
{
    if (m_fd < 0) TOBJ_INTERNAL_ERROR();
}

void CFile::fail(int errorCode) const { ThrowFileException(m_path, errorCode); }

std::vector<uint8_t> CFile::ReadBytes(const CUnicodeString& path)
{
    CFile file(path, OF_Read);
    std::vector<uint8_t> data;
    // The length is only a hint: the file may change while it is read.
    data.reserve(static_cast<size_t>(file.GetLength()));
    uint8_t chunk[65536];
    for (;;) {
        const int n = file.Read(chunk, sizeof chunk);
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    file.Close();
    return data;
}

void CFile::WriteBytes(const CUnicodeString& path, const void* data, int64_t size)
{
    // Written beside the target, flushed and renamed over it: a write that fails or is killed
    // half-way leaves the old file whole, never a truncated one.
    static std::atomic<unsigned> counter{0};
    const std::string target = path.ToUtf8();
    // Process id and counter keep simultaneous writers on different names. The suffix leaves the
    // file in the target's folder, as rename cannot cross file systems.
    const std::string temporary = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    try {
        CFile file(CUnicodeString(temporary), OF_Write | OF_Create | OF_Exclusive);
        // A replaced file keeps its permissions.
        if (struct stat st; ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            (void)::fchmod(file.m_fd, st.st_mode & 07777);
        const auto* p = static_cast<const uint8_t*>(data);
        while (size > 0) {
            // Write takes an int, so large data goes in steps of 1 GiB: 2.5 GiB becomes 1, 1 and
            // 0.5.
            const int n = static_cast<int>(size > (1 << 30) ? (1 << 30) : size);
            file.Write(p, n);
            p += n;
            size -= n;
        }
        // Without the flush before the rename, a crash could leave the target's name on contents
        // that never reached the disk. Closing explicitly lets a close error stop the replacement.
        file.Flush();
        file.Close();
        if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowFileException(path, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

CUnicodeString CFile::ReadText(const CUnicodeString& path)
{
    const std::vector<uint8_t> data = ReadBytes(path);
    const size_t n = data.size();
    if (n >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        const bool littleEndian = data[0] == 0xFF;
        std::u16string text;
        text.reserve(n / 2);
        // An odd last byte cannot be a code unit and is dropped.
        for (size_t i = 2; i + 1 < n; i += 2) {
            // After FF FE, the bytes 41 00 give lo 0x41 and hi 0, so U+0041; after FE FF, the
            // bytes 00 41 give the same.
            const unsigned lo = littleEndian ? data[i] : data[i + 1];
            const unsigned hi = littleEndian ? data[i + 1] : data[i];
            text += static_cast<char16_t>(lo | (hi << 8));
        }
        return CUnicodeString(std::move(text));
    }
    size_t start = 0;
    if (n >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) start = 3;
    return CUnicodeString::FromUtf8(
        std::string_view(reinterpret_cast<const char*>(data.data()) + start, n - start));
}

void CFile::WriteText(const CUnicodeString& path, const CUnicodeString& text)
{
    const std::string utf8 = text.ToUtf8();
    WriteBytes(path, utf8.data(), static_cast<int64_t>(utf8.size()));
}

void CFile::WriteText(const CUnicodeString& path, const CArray<CUnicodeString>& lines)
{
    std::string utf8;
    for (const CUnicodeString& line : lines) {
        utf8 += line.ToUtf8();
        utf8 += '\n';
    }
    WriteBytes(path, utf8.data(), static_cast<int64_t>(utf8.size()));
}

CMemoryFile::CMemoryFile(const CUnicodeString& name) : m_name(name) {}

CMemoryFile::CMemoryFile(const void* data, int64_t size, const CUnicodeString& name) : m_name(name)
{
    if (size < 0 || (size > 0 && !data)) TOBJ_INTERNAL_ERROR();
    const auto* p = static_cast<const uint8_t*>(data);
    m_data.assign(p, p + size);
}

int CMemoryFile::Read(void* buffer, int count)
{
    if (count < 0) TOBJ_INTERNAL_ERROR();
    // Negative when a seek went past the end; such a read returns 0.
    const int64_t available = GetLength() - m_position;
    if (available <= 0) return 0;
    const int n = static_cast<int>(available < count ? available : count);
    std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

void CMemoryFile::Write(const void* buffer, int count)
{
    if (count < 0) TOBJ_INTERNAL_ERROR();
    if (count == 0) return;
    const auto end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
    // After a seek past the end, resize fills the gap with zeros: writing 2 bytes at position 10
    // of a 4-byte block gives 12 bytes, with 4 to 9 zero.
    if (end > m_data.size()) m_data.resize(end);
    std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
    m_position += count;
}

int64_t CMemoryFile::Seek(int64_t offset, TSeekOrigin origin)
{
    const int64_t base = origin == SO_Begin ? 0 : origin == SO_Current ? m_position : GetLength();
    const int64_t target = base + offset;
    if (target < 0) ThrowFileException(m_name, EINVAL);
    m_position = target;
    return m_position;
}

} // namespace TObj
