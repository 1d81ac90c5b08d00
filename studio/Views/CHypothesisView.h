#pragma once
// The hypotheses of the open page's matching result. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CHypothesisView : public CPaneView {
public:
    CHypothesisView() : CPaneView("MSG_SH_HYPOTHESES_VIEW_CAPTION", true) {}
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id) { return CreatePane(parent, rect, id); }
};
