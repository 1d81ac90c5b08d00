#pragma once
// Errors of the base library: exceptions thrown by value and caught by reference.
#include <exception>
#include <string>

#include "teppaobj/CMessage.h"

namespace TObj {

class CException : public std::exception {
public:
    // The text a user sees.
    virtual CUnicodeString GetText() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// A broken internal rule, with its source place.
class CInternalException : public CException {
public:
    CInternalException(const char* file, int line) : m_file(file ? file : ""), m_line(line) {}
    CUnicodeString GetText() const override;
    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

// An error the user sees: a text key with up to three parameters.
class CCheckException : public CException {
public:
    CCheckException(const CError& error, const CUnicodeString& p1 = {}, const CUnicodeString& p2 = {},
        const CUnicodeString& p3 = {});
    CUnicodeString GetText() const override;
    const CError& Error() const { return m_error; }
    const CUnicodeString& Param(int index) const { return m_params[index]; }

private:
    CError m_error;
    CUnicodeString m_params[3];
};

// Damaged or short archive data; the parameter is the archive's name.
class CBadArchiveException : public CCheckException {
public:
    explicit CBadArchiveException(const CUnicodeString& archiveName)
        : CCheckException(ERR_BAD_ARCHIVE, archiveName) {}
};

// A file operation failed; carries the path and the errno value.
class CFileException : public CCheckException {
public:
    CFileException(const CUnicodeString& path, int errorCode);
    const CUnicodeString& Path() const { return Param(0); }
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// A silent abort (the user answered Cancel); handlers show nothing.
class CUserException : public CException {
public:
    CUnicodeString GetText() const override { return {}; }
};

class CMemoryException : public CException {
public:
    CUnicodeString GetText() const override;
};

[[noreturn]] void GenerateInternalError(const char* file, int line);
[[noreturn]] void GenerateCheck(const CError& error, const CUnicodeString& p1 = {}, const CUnicodeString& p2 = {},
    const CUnicodeString& p3 = {});
// Raises the error of the last failed system call (errno).
[[noreturn]] void GenerateCheckLastError();
[[noreturn]] void GenerateCheckLastError(int errorCode);
[[noreturn]] void ThrowUserException();
[[noreturn]] void ThrowMemoryException();
[[noreturn]] void ThrowFileException(const CUnicodeString& path, int errorCode);

// Message kinds and answers, in the Windows message-box vocabulary the studio uses.
enum TMessageType { MT_Info, MT_Warning, MT_Error, MT_Question };

// Where messages of the base library go. Long operations switch the current handler
// (for instance into a progress dialog's log) with CMessageHandlerSwitcher.
class CMessageHandler {
public:
    virtual ~CMessageHandler() = default;
    // Shows a message with MB_ flags; returns the IDOK/IDYES/... answer.
    virtual int ShowMessage(const CUnicodeString& text, unsigned flags) = 0;
    // The answer a box of these MB_ flags gives without the user: its default button.
    static int GetDefaultReturnValue(unsigned flags);
};

CMessageHandler* GetCurrentMessageHandler();
void SetDefaultMessageHandler(CMessageHandler* handler);

class CMessageHandlerSwitcher {
public:
    // Makes `handler` current at once.
    explicit CMessageHandlerSwitcher(CMessageHandler* handler);
    // Makes `handler` current at once or, with `beginNow` false, at Begin.
    CMessageHandlerSwitcher(CMessageHandler* handler, bool beginNow);
    // Ends the switch if it is active.
    ~CMessageHandlerSwitcher();
    CMessageHandlerSwitcher(const CMessageHandlerSwitcher&) = delete;
    CMessageHandlerSwitcher& operator=(const CMessageHandlerSwitcher&) = delete;

    // Begin while active, or End while not, is an internal error.
    void Begin();
    // Restores the handler that was current at Begin.
    void End();
    bool IsActive() const { return m_active; }

private:
    CMessageHandler* m_handler;
    CMessageHandler* m_previous = nullptr;
    bool m_active = false;
};

// Shows a message through the current handler.
int ShowMessage(const CUnicodeString& text, unsigned flags);
// The same, in the name the studio code uses for a base-library message box.
inline int MessageBoxW(const CUnicodeString& text, unsigned flags) { return ShowMessage(text, flags); }
// Shows the exception's text as a warning (a user exception shows nothing).
void Warning(const CException& e);
void Warning(const CUnicodeString& text);

} // namespace TObj

#define TOBJ_INTERNAL_ERROR() ::TObj::GenerateInternalError(__FILE__, __LINE__)
// Checks an internal rule; a failure raises an internal error with the source place.
#define TOBJ_PRESUME(expr) ((expr) ? (void)0 : ::TObj::GenerateInternalError(__FILE__, __LINE__))
