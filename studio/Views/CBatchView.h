#pragma once
// The list of the batch's pages. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CBatchView : public CPaneView {
public:
    CBatchView() : CPaneView("MSG_SH_BATCH_VIEW_CAPTION") {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CreatePane(parent, Ostra::CRect(), id); }
};
