#include "Frame/CSplashWnd.h"

#include "CommandIds.h"
#include "ostra/CDC.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {
const UINT SplashBitmap = IDB_SPLASH;
} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CPopupWindow)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashWnd::~CSplashWnd() { Destroy(); }

void CSplashWnd::Show()
{
    m_picture.LoadBitmap(SplashBitmap);
    const char* windowClass = RegisterWindowClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, -1, "KestrumLogoWndClass");
    // A popup has no frame: the window is as large as the picture.
    const CSize size = m_picture.IsValid() ? m_picture.GetSize() : CSize(1, 1);
    const CSize screen = GetScreenSize();
    const CPoint topLeft((screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2);
    // Its own title: the desktop's window lists and tools that look for the main window by its
    // title must not take the splash for it.
    if (!CreateEx(0, windowClass, CMessage("MSG_SH_SPLASH_TITLE").UnicodeStr(), WS_POPUP, CRect(topLeft, size), nullptr, 0))
        return;
    ShowAndPaintNow();
}

void CSplashWnd::Destroy()
{
    if (GetSafeHwnd()) DestroyWindow();
    m_picture.DeleteObject();
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawContents(dc);
}

void CSplashWnd::DrawContents(CDC& dc)
{
    if (!m_picture.IsValid()) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_picture);
    const CSize size = m_picture.GetSize();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
