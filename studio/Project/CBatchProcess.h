#pragma once
// The scope of one long operation. While it lives, a progress dialog shows one or two progress
// lines, a Cancel button and a message log; base-library messages become lines of that log
// instead of boxes; a wait cursor shows; and the engine's progress callbacks report to it and
// learn through Continue whether the user cancelled. At most one scope exists at a time.
//
// The windows (dialog, wait cursor, message pump) are made by the windows part of the studio
// through IBatchProcessWindows; without it (no display) a scope still counts and logs nothing.
#include <memory>

#include "teppaobj/CException.h"
#include "teppaobj/CUnicodeString.h"

// Selects the progress texts and the dialog's form.
enum class TBatchProcessKind { Pages = 0, Files = 1, Elements = 2, Plain = 3 };

// The progress dialog as the scope drives it.
class IProcessDisplay {
public:
    virtual ~IProcessDisplay() = default;
    // The dialog's window exists.
    virtual bool IsWindowAlive() const = 0;
    // The dialog still holds the main frame in its modal state (Finish not yet run).
    virtual bool IsInModalState() const = 0;
    // Percents lie in 0..100.
    virtual void SetProgressPercent(int percent) = 0;
    virtual void SetItemPercent(int percent) = 0;
    virtual void SetStepText(const TObj::CUnicodeString& text) = 0;
    virtual void SetItemText(const TObj::CUnicodeString& text) = 0;
    virtual void AddLogLine(const TObj::CUnicodeString& text, bool isError) = 0;
    // Pumps the message loop; false once Cancel was pressed or the program quits.
    virtual bool Continue() = 0;
    // Ends the operation: waits for Close when it was cancelled or logged anything.
    virtual void Finish() = 0;
};

// Something shown for as long as the object lives (the wait cursor).
class IWaitIndicator {
public:
    virtual ~IWaitIndicator() = default;
};

// What a scope needs of the windows.
class IBatchProcessWindows {
public:
    virtual ~IBatchProcessWindows() = default;
    virtual std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const TObj::CUnicodeString& caption,
        const TObj::CUnicodeString& comment, bool twoLevel) = 0;
    virtual std::unique_ptr<IWaitIndicator> CreateWaitCursor(const TObj::CUnicodeString& caption) = 0;
    // One pass of the message pump; false once the program is quitting.
    virtual bool PumpMessages() = 0;
};

// Installed by the application once it has windows; null removes them.
void SetBatchProcessWindows(IBatchProcessWindows* windows);
IBatchProcessWindows* GetBatchProcessWindows();
// One pass of the message pump when there are windows; true otherwise.
bool PumpBatchProcessMessages();

// The answer a question gets when nobody can be asked: the one that changes nothing (No,
// Cancel, Abort), never the box's first button.
int GetSafeMessageAnswer(unsigned flags);

class CBatchProcess;

// Turns base-library messages into log lines of the running operation.
class CBatchProcessMessageHandler : public TObj::CMessageHandler {
public:
    CBatchProcessMessageHandler();
    // Set exactly once.
    void SetOwner(CBatchProcess* owner);
    int ShowMessage(const TObj::CUnicodeString& text, unsigned flags) override;
    TObj::CMessageHandler* GetPrevious() const { return m_previous; }

private:
    TObj::CMessageHandler* m_previous;
    CBatchProcess* m_owner = nullptr;
};

class CBatchProcess {
public:
    // Begins the operation. A second scope while one is active is an internal error; when the
    // dialog cannot be made the scope is not left active.
    CBatchProcess(const TObj::CUnicodeString& caption, TBatchProcessKind kind,
        const TObj::CUnicodeString& comment = {}, bool twoLevel = false);
    // Ends it; waits for Close when the operation was cancelled or logged anything. Nothing
    // escapes: a failure while finishing is shown as a warning.
    ~CBatchProcess();
    CBatchProcess(const CBatchProcess&) = delete;
    CBatchProcess& operator=(const CBatchProcess&) = delete;

    // The running operation, or null.
    static CBatchProcess* GetActive();

    // False once the user asked to cancel.
    bool Continue();
    // Progress within the current item: the percent done * 100 / total. The counts must satisfy
    // 0 <= done <= total and total > 0.
    void SetProgress(int done, int total);
    // The step text of the kind with the counts done and remaining.
    void SetStepProgress(int done, int total);
    // Progress over the operation's own items (files, groups of pages); with showText the item
    // text of the kind names the item.
    void SetItemProgress(int done, int total, bool showText, const TObj::CUnicodeString& name);
    void AddLogLine(const TObj::CUnicodeString& text, bool isError);

    TBatchProcessKind GetKind() const { return m_kind; }
    bool HasDisplay() const;
    // The progress dialog, null without windows.
    IProcessDisplay* GetDisplay() const { return m_display.get(); }

private:
    TBatchProcessKind m_kind;
    std::unique_ptr<IProcessDisplay> m_display;
    std::unique_ptr<IWaitIndicator> m_waitCursor;
    CBatchProcessMessageHandler m_handler;
    TObj::CMessageHandlerSwitcher m_switcher;
};

// The texts of a kind: the step text (done, remaining) and the item text (name, done,
// remaining); empty where the kind has none. A kind outside the four is an internal error.
TObj::CUnicodeString GetBatchProcessStepText(TBatchProcessKind kind, int done, int total);
TObj::CUnicodeString GetBatchProcessItemText(TBatchProcessKind kind, const TObj::CUnicodeString& name, int done,
    int total);

// Engine reports are taken as they come: a percent is kept within 0..100, and a count pair is
// made consistent (done within 0..total); false when the pair says nothing (total 0 or less).
int ClampProgressPercent(int percent);
bool NormalizeProgressCounts(int& done, int& total);
