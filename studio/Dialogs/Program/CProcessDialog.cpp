/*
 * Keeps the user informed while an operation occupies the UI thread. The constructor creates the
 * window, and OnInitDialog begins the modal state and works out a compact and a full size. The
 * operation then reports through the Set methods and AddLogLine and calls Continue regularly,
 * which dispatches waiting messages and returns false after a cancel. Finish writes the remaining
 * log, waits for the user if there was a cancel or the log has text, and closes.
 * CBatchProcessWindows hands out this dialog and the wait cursor through their interfaces.
 */
#include "Dialogs/Program/CProcessDialog.h"

#include "ostra/CMessageLoop.h"
#include "ostra/CWaitCursor.h"
#include "ostra/CWinApp.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {

const TObj::CMessage MSG_SH_BTN_CLOSE("MSG_SH_BTN_CLOSE");
const TObj::CMessage MSG_SH_OPERATION_CANCELED("MSG_SH_OPERATION_CANCELED");
const TObj::CMessage MSG_SH_COMPLETE("MSG_SH_COMPLETE");
const TObj::CMessage MSG_SH_COMPLETE_WITH_ERRORS("MSG_SH_COMPLETE_WITH_ERRORS");

enum : UINT { IDC_FIRST_LINE = 1101, IDC_ITEM_BAR = 1102, IDC_LOG = 1103, IDC_STEP_BAR = 1104, IDC_SECOND_LINE = 1105 };
constexpr UINT_PTR FlushTimer = 1;
constexpr UINT FlushPeriod = 3000;
// Where the log starts, in client pixels, in each form (the layout of OnSize).
constexpr int LogTopTwoLevel = 118;
constexpr int LogTopSingle = 67;

void setBar(CProgressCtrl& bar, int percent)
{
    if (percent < 0 || percent > 100) TOBJ_INTERNAL_ERROR();
    if (bar.GetSafeHwnd() && bar.GetPos() != percent) bar.SetPos(percent);
}

} // namespace

BEGIN_MESSAGE_MAP(CProcessDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CProcessDialog::CProcessDialog(const TObj::CUnicodeString& caption, const TObj::CUnicodeString& comment,
    bool twoLevel, CWindow* parent)
    : m_caption(caption), m_parentWindow(parent), m_comment(comment), m_twoLevel(twoLevel)
{
    if (!Create("IDD_SH_PROCESS", parent)) TOBJ_INTERNAL_ERROR();
    // Showing the window gives it its template size again.
    if (m_log.GetWindowTextLength() == 0) resize(m_compactSize);
}

CProcessDialog::~CProcessDialog()
{
    // After Finish this repeats a call already made; without Finish, as when the operation throws,
    // it is what ends the modal state.
    m_modalState.End();
    if (GetSafeHwnd()) DestroyWindow();
}

bool CProcessDialog::OnInitDialog()
{
    m_modalState.Begin(this, m_parentWindow);
    m_inModalState = true;
    m_itemBar.SubclassDlgItem(IDC_ITEM_BAR, this);
    m_itemBar.SetRange(0, 100);
    m_itemBar.SetStep(1);
    m_itemBar.SetPos(0);
    m_progressPercent = 0;
    m_log.SubclassDlgItem(IDC_LOG, this);
    SetWindowText(m_caption);
    SetDlgItemText(IDC_FIRST_LINE, m_comment);

    const int logTop = m_twoLevel ? LogTopTwoLevel : LogTopSingle;
    CRect client = GetClientRect();
    if (m_twoLevel) {
        m_stepBar.SubclassDlgItem(IDC_STEP_BAR, this);
        m_stepBar.SetRange(0, 100);
        m_stepBar.SetStep(1);
        m_stepBar.SetPos(0);
        SetDlgItemText(IDC_SECOND_LINE, {});
    } else {
        GetDlgItem(IDC_STEP_BAR)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_SECOND_LINE)->ShowWindow(SW_HIDE);
        // The log moves up to where the second line was; the dialog loses as much height.
        const CRect window = GetWindowRect();
        resize(TObj::CSize(window.Width(), window.Height() - (LogTopTwoLevel - LogTopSingle)));
        client = GetClientRect();
    }
    OnSize(SIZE_RESTORED, client.Width(), client.Height());

    // The log shows once it has text: until then the dialog ends where the log starts.
    const CRect window = GetWindowRect();
    m_fullSize = TObj::CSize(window.Width(), window.Height());
    // Takes away the client area below logTop. With two lines, a window 330 high and a client area
    // 300 high: 330 - (300 - 118) = 148, which leaves a client area of 118 and a log of height 0.
    m_compactSize = TObj::CSize(window.Width(), window.Height() - (client.Height() - logTop));
    resize(m_compactSize);

    m_log.EnableWindow(false);
    CDialog::OnInitDialog();
    GetDlgItem(IDCANCEL)->EnableWindow(true);
    SetTimer(FlushTimer, FlushPeriod);
    return true;
}

void CProcessDialog::resize(TObj::CSize size)
{
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CProcessDialog::SetProgressPercent(int percent)
{
    // In the single-line form this shares the item bar with SetItemPercent, so the later call wins
    // there.
    setBar(m_twoLevel ? m_stepBar : m_itemBar, percent);
    m_progressPercent = percent;
    // The thread goes back to the loop only at the next progress query: paint now.
    UpdateWindow();
}

void CProcessDialog::SetItemPercent(int percent)
{
    setBar(m_itemBar, percent);
    m_itemPercent = percent;
    UpdateWindow();
}

void CProcessDialog::SetStepText(const TObj::CUnicodeString& text)
{
    const UINT line = m_twoLevel ? IDC_SECOND_LINE : IDC_FIRST_LINE;
    // The cached text alone does not prove what is shown: in the single-line form SetItemText
    // writes to the same line, and in the two-line form m_comment starts as the first line's text
    // while the second is still empty. The control is therefore asked too.
    if (text == m_comment && GetDlgItemText(line) == text) return;
    m_comment = text;
    SetDlgItemText(line, text);
}

void CProcessDialog::SetItemText(const TObj::CUnicodeString& text)
{
    if (text == m_itemText && GetDlgItemText(IDC_FIRST_LINE) == text) return;
    m_itemText = text;
    SetDlgItemText(IDC_FIRST_LINE, text);
}

void CProcessDialog::AddLogLine(const TObj::CUnicodeString& text, bool isError)
{
    if (text.IsEmpty()) return;
    m_loggedError = m_loggedError || isError;
    TObj::CUnicodeString line = text;
    line.Replace(u'\r', u' ');
    line.Replace(u'\n', u' ');
    m_pendingLog += line + u"\n";
}

void CProcessDialog::OnTimer(UINT_PTR id)
{
    if (id == FlushTimer) FlushLog();
}

void CProcessDialog::FlushLog()
{
    if (m_pendingLog.IsEmpty() || !m_log.GetSafeHwnd()) return;
    // First text: the window grows from compact to full size, and a sizing frame lets the user
    // enlarge it. The test has to come before the text is added.
    if (m_log.GetWindowTextLength() == 0) {
        m_log.EnableWindow(true);
        ModifyStyle(0, WS_THICKFRAME);
        resize(m_fullSize);
    }
    const int end = m_log.GetWindowTextLength();
    // ReplaceSel overwrites the selection, so an empty one at the end makes it append and leaves
    // text the user has selected in place.
    m_log.SetSel(end, end);
    m_log.ReplaceSel(m_pendingLog);
    m_pendingLog.Empty();
    const int last = m_log.GetWindowTextLength();
    m_log.SetSel(last, last);
}

bool CProcessDialog::Continue()
{
    const bool goOn = CMessageLoop::PumpMessages();
    // The flag is read after the pump, so a click on Cancel dispatched by this very call is
    // already reported.
    return goOn && !m_cancelRequested;
}

// The base handler is not called, as the window has to stay until the operation notices the flag
// through Continue and calls Finish.
void CProcessDialog::OnCancel() { m_cancelRequested = true; }

void CProcessDialog::OnSize(UINT type, int cx, int cy)
{
    Invalidate();
    CWindow* button = GetDlgItem(IDCANCEL);
    // Size messages also come while the dialog is being created, before the log is attached. With
    // cx = 400 and a button 80 wide, the bar runs from 6 to 308 and the button from 314 to 394,
    // which keeps gaps of 6.
    if (button != nullptr && m_log.GetSafeHwnd() && cx > 0 && cy > 0) {
        const CRect buttonRect = button->GetRectInParent();
        const int bw = buttonRect.Width();
        GetDlgItem(IDC_ITEM_BAR)->MoveWindow(6, 38, cx - bw - 18, 23);
        button->MoveWindow(cx - bw - 6, 38, bw, buttonRect.Height());
        GetDlgItem(IDC_SECOND_LINE)->MoveWindow(cx / 5, 67, 4 * cx / 5 - 6, 16);
        GetDlgItem(IDC_STEP_BAR)->MoveWindow(6, 89, cx - bw - 18, 23);
        const int logTop = m_twoLevel ? LogTopTwoLevel : LogTopSingle;
        m_log.MoveWindow(6, logTop, cx - 12, std::max(0, cy - logTop - 6));
    }
    CDialog::OnSize(type, cx, cy);
}

void CProcessDialog::Finish()
{
    if (!GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    m_inModalState = false;
    // Flushed first, because the next test looks at the text in the control and would miss lines
    // still pending.
    FlushLog();
    if (m_cancelRequested || m_log.GetWindowTextLength() > 0) waitForClose();
    m_modalState.End();
    m_inModalState = false;
    CWaitCursor::RestoreWaitCursor();
    CloseDialog(1);
}

void CProcessDialog::waitForClose()
{
    m_inModalState = false;
    m_waitingForClose = true;
    CWindow* button = GetDlgItem(IDCANCEL);
    button->EnableWindow(true);
    button->SetWindowText(MSG_SH_BTN_CLOSE.UnicodeStr());
    GetDlgItem(IDC_STEP_BAR)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_SECOND_LINE)->ShowWindow(SW_HIDE);
    CWindow* bar = GetDlgItem(IDC_ITEM_BAR);
    CWindow* line = GetDlgItem(IDC_FIRST_LINE);
    const CRect barRect = bar->GetRectInParent();
    const CRect lineRect = line->GetRectInParent();
    bar->ShowWindow(SW_HIDE);
    line->MoveWindow(lineRect.left, lineRect.top, barRect.right - lineRect.left, barRect.bottom - lineRect.top);
    // A cancel outranks errors in the closing text. The text is chosen before the flag is cleared,
    // because the button, now named Close, uses the same flag to end the loop below.
    line->SetWindowText((m_cancelRequested ? MSG_SH_OPERATION_CANCELED : m_loggedError ? MSG_SH_COMPLETE_WITH_ERRORS : MSG_SH_COMPLETE).UnicodeStr());
    m_cancelRequested = false;
    // Close sets cancel-requested, which ends the wait.
    while (Continue()) CMessageLoop::WaitMessage();
    m_waitingForClose = false;
}

// ---- the windows of long operations

namespace {

class CWaitCursorIndicator : public IWaitIndicator {
public:
    explicit CWaitCursorIndicator(const TObj::CUnicodeString& caption) : m_cursor(caption, nullptr, false) {}

private:
    CWaitCursor m_cursor;
};

} // namespace

std::unique_ptr<IProcessDisplay> CBatchProcessWindows::CreateProcessDisplay(const TObj::CUnicodeString& caption,
    const TObj::CUnicodeString& comment, bool twoLevel)
{
    CWinApp* app = GetApp();
    // Without an application object the dialog gets no parent.
    return std::make_unique<CProcessDialog>(caption, comment, twoLevel, app ? app->GetMainWindow() : nullptr);
}

std::unique_ptr<IWaitIndicator> CBatchProcessWindows::CreateWaitCursor(const TObj::CUnicodeString& caption)
{
    return std::make_unique<CWaitCursorIndicator>(caption);
}

bool CBatchProcessWindows::PumpMessages() { return CMessageLoop::PumpMessages(); }
