#pragma once
// The main frame's toolbars: a right click on one does nothing.
#include "ostra/CToolBar.h"

class CZemToolBar : public Ostra::CToolBar {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
};
