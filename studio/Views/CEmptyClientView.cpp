/*
 * Registers a class with a plain background and creates a child of empty size, invisible until it
 * is sized.
 */
#include "Views/CEmptyClientView.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CEmptyClientView, CWindow)
END_MESSAGE_MAP()

bool CEmptyClientView::Create(CWindow* parent)
{
    const char* windowClass = RegisterWindowClass(0, LoadStandardCursor(IDC_ARROW), COLOR_BTNSHADOW);
    return CreateEx(WS_EX_CLIENTEDGE, windowClass, {}, WS_CHILD | WS_VISIBLE, CRect(), parent, 0);
}
