#pragma once
// Archive: reads or writes small values, strings, version marks and raw bytes over a file or a
// block of memory. Every read is bounded by the bytes that remain: short or damaged data raises
// CBadArchiveException with the archive's name, never a crash or a huge allocation.
//
// One routine serialises an object both ways:
//     void CThing::Serialize(CArchive& ar)
//     {
//         const int version = ar.SerializeVersion(1);
//         ar.Serialize(m_name);
//         if (version >= 1) ar.Serialize(m_count); else m_count = 0;
//     }
#include <cstdint>
#include <type_traits>
#include <vector>

#include "teppaobj/CFile.h"
#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CArchive {
public:
    enum TMode { Load, Store };

    // Works over `file` from its current position; the file must outlive the archive.
    CArchive(CBaseFile& file, TMode mode, int bufferSize = 4096);
    // A storing archive writes what it still buffers; an error there is lost, so callers that
    // must know call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == Load; }
    bool IsStoring() const { return m_mode == Store; }
    // The name of the file or memory block, as bad-archive errors report it.
    CUnicodeString GetName() const { return m_file.GetName(); }
    CBaseFile& GetFile() { return m_file; }

    // Writes the buffered bytes (storing); leaves the file positioned after the last byte
    // the archive read or wrote.
    void Flush();
    void Close();

    // Raw bytes. Read takes exactly `count` bytes or raises the bad-archive error.
    void Read(void* buffer, int count);
    void Write(const void* buffer, int count);
    // Bytes left to read from the archive (loading).
    int64_t GetRemaining() const;

    // A compact integer: 1 byte for -64..63, at most 5 bytes.
    int ReadSmallValue();
    void WriteSmallValue(int value);

    // The archive's string form: the length in UTF-16 code units as a small value, then the
    // code units, two bytes each, little-endian.
    CUnicodeString ReadString();
    void WriteString(const CUnicodeString& text);

    // Version mark: storing writes `currentVersion` and returns it; loading returns the version
    // read, which must lie in 0..currentVersion (a newer one is refused as bad data).
    int SerializeVersion(int currentVersion);

    // Refuses a count read from the archive that is negative, or whose items, at `minItemBytes`
    // each, could not fit in the bytes that remain. Call it before presizing an array.
    void CheckCount(int64_t count, int minItemBytes = 1) const;

    // Raises the bad-archive error with this archive's name.
    [[noreturn]] void ThrowBadArchive() const;

    // Both directions in one call.
    void SerializeSmallValue(int& value)
    {
        if (IsLoading()) value = ReadSmallValue();
        else WriteSmallValue(value);
    }
    template <class T>
    void Serialize(T& value)
    {
        if (IsLoading()) *this >> value;
        else *this << value;
    }

    // Scalars in little-endian byte order; bool is one byte that must read 0 or 1.
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    CArchive& operator<<(T value)
    {
        unsigned char bytes[sizeof(T)];
        toLittleEndian(&value, bytes, sizeof(T));
        Write(bytes, sizeof(T));
        return *this;
    }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    CArchive& operator>>(T& value)
    {
        unsigned char bytes[sizeof(T)];
        Read(bytes, sizeof(T));
        fromLittleEndian(bytes, &value, sizeof(T));
        return *this;
    }
    CArchive& operator<<(bool value);
    CArchive& operator>>(bool& value);
    CArchive& operator<<(const CUnicodeString& text) { WriteString(text); return *this; }
    CArchive& operator>>(CUnicodeString& text) { text = ReadString(); return *this; }

private:
    CBaseFile& m_file;
    TMode m_mode;
    std::vector<unsigned char> m_buffer;
    size_t m_pos = 0;  // next byte of the buffer to read, or bytes buffered for writing
    size_t m_end = 0;  // bytes of the buffer filled (loading)
    int64_t m_fileRemaining = 0; // bytes of the file after the buffer (loading)
    bool m_closed = false;

    void fill();
    static void toLittleEndian(const void* value, unsigned char* bytes, size_t size);
    static void fromLittleEndian(const unsigned char* bytes, void* value, size_t size);
};

} // namespace TObj
