#include "ostra/testing/WidgetTestSupport.h"

#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDataTransfer.h"
#include "ostra/internal/OstraWxMore.h"

namespace OstraTest {

using namespace Ostra;

bool SendMouse(CWindow* target, UINT message, CPoint point, UINT flags)
{
    wxWindow* w = Native(target);
    if (w == nullptr) return false;
    wxEventType type = wxEVT_NULL;
    switch (message) {
    case WM_LBUTTONDOWN: type = wxEVT_LEFT_DOWN; break;
    case WM_LBUTTONUP: type = wxEVT_LEFT_UP; break;
    case WM_LBUTTONDBLCLK: type = wxEVT_LEFT_DCLICK; break;
    case WM_RBUTTONDOWN: type = wxEVT_RIGHT_DOWN; break;
    case WM_RBUTTONUP: type = wxEVT_RIGHT_UP; break;
    case WM_MOUSEMOVE: type = wxEVT_MOTION; break;
    default: return false;
    }
    wxMouseEvent e(type);
    e.m_x = point.x;
    e.m_y = point.y;
    e.SetControlDown(flags & MK_CONTROL);
    e.SetRawControlDown(flags & MK_CONTROL);
    e.SetShiftDown(flags & MK_SHIFT);
    e.SetLeftDown((flags & MK_LBUTTON) || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK);
    e.SetRightDown((flags & MK_RBUTTON) || message == WM_RBUTTONDOWN);
    e.SetEventObject(w);
    e.SetId(w->GetId());
    return w->GetEventHandler()->ProcessEvent(e);
}

bool ClickHeaderColumn(CWindow* header, int column)
{
    auto* h = dynamic_cast<wxHeaderCtrl*>(Native(header));
    if (h == nullptr) return false;
    wxHeaderCtrlEvent e(wxEVT_HEADER_CLICK, h->GetId());
    e.SetEventObject(h);
    e.SetColumn(column);
    return h->GetEventHandler()->ProcessEvent(e);
}

bool DropData(CWindow* target, COleDataSource& source, CPoint point, uint32_t effect)
{
    return SimulateDrop(target, source, point, effect);
}

} // namespace OstraTest
