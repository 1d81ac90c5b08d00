#pragma once
// The two draft lists of training. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CTrainingView : public CPaneView {
public:
    CTrainingView() : CPaneView("MSG_SH_TRAINING_VIEW_CAPTION") {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CreatePane(parent, Ostra::CRect(), id); }
};
