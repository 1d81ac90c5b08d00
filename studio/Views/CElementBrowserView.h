#pragma once
// The element browser: search and references of template elements. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CElementBrowserView : public CPaneView {
public:
    CElementBrowserView() : CPaneView("MSG_SH_ELEMENT_BROWSER_CAPTION", true) {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CreatePane(parent, Ostra::CRect(), id); }
};
