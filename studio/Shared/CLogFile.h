#pragma once
// The process-wide log of short progress lines (start-up, shutdown, recent files, projects).
// Nothing in the studio opens it, so every write finds it closed and does nothing; opening it
// later switches the lines on without touching their callers.
#include "teppaobj/CFile.h"
#include "teppaobj/CTime.h"
#include "teppaobj/Format.h"

class CLogFile : public TObj::CFile {
public:
    CLogFile() = default;

    // Creates the file when missing; keeps its content with `append`, else empties it. Other
    // processes may read it meanwhile. An empty name is an internal error.
    void Open(const TObj::CUnicodeString& fileName, bool append);

    using TObj::CFile::Write;
    // Writes the text's UTF-16 code units as they stand (no line end); nothing while closed.
    void Write(const TObj::CUnicodeString& text);
    // printf-style; nothing while closed. Texts given as arguments are never read as formats.
    template <class... TArgs>
    void WriteFormatted(const TObj::CUnicodeString& format, const TArgs&... args)
    {
        if (IsOpen()) Write(TObj::Format(format, args...));
    }
    void WriteTime(const TObj::CTime& time);
    void WriteBool(bool value);
    // Ends a line: "\r\n".
    void WriteLineEnd() { Write(u"\r\n"); }

    bool IsTraceEnabled() const { return m_trace; }
    void SetTrace(bool trace) { m_trace = trace; }

private:
    bool m_trace = true;
    TObj::CUnicodeString m_timeFormat{u"%d-%m-%Y, %H:%M:%S"};
};

// The one log of the process.
CLogFile& GetLogFile();
