#include "Shared/CLogFile.h"

#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

using namespace TObj;

namespace {
// Constructed during static initialisation, as the lines of any start-up step may come early.
CLogFile theLogFile;
} // namespace

CLogFile& GetLogFile() { return theLogFile; }

void CLogFile::Open(const CUnicodeString& fileName, bool append)
{
    if (fileName.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CFile::Open(fileName, OF_Write | OF_Create | (append ? OF_Append : OF_Truncate));
}

void CLogFile::Write(const CUnicodeString& text)
{
    if (!IsOpen()) return;
    // UTF-16 little-endian code units, as the log's readers expect.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.Length()) * 2);
    for (char16_t unit : text.Str()) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    if (!bytes.empty()) CFile::Write(bytes.data(), static_cast<int>(bytes.size()));
    if (m_trace) Trace(text);
}

void CLogFile::WriteTime(const CTime& time) { Write(time.UnicodeFormat(m_timeFormat)); }

void CLogFile::WriteBool(bool value) { Write(value ? u"True" : u"False"); }
