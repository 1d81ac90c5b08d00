#pragma once
// Files: a common byte-stream interface with a file on disk and a block of memory behind it.
// Failures of the system raise CFileException with the path and the errno value.
#include <cstdint>
#include <vector>

#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace TObj {

enum TSeekOrigin { SO_Begin, SO_Current, SO_End };

// A stream of bytes that archives and text streams work over.
class CBaseFile {
public:
    virtual ~CBaseFile() = default;
    // Reads up to `count` bytes; returns how many were read, 0 at the end.
    virtual int Read(void* buffer, int count) = 0;
    // Writes all `count` bytes or raises an error.
    virtual void Write(const void* buffer, int count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t GetPosition() const = 0;
    virtual int64_t GetLength() const = 0;
    // The name errors report: the path of a file, the given name of a memory block.
    virtual CUnicodeString GetName() const = 0;

    void SeekToBegin() { Seek(0, SO_Begin); }
    int64_t SeekToEnd() { return Seek(0, SO_End); }
    // The length as a 32-bit value; a longer file is refused with the file error EFBIG.
    int GetLength32() const;
};

class CFile : public CBaseFile {
public:
    // Open flags; combine them with |.
    enum TOpenFlags : unsigned {
        OF_Read = 0x20,
        OF_Write = 0x40,
        OF_ReadWrite = OF_Read | OF_Write,
        OF_Create = 0x100,   // create the file when it is missing
        OF_Truncate = 0x200, // empty the file
        OF_Append = 0x400,   // every write goes to the end
        OF_Exclusive = 0x800, // with OF_Create: fail when the file exists
        // A new or emptied file for writing.
        OF_CreateNew = OF_Write | OF_Create | OF_Truncate,
    };

    CFile() = default;
    CFile(const CUnicodeString& path, unsigned flags) { Open(path, flags); }
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; a file already open is closed first. Flags without OF_Read or OF_Write
    // are an internal error.
    void Open(const CUnicodeString& path, unsigned flags);
    bool IsOpen() const { return m_fd >= 0; }
    // Closes the file; an error of the system while closing is raised.
    void Close();
    // Writes buffered data of the system to the disk.
    void Flush();
    void SetLength(int64_t length);
    const CUnicodeString& GetPath() const { return m_path; }

    int Read(void* buffer, int count) override;
    void Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetPosition() const override;
    int64_t GetLength() const override;
    CUnicodeString GetName() const override { return m_path; }

    // Whole-file text. Reading accepts UTF-8 (with or without its byte-order mark) and UTF-16
    // with a byte-order mark; writing gives UTF-8 without a mark and replaces the file as
    // WriteBytes does.
    static CUnicodeString ReadText(const CUnicodeString& path);
    static void WriteText(const CUnicodeString& path, const CUnicodeString& text);
    // Each line is followed by a line feed.
    static void WriteText(const CUnicodeString& path, const CArray<CUnicodeString>& lines);
    // Whole-file bytes. Writing goes to a temporary file beside the target that then replaces
    // it, so that a failed or interrupted write leaves the old file as it was.
    static std::vector<uint8_t> ReadBytes(const CUnicodeString& path);
    static void WriteBytes(const CUnicodeString& path, const void* data, int64_t size);

private:
    int m_fd = -1;
    CUnicodeString m_path;

    void checkOpen() const;
    [[noreturn]] void fail(int errorCode) const;
};

// A growable block of memory read and written like a file (clipboard data, archives in memory).
class CMemoryFile : public CBaseFile {
public:
    explicit CMemoryFile(const CUnicodeString& name = CUnicodeString("memory"));
    // A copy of `size` bytes to read from the start.
    CMemoryFile(const void* data, int64_t size, const CUnicodeString& name = CUnicodeString("memory"));

    int Read(void* buffer, int count) override;
    void Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetPosition() const override { return m_position; }
    int64_t GetLength() const override { return static_cast<int64_t>(m_data.size()); }
    CUnicodeString GetName() const override { return m_name; }

    const std::vector<uint8_t>& Data() const { return m_data; }
    std::vector<uint8_t>& Data() { return m_data; }

private:
    std::vector<uint8_t> m_data;
    int64_t m_position = 0;
    CUnicodeString m_name;
};

} // namespace TObj
