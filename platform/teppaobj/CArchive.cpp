/*
 * Buffers typed reads and writes between a file object and its caller, in one direction fixed at
 * construction. Every scalar, string and small value passes through Read or Write, which move
 * bytes through one shared buffer; fill reloads it when loading and Flush empties it when storing.
 * Loading also tracks how many file bytes lie beyond the buffer, so a length can be checked
 * against what is left before memory is set aside. Call Close to learn of a failed last write,
 * since the destructor only traces it.
 */
#include "teppaobj/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

namespace TObj {

CArchive::CArchive(CBaseFile& file, TMode mode, int bufferSize) : m_file(file), m_mode(mode)
{
    if (bufferSize <= 0) TOBJ_INTERNAL_ERROR();
    m_buffer.resize(static_cast<size_t>(bufferSize));
    // The file's length is sampled once here, so bytes appended to it later are not read. A
    // position past the end counts as nothing left.
    if (IsLoading()) m_fileRemaining = std::max<int64_t>(0, m_file.GetLength() - m_file.GetPosition());
}

CArchive::~CArchive()
{
    if (m_closed) return;
    // A destructor that lets an exception out ends the program, so a failed last write is traced
    // instead of thrown.
    try {
        Flush();
    } catch (const CException& e) {
        Trace(CUnicodeString("CArchive: data lost at close: ") + e.GetText());
    }
}

void CArchive::Flush()
{
    if (IsStoring()) {
        // m_pos is reset only after the write succeeds, so a write that throws leaves the bytes
        // buffered.
        if (m_pos > 0) m_file.Write(m_buffer.data(), static_cast<int>(m_pos));
        m_pos = 0;
    } else if (m_end > m_pos) {
        // Give back what was read ahead, so the file stands after the archive's data.
        m_file.Seek(-static_cast<int64_t>(m_end - m_pos), SO_Current);
        // With a 10000-byte file and a 4096-byte buffer, after 100 bytes are read the file stands
        // at 4096: it seeks back 3996 to 100, and the remainder grows from 5904 to 9900.
        m_fileRemaining += static_cast<int64_t>(m_end - m_pos);
        m_pos = m_end = 0;
    }
}

void CArchive::Close()
{
    if (m_closed) return;
    // Set before Flush, so that if Flush throws, the destructor does not try the same write again.
    m_closed = true;
    Flush();
}

int64_t CArchive::GetRemaining() const
{
    if (!IsLoading()) TOBJ_INTERNAL_ERROR();
    return static_cast<int64_t>(m_end - m_pos) + m_fileRemaining;
}

void CArchive::ThrowBadArchive() const { throw CBadArchiveException(GetName()); }

void CArchive::fill()
{
    // Unread bytes must be used up first, because refilling overwrites the buffer from its start.
    if (m_pos < m_end) return;
    m_pos = m_end = 0;
    const int want = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_buffer.size()), m_fileRemaining));
    if (want <= 0) ThrowBadArchive();
    const int got = m_file.Read(m_buffer.data(), want);
    // The file became shorter while it was read.
    if (got <= 0) ThrowBadArchive();
    // The file may return fewer bytes than wanted; the loop in Read then calls fill again.
    m_end = static_cast<size_t>(got);
    m_fileRemaining -= got;
}

void CArchive::Read(void* buffer, int count)
{
    if (!IsLoading() || m_closed || count < 0) TOBJ_INTERNAL_ERROR();
    // Checked before the first copy, so a request larger than the remainder fails with the
    // caller's buffer untouched and nothing consumed.
    if (count > GetRemaining()) ThrowBadArchive();
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        fill();
        const size_t n = std::min(static_cast<size_t>(count), m_end - m_pos);
        std::memcpy(out, m_buffer.data() + m_pos, n);
        m_pos += n;
        out += n;
        count -= static_cast<int>(n);
    }
}

void CArchive::Write(const void* buffer, int count)
{
    if (!IsStoring() || m_closed || count < 0) TOBJ_INTERNAL_ERROR();
    const auto* in = static_cast<const unsigned char*>(buffer);
    if (static_cast<size_t>(count) >= m_buffer.size()) {
        // Blocks at least as large as the buffer bypass it, but the bytes already buffered must
        // reach the file first to keep the order.
        Flush();
        m_file.Write(in, count);
        return;
    }
    while (count > 0) {
        // A full buffer is written out only when more bytes arrive, so a write that exactly fills
        // it stays pending until then or until Flush.
        if (m_pos == m_buffer.size()) Flush();
        const size_t n = std::min(static_cast<size_t>(count), m_buffer.size() - m_pos);
        std::memcpy(m_buffer.data() + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= static_cast<int>(n);
    }
}

// Small values are zigzag-mapped (so small negatives stay short) and written 7 bits a byte,
// low bits first, the high bit telling that another byte follows.
void CArchive::WriteSmallValue(int value)
{
    // The sign moves to the lowest bit: -3 becomes 5 and 300 becomes 600. The value 600 is then
    // written as the two bytes D8 04.
    uint32_t v = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    unsigned char bytes[5];
    int n = 0;
    while (v >= 0x80) {
        bytes[n++] = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    bytes[n++] = static_cast<unsigned char>(v);
    Write(bytes, n);
}

int CArchive::ReadSmallValue()
{
    uint32_t v = 0;
    for (int i = 0; i < 5; i++) {
        unsigned char byte;
        Read(&byte, 1);
        // The fifth byte holds the top 4 bits only.
        if (i == 4 && byte > 0x0F) ThrowBadArchive();
        v |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        // Undoes the zigzag step: 600 gives 300, and 5 gives 2 with all bits flipped, which is -3.
        if (!(byte & 0x80)) return static_cast<int>((v >> 1) ^ (0u - (v & 1)));
    }
    ThrowBadArchive();
}

void CArchive::WriteString(const CUnicodeString& text)
{
    const int length = text.Length();
    WriteSmallValue(length);
    std::vector<unsigned char> bytes(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; i++) {
        // Splitting each code unit by hand fixes the byte order whatever the machine's own order
        // is.
        bytes[2 * static_cast<size_t>(i)] = static_cast<unsigned char>(text[i] & 0xFF);
        bytes[2 * static_cast<size_t>(i) + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    Write(bytes.data(), static_cast<int>(bytes.size()));
}

CUnicodeString CArchive::ReadString()
{
    const int length = ReadSmallValue();
    // Checked before anything is allocated for it.
    CheckCount(length, 2);
    std::u16string text(static_cast<size_t>(length), u'\0');
    std::vector<unsigned char> bytes(static_cast<size_t>(length) * 2);
    Read(bytes.data(), static_cast<int>(bytes.size()));
    for (size_t i = 0; i < text.size(); i++)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return CUnicodeString(std::move(text));
}

int CArchive::SerializeVersion(int currentVersion)
{
    if (currentVersion < 0) TOBJ_INTERNAL_ERROR();
    if (IsStoring()) {
        WriteSmallValue(currentVersion);
        return currentVersion;
    }
    const int version = ReadSmallValue();
    // With currentVersion 2, marks 0 to 2 are accepted and 3 is refused.
    if (version < 0 || version > currentVersion) ThrowBadArchive();
    return version;
}

void CArchive::CheckCount(int64_t count, int minItemBytes) const
{
    if (minItemBytes < 0) TOBJ_INTERNAL_ERROR();
    if (count < 0) ThrowBadArchive();
    // Dividing the remainder avoids the overflow that multiplying a huge count could cause. With 9
    // bytes left and 2 per item, 4 items pass and 5 are refused. A minItemBytes of 0 checks the
    // sign alone.
    if (minItemBytes > 0 && count > GetRemaining() / minItemBytes) ThrowBadArchive();
}

CArchive& CArchive::operator<<(bool value)
{
    const unsigned char byte = value ? 1 : 0;
    Write(&byte, 1);
    return *this;
}

CArchive& CArchive::operator>>(bool& value)
{
    unsigned char byte;
    Read(&byte, 1);
    // The caller's value is assigned only once the byte has proved to be 0 or 1.
    if (byte > 1) ThrowBadArchive();
    value = byte == 1;
    return *this;
}

void CArchive::toLittleEndian(const void* value, unsigned char* bytes, size_t size)
{
    std::memcpy(bytes, value, size);
    // The branch is chosen at compile time; on a little-endian machine the copied bytes are
    // already in order.
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + size);
}

void CArchive::fromLittleEndian(const unsigned char* bytes, void* value, size_t size)
{
    std::memcpy(value, bytes, size);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(static_cast<unsigned char*>(value), static_cast<unsigned char*>(value) + size);
}

} // namespace TObj
