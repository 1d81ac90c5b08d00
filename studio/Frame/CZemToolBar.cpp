/*
 * Swallows right clicks on a toolbar: the handler is empty and passes nothing on.
 */
#include "Frame/CZemToolBar.h"

BEGIN_MESSAGE_MAP(CZemToolBar, Ostra::CToolBar)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CZemToolBar::OnRButtonDown(Ostra::UINT, Ostra::CPoint) {}
