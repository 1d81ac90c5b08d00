/*
 * Nested wait cursors share one process-wide count: the constructor raises it and begins a toolkit
 * busy cursor, the destructor takes both back, and RestoreWaitCursor picks the hourglass while the
 * count is above zero.
 */
#include "ostra/CWaitCursor.h"

#include "ostra/CFrameWindow.h"
#include "ostra/CStatusBar.h"
#include "ostra/CWinApp.h"
#include "ostra/internal/Native.h"

namespace Ostra {

namespace {
int g_waitCount = 0;
} // namespace

CWaitCursor::CWaitCursor(const TObj::CUnicodeString& text, CFrameWindow* frame, bool showAtOnce)
{
    g_waitCount++;
    wxBeginBusyCursor();
    if (text.IsEmpty()) return;
    CWindow* target = frame ? frame : (GetApp() ? GetApp()->GetMainWindow() : nullptr);
    m_frame = target ? target->GetSafeHwnd() : nullptr;
    if (CStatusBar* bar = CFrameWindow::StatusBarOf(m_frame)) {
        m_hasText = true;
        m_previousText = bar->GetMessageText();
        bar->SetMessageText(text);
        if (showAtOnce) bar->UpdateWindow();
    }
}

CWaitCursor::~CWaitCursor()
{
    // The bar is looked up again instead of being kept, since it may have gone while the work ran.
    if (m_hasText) {
        if (CStatusBar* bar = CFrameWindow::StatusBarOf(m_frame)) bar->SetMessageText(m_previousText);
    }
    g_waitCount--;
    if (wxIsBusy()) wxEndBusyCursor();
}

void CWaitCursor::RestoreWaitCursor()
{
    wxSetCursor(g_waitCount > 0 ? *wxHOURGLASS_CURSOR : wxNullCursor);
}

int CWaitCursor::GetActiveCount() { return g_waitCount; }

} // namespace Ostra
