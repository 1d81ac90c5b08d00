/*
 * Paints a plain grey child window with a sunken edge; it is created with an empty rectangle, so
 * whoever owns it has to give it a size.
 */
#include "Frame/CEmptyClientView.h"

#include "ostra/CDC.h"

using namespace Ostra;

namespace {
// The button-shadow colour of the classic scheme.
const COLORREF ButtonShadow = TObj::RGB(160, 160, 160);
} // namespace

BEGIN_MESSAGE_MAP(CEmptyClientView, CWindow)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool CEmptyClientView::Create(CWindow* parent)
{
    return CreateEx(WS_EX_CLIENTEDGE, "CEmptyClientView", {}, WS_CHILD | WS_VISIBLE, CRect(), parent, 0);
}

void CEmptyClientView::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(GetClientRect(), ButtonShadow);
}
