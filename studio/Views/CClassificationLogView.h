#pragma once
// The lines classification and training write. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CClassificationLogView : public CPaneView {
public:
    CClassificationLogView() : CPaneView("MSG_SH_CLASSIFICATION_LOG_CAPTION", true) {}
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id) { return CreatePane(parent, rect, id); }
    // Drops every line; nothing is kept yet.
    void Clear() { Invalidate(); }
};
