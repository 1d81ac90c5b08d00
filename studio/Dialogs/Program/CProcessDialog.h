#pragma once
// The progress dialog of a long operation: one or two progress lines, Cancel, and a message log
// that appears when it first gets text. It is modeless and holds the main frame in the modal
// state while the operation runs on the UI thread; the operation's progress queries pump the
// message loop, so painting, the log timer and Cancel keep working.
#include "Project/CBatchProcess.h"
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "ostra/CModalState.h"
#include "ostra/Controls.h"

class CProcessDialog : public Ostra::CDialog, public IProcessDisplay {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Creates the modeless dialog over `parent`.
    CProcessDialog(const TObj::CUnicodeString& caption, const TObj::CUnicodeString& comment, bool twoLevel,
        Ostra::CWindow* parent);
    ~CProcessDialog() override;

    bool IsWindowAlive() const override { return GetSafeHwnd() != nullptr; }
    bool IsInModalState() const override { return m_inModalState; }
    void SetProgressPercent(int percent) override;
    void SetItemPercent(int percent) override;
    void SetStepText(const TObj::CUnicodeString& text) override;
    void SetItemText(const TObj::CUnicodeString& text) override;
    // Lines collect and reach the log at the next tick of the 3-second timer, or at the end.
    void AddLogLine(const TObj::CUnicodeString& text, bool isError) override;
    bool Continue() override;
    void Finish() override;
    void FlushLog();

    bool IsTwoLevel() const { return m_twoLevel; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    bool IsWaitingForClose() const { return m_waitingForClose; }

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnTimer(Ostra::UINT_PTR id);

private:
    void waitForClose();
    void resize(TObj::CSize size);

    TObj::CUnicodeString m_caption;
    Ostra::CWindow* m_parentWindow;
    TObj::CUnicodeString m_comment; // the first line at creation, then the cached step text
    int m_progressPercent = 0;
    TObj::CUnicodeString m_itemText;
    int m_itemPercent = 0;
    TObj::CUnicodeString m_pendingLog;
    TObj::CSize m_fullSize;
    TObj::CSize m_compactSize;
    bool m_inModalState = false;
    bool m_cancelRequested = false;
    // An error went to the log: the operation did not all it was asked, and the end says so.
    bool m_loggedError = false;
    bool m_waitingForClose = false;
    Ostra::CModalState m_modalState;
    Ostra::CEdit m_log;
    Ostra::CProgressCtrl m_stepBar;
    Ostra::CProgressCtrl m_itemBar;
    bool m_twoLevel;
};

// The windows of long operations in a running program: the progress dialog over the main
// window, the wait cursor and the toolkit's message pump.
class CBatchProcessWindows : public IBatchProcessWindows {
public:
    std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const TObj::CUnicodeString& caption,
        const TObj::CUnicodeString& comment, bool twoLevel) override;
    std::unique_ptr<IWaitIndicator> CreateWaitCursor(const TObj::CUnicodeString& caption) override;
    bool PumpMessages() override;
};
