#pragma once
// Text written to a file or a block of memory in 8-bit form: texts as UTF-8, numbers in decimal.
// Diagnostic dumps write through it.
#include <cstdint>
#include <string_view>

#include "teppaobj/CFile.h"
#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CTextStream {
public:
    // Writes to `file` from its current position; the file must outlive the stream.
    explicit CTextStream(CBaseFile& file) : m_file(file) {}

    void Write(std::string_view text);
    void Write(const CUnicodeString& text) { Write(std::string_view(text.ToUtf8())); }

    CTextStream& operator<<(const char* text) { Write(std::string_view(text ? text : "")); return *this; }
    CTextStream& operator<<(std::string_view text) { Write(text); return *this; }
    CTextStream& operator<<(const CUnicodeString& text) { Write(text); return *this; }
    CTextStream& operator<<(int value) { return *this << static_cast<int64_t>(value); }
    CTextStream& operator<<(unsigned value) { return *this << static_cast<uint64_t>(value); }
    CTextStream& operator<<(int64_t value) { Write(CUnicodeString::FromInt(value)); return *this; }
    CTextStream& operator<<(uint64_t value) { Write(CUnicodeString::FromUInt(value)); return *this; }
    CTextStream& operator<<(double value) { Write(CUnicodeString::FromDouble(value)); return *this; }

private:
    CBaseFile& m_file;
};

} // namespace TObj
