/*
 * Paints a pane's own window text greyed and centred on the window colour. CreatePane puts the
 * caption in the window text and OnPaint reads it back from there, so a text set later shows at
 * the next paint. A close request takes the window's usual course, or goes to the parent when the
 * pane closes as a tab.
 */
#include "Views/CPaneView.h"

#include "ostra/CDC.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CPaneView, CWindow)
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPaneView::CPaneView(const char* captionKey, bool closesAsTab) : m_captionKey(captionKey), m_closesAsTab(closesAsTab) {}

bool CPaneView::CreatePane(CWindow* parent, const CRect& rect, UINT id)
{
    static const char* windowClass = RegisterWindowClass(0, LoadStandardCursor(IDC_ARROW));
    const TObj::CUnicodeString caption = m_captionKey ? TObj::CMessage(m_captionKey).UnicodeStr() : TObj::CUnicodeString();
    return CreateEx(0, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

void CPaneView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    CRect client = GetClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(GetWindowText(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CPaneView::OnClose()
{
    if (!m_closesAsTab) {
        CWindow::OnClose();
        return;
    }
    // The owner of the tab decides what closing means; the answer is not needed here.
    static const UINT closeTab = RegisterWindowMessage("WMF_CLOSETAB");
    // The pane's pointer tells the parent which tab is meant. Without a parent the request is
    // dropped and the pane stays.
    if (CWindow* parent = GetParent()) parent->SendMessage(closeTab, reinterpret_cast<WPARAM>(this), 0);
}
