/*
 * Turns errors into exceptions and user-visible text, and routes messages to a handler. The
 * Generate and Throw functions build the exception types, whose GetText fills a message's
 * parameters only when asked. ShowMessage and Warning send text to the calling thread's current
 * handler, or to the process-wide default when that thread has none. A switcher replaces the
 * thread's handler between Begin and End, so nested switchers must end in reverse order.
 */
#include "teppaobj/CException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "teppaobj/WinDefs.h"

namespace TObj {

const char* CException::what() const noexcept
{
    try {
        // The text is rebuilt on every call, so a returned pointer holds only until the next call
        // or the exception's end.
        m_what = GetText().ToUtf8();
    } catch (...) {
        // what() is noexcept, so a failure while building the text must not escape.
        m_what = "error";
    }
    return m_what.c_str();
}

CUnicodeString CInternalException::GetText() const
{
    return ERR_INTERNAL.SubstParam(CUnicodeString(m_file), CUnicodeString::FromInt(m_line));
}

CCheckException::CCheckException(const CError& error, const CUnicodeString& p1, const CUnicodeString& p2,
    const CUnicodeString& p3)
    : m_error(error), m_params{p1, p2, p3}
{
}

CUnicodeString CCheckException::GetText() const
{
    return m_error.SubstParam(m_params[0], m_params[1], m_params[2]);
}

CFileException::CFileException(const CUnicodeString& path, int errorCode)
    : CCheckException(ERR_FILE, path, CUnicodeString(std::strerror(errorCode))), m_errorCode(errorCode)
{
}

CUnicodeString CMemoryException::GetText() const { return ERR_NO_MEMORY.UnicodeStr(); }

void GenerateInternalError(const char* file, int line) { throw CInternalException(file, line); }

void GenerateCheck(const CError& error, const CUnicodeString& p1, const CUnicodeString& p2, const CUnicodeString& p3)
{
    throw CCheckException(error, p1, p2, p3);
}

void GenerateCheckLastError() { GenerateCheckLastError(errno); }

void GenerateCheckLastError(int errorCode)
{
    // Out of memory gets its own exception type, so it can be caught apart from other system
    // errors.
    if (errorCode == ENOMEM) ThrowMemoryException();
    throw CCheckException(ERR_SYSTEM, CUnicodeString(std::strerror(errorCode)));
}

void ThrowUserException() { throw CUserException(); }

void ThrowMemoryException() { throw CMemoryException(); }

void ThrowFileException(const CUnicodeString& path, int errorCode) { throw CFileException(path, errorCode); }

int CMessageHandler::GetDefaultReturnValue(unsigned flags)
{
    // Rows follow the box type and columns the default button: type 3 with button 1 gives IDNO.
    // Two-button rows repeat their second answer in the third column.
    static const int answers[][3] = {
        {IDOK, IDOK, IDOK}, {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO}, {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const unsigned type = flags & MB_TYPEMASK;
    const unsigned button = (flags & MB_DEFMASK) >> 8;
    // Guards the table against flag values it has no entry for.
    if (type > 5 || button > 2) return IDOK;
    return answers[type][button];
}

namespace {

// Without a UI, messages go to standard error and questions take their default answer.
class CStandardErrorHandler : public CMessageHandler {
public:
    int ShowMessage(const CUnicodeString& text, unsigned flags) override
    {
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        return GetDefaultReturnValue(flags);
    }
};

CStandardErrorHandler g_standardHandler;
CMessageHandler* g_defaultHandler = &g_standardHandler;
// Null means no switch is in force on this thread, so a new thread starts with the default
// handler.
thread_local CMessageHandler* t_currentHandler = nullptr;

} // namespace

CMessageHandler* GetCurrentMessageHandler() { return t_currentHandler ? t_currentHandler : g_defaultHandler; }

// Only the pointer is kept, so the handler must outlive its use; null brings back the
// standard-error one.
void SetDefaultMessageHandler(CMessageHandler* handler) { g_defaultHandler = handler ? handler : &g_standardHandler; }

CMessageHandlerSwitcher::CMessageHandlerSwitcher(CMessageHandler* handler) : CMessageHandlerSwitcher(handler, true) {}

CMessageHandlerSwitcher::CMessageHandlerSwitcher(CMessageHandler* handler, bool beginNow) : m_handler(handler)
{
    if (beginNow) Begin();
}

CMessageHandlerSwitcher::~CMessageHandlerSwitcher()
{
    // Restores the previous handler even when an exception leaves the scope.
    if (m_active) End();
}

void CMessageHandlerSwitcher::Begin()
{
    if (m_active) TOBJ_INTERNAL_ERROR();
    // May be null, and restoring null returns the thread to the default handler.
    m_previous = t_currentHandler;
    t_currentHandler = m_handler;
    m_active = true;
}

void CMessageHandlerSwitcher::End()
{
    if (!m_active) TOBJ_INTERNAL_ERROR();
    t_currentHandler = m_previous;
    m_active = false;
}

int ShowMessage(const CUnicodeString& text, unsigned flags) { return GetCurrentMessageHandler()->ShowMessage(text, flags); }

void Warning(const CException& e)
{
    // A user's cancel is an exception too, but it must not bring up a message.
    if (dynamic_cast<const CUserException*>(&e)) return;
    ShowMessage(e.GetText(), MB_OK | MB_ICONWARNING);
}

void Warning(const CUnicodeString& text) { ShowMessage(text, MB_OK | MB_ICONWARNING); }

} // namespace TObj
